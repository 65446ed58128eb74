#include "files/regular_file.h"

#include "platform/quoted_text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

using Result = Expected<std::string>;

Result Unreadable(const std::filesystem::path& path, const std::string& why)
{
    return Result::Fail(FileError::CannotOpen, platform::QuotedInput(path.string()) + ": " + why);
}

Result TooLong(const std::filesystem::path& path, std::size_t maxSize)
{
    return Result::Fail(FileError::TooLarge,
        platform::QuotedInput(path.string()) + " is longer than " + std::to_string(maxSize)
            + " bytes");
}

#if defined(__unix__) || defined(__APPLE__)
// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads until the end or one byte past the limit (the file may grow while it is read).
Result ReadOpened(int fd, const std::filesystem::path& path, std::size_t maxSize)
{
    std::string bytes;
    std::array<char, 1 << 16> chunk {};
    while (true) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Unreadable(path, std::strerror(errno));
        if (got == 0)
            return Result::Ok(std::move(bytes));
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        if (bytes.size() > maxSize)
            return TooLong(path, maxSize);
    }
}
#endif

} // namespace

// The whole content of a regular file of at most maxSize bytes.
Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxSize)
{
#if defined(__unix__) || defined(__APPLE__)
    // Non-blocking, so that opening a pipe without a writer returns at once; the type test on
    // the open descriptor leaves no gap for the name to be swapped in between.
    const Descriptor file { ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) };
    if (file.fd < 0)
        return Unreadable(path, std::strerror(errno));
    struct stat info { };
    if (::fstat(file.fd, &info) != 0)
        return Unreadable(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Unreadable(
            path, S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize)
        return TooLong(path, maxSize);
    return ReadOpened(file.fd, path, maxSize);
#else
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Unreadable(path, "not a regular file");
    if (std::filesystem::file_size(path, error) > maxSize)
        return TooLong(path, maxSize);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Unreadable(path, "cannot open");
    std::string bytes;
    std::array<char, 1 << 16> chunk {};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxSize)
            return TooLong(path, maxSize);
    }
    if (in.bad())
        return Unreadable(path, "cannot read");
    return Result::Ok(std::move(bytes));
#endif
}

} // namespace files
