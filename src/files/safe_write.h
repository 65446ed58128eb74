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

// What a write may leave out where no older file is at stake.
struct WriteOptions {
    // A new file is flushed to the disk and its folder synced too. Without it only a
    // replaced file is: a new one has nothing older to protect, and whoever wrote it from
    // its source can write it again (a crash may leave it empty).
    bool syncNewFile = true;
    // Temporary files of the target left by a killed writer are looked for. A writer of
    // many files sweeps the folder once with RemoveStaleTemporariesIn instead.
    bool sweepTemporaries = true;
    // An existing file at the target may be replaced. Without it the write fails when the
    // target exists, also when it appears while the file is written.
    bool replace = true;
};

std::optional<FileFailure> WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes, const WriteOptions& options);

// Removes every temporary file in the folder whose writer is no longer running.
void RemoveStaleTemporariesIn(const std::filesystem::path& folder);

} // namespace files
