#pragma once

// Reader of the resource pack "Zori_Lanx.add": one file beside the executable that holds
// the piece pictures, the help texts, the launcher text and the sounds in numbered sections.
//
// Layout (offsets are byte positions from the start of the file):
//   byte 0            N, the number of sections (unsigned 8-bit)
//   bytes 1 .. 4N+4   N+1 section offsets, 4 bytes each, most significant byte first;
//                     offset k is stored at byte 1+4k
//   section i         bytes [offset i-1, offset i), i = 1 .. N
//
// The pack is outside data: it is read only as a regular file of at most 4 MiB, and every
// offset is checked against the file before it is used.

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// The program uses sections 1 to 8; a usable pack has at least this many.
inline constexpr int ResourceSectionCount = 8;

// Sections and what they hold.
enum ResourceSection : int {
    PieceBitmapsSection = 1,
    AnalyserHelpSection = 2,
    NetworkHelpSection = 3,
    LauncherTextSection = 4,
    CheckSoundSection = 5,
    GameEndSoundSection = 6,
    PartnerMoveSoundSection = 7,
    ChatSoundSection = 8,
};

// Why the pack at `path` cannot be used, as a short Hungarian sentence naming the file;
// empty when the pack is fine.
std::string ValidateResourcePack(const std::string& path);

// Reads sections of one pack file and remembers which of sections 1..8 have been read.
class ResourcePack {
public:
    explicit ResourcePack(std::string path);

    // Where a section that fails to load is named, once per section (default: standard error).
    void SetFailureReport(std::function<void(const std::string&)> report)
    {
        m_reportFailure = std::move(report);
    }

    const std::string& Path() const { return m_path; }

    // Appends section `index` (1..N) to `target` and marks it loaded. The pack is read whole
    // each time (a regular file of at most 4 MiB). On any failure returns false and leaves
    // `target` as it was.
    bool ReadResourceSection(int index, std::string& target);

    // Whether section `index` (1..8) was read since the last clear; false for other indices.
    bool SectionLoaded(int index) const;

    // Forgets every loaded mark; done at the start of every mode run.
    void ClearSectionLoaded();

private:
    bool ReadSection(int index, std::string& target);

    std::string m_path;
    std::array<bool, ResourceSectionCount> m_loaded {};
    std::array<bool, ResourceSectionCount> m_reported {};
    std::function<void(const std::string&)> m_reportFailure
        = [](const std::string& message) { std::cerr << message << '\n'; };
};

// Splits section 1 into `count` complete BMP files, each as long as its own header says.
// Bytes after the last picture are ignored. nullopt when a picture is malformed or cut off.
std::optional<std::vector<std::string_view>> SplitBitmaps(std::string_view section, int count);

} // namespace resources
