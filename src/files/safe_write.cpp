#include "files/safe_write.h"

#include "platform/quoted_text.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace {

// The longest file name most file systems take, in bytes.
constexpr std::size_t NameLimit = 255;

// Room after the prefix: ".tmp" is part of the prefix; then a process id and a counter.
constexpr std::size_t SuffixRoom = 10 + 1 + 20;

// ".<name>.tmp", with the name cut so that the whole temporary name stays within the
// limit; the cut never splits a UTF-8 character.
std::string TemporaryPrefix(const std::filesystem::path& target)
{
    std::string name = target.filename().string();
    const std::size_t room = NameLimit - SuffixRoom - std::strlen("..tmp");
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + ".tmp";
}

long ProcessId()
{
#if defined(__unix__) || defined(__APPLE__)
    return static_cast<long>(::getpid());
#else
    return 0;
#endif
}

// A name beside the target that no other writer uses at the same time: the process id
// tells a later write whether its writer is gone.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned long long> counter { 0 };
    return target.parent_path()
        / (TemporaryPrefix(target) + std::to_string(ProcessId()) + "-" + std::to_string(counter++));
}

// Tells whether a process id belongs to a running process (when unsure: yes).
bool ProcessRuns(long pid)
{
#if defined(__unix__) || defined(__APPLE__)
    if (pid <= 0)
        return true;
    if (pid == ProcessId())
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#else
    (void)pid;
    return true;
#endif
}

// The writer's process id of a temporary name of the target, or -1 for any other name.
long WriterOf(std::string_view name, std::string_view prefix)
{
    if (name.substr(0, prefix.size()) != prefix)
        return -1;
    const std::string_view rest = name.substr(prefix.size());
    long pid = -1;
    const auto [dash, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || dash == rest.data() + rest.size() || *dash != '-')
        return -1;
    unsigned long long count = 0;
    const auto [end, ec2] = std::from_chars(dash + 1, rest.data() + rest.size(), count);
    if (ec2 != std::errc() || end != rest.data() + rest.size())
        return -1;
    return pid;
}

// The writer's process id of a temporary name of any target, or -1 for any other name.
long WriterOfAny(std::string_view name)
{
    const std::size_t tmp = name.rfind(".tmp");
    if (name.empty() || name.front() != '.' || tmp == std::string_view::npos || tmp == 0)
        return -1;
    return WriterOf(name, name.substr(0, tmp + 4));
}

// Removes the temporary files in `folder` that `writerOf` names a writer for, when that
// writer was killed before it could rename or remove them.
template <class WriterOfName>
void RemoveStale(const std::filesystem::path& folder, const WriterOfName& writerOf)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const long pid = writerOf(it->path().filename().string());
        std::error_code ignored;
        if (pid >= 0 && !ProcessRuns(pid) && it->is_regular_file(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// Removes the temporary files of this target whose writer was killed.
void RemoveStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    RemoveStale(FolderOf(target), [&](std::string_view name) { return WriterOf(name, prefix); });
}

// Makes the rename itself durable; file systems that cannot sync a folder are left be.
void SyncFolder(const std::filesystem::path& target)
{
#if defined(__unix__) || defined(__APPLE__)
    const std::filesystem::path folder
        = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)target;
#endif
}

FileFailure Failed(const std::string& what) { return FileFailure { FileError::WriteFailed, what }; }

// Opens a fresh temporary file beside the target ("x": never an existing one).
std::FILE* OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = TemporaryNameFor(target);
        if (std::FILE* file = std::fopen(temp.string().c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Writes, flushes and closes; false when any step failed (the file is closed either way).
bool WriteAndClose(std::FILE* file, std::string_view bytes, bool sync)
{
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    // The rename must not reach the disk before the data does.
    ok = ok && (!sync || ::fsync(fileno(file)) == 0);
#else
    (void)sync;
#endif
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Most links followed before a chain counts as a loop, as the system itself counts.
constexpr int MaxLinks = 40;

// Where a write to `target` lands: the end of a chain of symbolic links, else the name
// itself. Nothing when the chain does not end.
std::optional<std::filesystem::path> WritePlace(const std::filesystem::path& target)
{
    std::filesystem::path place = target;
    for (int links = 0; links <= MaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(place, error)))
            return place;
        const std::filesystem::path next = std::filesystem::read_symlink(place, error);
        if (error)
            return std::nullopt;
        place = next.is_absolute() ? next : place.parent_path() / next;
    }
    return std::nullopt;
}

// Gives the written temporary file the target's name unless that name exists by now: a hard
// link fails on an existing name where a rename would replace it. Where the file system has
// no hard links, the rename follows a last look.
std::optional<FileFailure> PutInPlace(
    const std::filesystem::path& temp, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::create_hard_link(temp, target, error);
    if (error && error != std::errc::file_exists
        && !std::filesystem::exists(std::filesystem::symlink_status(target)))
        std::filesystem::rename(temp, target, error);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    if (error == std::errc::file_exists)
        return Failed(platform::QuotedInput(target.string()) + " exists; not replaced");
    if (error)
        return Failed("cannot write " + platform::QuotedInput(target.string()) + ": "
            + error.message());
    return std::nullopt;
}

} // namespace

// Writes the bytes through a temporary file and a rename.
std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& name, std::string_view bytes)
{
    return WriteFileSafely(name, bytes, WriteOptions {});
}

void RemoveStaleTemporariesIn(const std::filesystem::path& folder)
{
    RemoveStale(folder, WriterOfAny);
}

std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& name, std::string_view bytes, const WriteOptions& options)
{
    const std::optional<std::filesystem::path> place = WritePlace(name);
    if (!place)
        return Failed(platform::QuotedInput(name.string())
            + ": the symbolic links do not end in a file name");
    const std::filesystem::path& target = *place;
    std::error_code error;
    if (target.filename().empty() || std::filesystem::is_directory(target, error))
        return Failed(platform::QuotedInput(target.string()) + " is not a file name");
    // A pipe, device or socket would be replaced by a file, never written to.
    const auto existing = std::filesystem::symlink_status(target, error);
    if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing))
        return Failed(platform::QuotedInput(target.string()) + " is not a regular file");
    if (!options.replace && std::filesystem::exists(existing))
        return Failed(platform::QuotedInput(target.string()) + " exists; not replaced");
    // An older file at the target is kept safe whatever the options say.
    const bool sync = options.syncNewFile || std::filesystem::exists(existing);
    if (options.sweepTemporaries)
        RemoveStaleTemporaries(target);
    std::filesystem::path temp;
    std::FILE* file = OpenTemporary(target, temp);
    if (file == nullptr)
        return Failed("cannot create a file in "
            + platform::QuotedInput(target.parent_path().string()) + ": " + std::strerror(errno));
    if (!WriteAndClose(file, bytes, sync)) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, error);
        return Failed("cannot write " + platform::QuotedInput(target.string()) + ": " + why);
    }
    // A replaced file keeps its permissions.
    const auto status = std::filesystem::status(target, error);
    if (!error && std::filesystem::exists(status))
        std::filesystem::permissions(temp, status.permissions(), error);
    if (!options.replace) {
        auto failure = PutInPlace(temp, target);
        if (!failure && sync)
            SyncFolder(target);
        return failure;
    }
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Failed(
            "cannot replace " + platform::QuotedInput(target.string()) + ": " + error.message());
    }
    if (sync)
        SyncFolder(target);
    return std::nullopt;
}

} // namespace files
