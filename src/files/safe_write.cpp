#include "files/safe_write.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace files {

namespace {

    // A name beside the target that no other writer uses at the same time.
    std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, int attempt)
    {
        static std::atomic<unsigned> counter { 0 };
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        std::string name = "." + target.filename().string() + ".tmp"
            + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++) + "-"
            + std::to_string(attempt);
        return target.parent_path() / name;
    }

    FileFailure Failed(const std::string& what)
    {
        return FileFailure { FileError::WriteFailed, what };
    }

    // Opens a fresh temporary file beside the target ("x": never an existing one).
    std::FILE* OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            temp = TemporaryNameFor(target, attempt);
            if (std::FILE* file = std::fopen(temp.string().c_str(), "wbx"))
                return file;
            if (errno != EEXIST)
                return nullptr;
        }
        return nullptr;
    }

    // Writes, flushes and closes; false when any step failed (the file is closed either way).
    bool WriteAndClose(std::FILE* file, std::string_view bytes)
    {
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        ok = std::fflush(file) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
        // The rename must not reach the disk before the data does.
        ok = ok && ::fsync(fileno(file)) == 0;
#endif
        ok = std::fclose(file) == 0 && ok;
        return ok;
    }

} // namespace

// Writes the bytes through a temporary file and a rename.
std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes)
{
    std::error_code error;
    if (target.filename().empty() || std::filesystem::is_directory(target, error))
        return Failed(target.string() + " is not a file name");
    std::filesystem::path temp;
    std::FILE* file = OpenTemporary(target, temp);
    if (file == nullptr)
        return Failed("cannot create a file in " + target.parent_path().string() + ": "
            + std::strerror(errno));
    if (!WriteAndClose(file, bytes)) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, error);
        return Failed("cannot write " + target.string() + ": " + why);
    }
    // A replaced file keeps its permissions.
    const auto status = std::filesystem::status(target, error);
    if (!error && std::filesystem::exists(status))
        std::filesystem::permissions(temp, status.permissions(), error);
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Failed("cannot replace " + target.string() + ": " + error.message());
    }
    return std::nullopt;
}

} // namespace files
