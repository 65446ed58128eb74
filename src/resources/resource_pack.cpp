/*
 * Reads and checks the resource pack. The whole file is loaded as a size-capped regular file, and
 * its header offsets are checked to rise and stay within the file. A section is copied from
 * between its two offsets. ResourcePack keeps loaded and reported marks for sections 1..8, and
 * SplitBitmaps cuts section 1 into BMP files by their own length fields.
 */
#include "resources/resource_pack.h"

#include "files/regular_file.h"

#include <array>
#include <utility>

namespace resources {

namespace {

constexpr std::size_t BmpFileHeaderSize = 14;
constexpr std::size_t BmpInfoHeaderMinSize = 12; // the oldest (OS/2 core) header

enum class PackFault { None, Unreadable, Corrupt };

struct PackHeader {
    PackFault fault = PackFault::None;
    std::vector<std::uint32_t> offsets; // N+1 entries
    // N+1 offsets give N sections. The empty vector of a faulty header gives -1, so no index
    // passes a range check against it.
    int SectionCount() const { return static_cast<int>(offsets.size()) - 1; }
};

std::uint32_t BigEndian32(const unsigned char* p)
{
    return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16)
        | (std::uint32_t { p[2] } << 8) | std::uint32_t { p[3] };
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    auto b = [&](std::size_t k) {
        return std::uint32_t { static_cast<unsigned char>(bytes[at + k]) };
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// Checks the header of a pack image: at least the sections the program uses, offsets
// that rise (an empty section is harmless), section data after the header and nothing
// beyond the end of the file.
PackHeader ReadHeader(std::string_view bytes)
{
    PackHeader header;
    if (bytes.empty()) {
        header.fault = PackFault::Corrupt;
        return header;
    }
    // N is the first byte, 0..255; for N = 8 the offset table ends at 1 + 4 * 9 = 37.
    const int n = static_cast<unsigned char>(bytes[0]);
    const std::size_t headerEnd = 1 + 4 * static_cast<std::size_t>(n + 1);
    if (n < ResourceSectionCount || bytes.size() < headerEnd) {
        header.fault = PackFault::Corrupt;
        return header;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    // The first offset must be at least the header end, so section data never overlaps the offset
    // table; equal neighbours make an empty section.
    std::uint64_t previous = headerEnd;
    for (int k = 0; k <= n; ++k) {
        const std::uint32_t offset = BigEndian32(raw + 1 + 4 * k);
        // With every offset rising and inside the file, end - start in ReadSection never wraps and
        // never runs past the bytes.
        if (offset < previous || offset > bytes.size()) {
            header.fault = PackFault::Corrupt;
            header.offsets.clear();
            return header;
        }
        header.offsets.push_back(offset);
        previous = offset;
    }
    return header;
}

// The whole pack: only a regular file, no larger than any pack the program ships.
std::optional<std::string> LoadPack(const std::string& path)
{
    auto bytes = files::ReadRegularFile(path, files::MaxFileSize);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

std::string FileName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ValidateResourcePack(const std::string& path)
{
    const std::string name = FileName(path);
    const std::optional<std::string> bytes = LoadPack(path);
    if (!bytes)
        return "A(z) " + name + " erőforrásfájl hiányzik vagy nem olvasható.";
    if (ReadHeader(*bytes).fault != PackFault::None)
        return "A(z) " + name + " erőforrásfájl sérült vagy hiányos.";
    return {};
}

ResourcePack::ResourcePack(std::string path)
    : m_path(std::move(path))
{
}

bool ResourcePack::ReadResourceSection(int index, std::string& target)
{
    // ReadSection appends only after all checks pass, so target stays untouched on failure.
    // Indices outside 1..8 fail silently because they have no report mark.
    if (ReadSection(index, target))
        return true;
    // A section that cannot be read is named once; the program goes on without it.
    if (index >= 1 && index <= ResourceSectionCount
        && !m_reported[static_cast<std::size_t>(index - 1)]) {
        m_reported[static_cast<std::size_t>(index - 1)] = true;
        m_reportFailure(
            FileName(m_path) + ": a(z) " + std::to_string(index) + ". szakasz nem olvasható");
    }
    return false;
}

bool ResourcePack::ReadSection(int index, std::string& target)
{
    // The file is loaded and its header checked again for every section read.
    const std::optional<std::string> bytes = LoadPack(m_path);
    if (!bytes)
        return false;
    const PackHeader header = ReadHeader(*bytes);
    if (header.fault != PackFault::None || index < 1 || index > header.SectionCount())
        return false;
    const std::uint32_t start = header.offsets[static_cast<std::size_t>(index - 1)];
    const std::uint32_t end = header.offsets[static_cast<std::size_t>(index)];
    target.append(*bytes, start, end - start);
    // Sections beyond 8 can be read but get no loaded mark.
    if (index <= ResourceSectionCount)
        m_loaded[static_cast<std::size_t>(index - 1)] = true;
    return true;
}

bool ResourcePack::SectionLoaded(int index) const
{
    if (index < 1 || index > ResourceSectionCount)
        return false;
    return m_loaded[static_cast<std::size_t>(index - 1)];
}

void ResourcePack::ClearSectionLoaded() { m_loaded.fill(false); }

std::optional<std::vector<std::string_view>> SplitBitmaps(std::string_view section, int count)
{
    // A negative count is refused before it becomes a reserve size.
    if (count < 0)
        return std::nullopt;
    std::vector<std::string_view> pictures;
    pictures.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // at only grows by lengths already checked against the rest, so it never passes the
        // section's end.
        const std::string_view rest = section.substr(at);
        if (rest.size() < BmpFileHeaderSize + BmpInfoHeaderMinSize || rest[0] != 'B'
            || rest[1] != 'M')
            return std::nullopt;
        // Bytes 2..5 of a BMP file header hold the size of the whole file, least significant byte
        // first.
        const std::uint32_t length = LittleEndian32(rest, 2);
        // A length below the two minimal headers could not hold a picture. A length of 0 would
        // leave at in place. A length above the rest would reach past the section.
        if (length < BmpFileHeaderSize + BmpInfoHeaderMinSize || length > rest.size())
            return std::nullopt;
        pictures.push_back(rest.substr(0, length));
        at += length;
    }
    return pictures;
}

} // namespace resources
