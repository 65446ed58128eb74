#pragma once

// Writing a file so that a failure never leaves a half-written file in place of a good one.

#include "files/file_error.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace files {

// Writes the bytes to a new temporary file in the target's folder, flushes it to the disk and
// renames it over the target (replacing an existing file). On any failure the temporary file
// is removed, the target is left as it was, and the failure (WriteFailed) is returned.
std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes);

} // namespace files
