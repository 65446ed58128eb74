#pragma once

// Reading a whole file that the program did not write itself and must not trust: only a
// regular file, never a pipe, device, socket or folder, and never more than a size limit.

#include "files/file_error.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace files {

// Longer game files, settings files and resource packs are refused unread: far more positions
// than any game can have, and far more than the program's own files hold.
constexpr std::size_t MaxFileSize = 4u << 20;

// The whole content of a regular file (symbolic links followed) of at most maxSize bytes.
// Fails with CannotOpen when the file is missing, unreadable or not a regular file, and with
// TooLarge when it holds more than maxSize bytes; never blocks on a pipe or reads without end.
Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxSize);

} // namespace files
