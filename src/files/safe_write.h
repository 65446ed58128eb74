#pragma once

// Writing a file so that a failure never leaves a half-written file in place of a good one.

#include "files/file_error.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace files {

// Writes the bytes to a new temporary file in the target's folder, flushes it to the disk,
// renames it over the target (replacing an existing file) and syncs the folder. A symbolic
// link is written through: the target is the end of its chain, and the link stays. A target
// that exists and is no regular file (a pipe, device, socket or folder) is refused. On any
// failure the temporary file is removed, the target is left as it was, and the failure
// (WriteFailed) is returned. The temporary name ".<name>.tmp<pid>-<n>" stays within 255
// bytes however long the target's name is (the name part is cut), and temporary files of
// the same target left by a writer that is no longer running are removed first.
std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes);

} // namespace files
