#include "resources/resource_pack.h"

#include <array>
#include <fstream>
#include <utility>

namespace resources {

namespace {

    constexpr std::size_t BlockSize = 4096;
    constexpr std::size_t BmpFileHeaderSize = 14;
    constexpr std::size_t BmpInfoHeaderMinSize = 12; // the oldest (OS/2 core) header

    enum class PackFault { None, Unreadable, Corrupt };

    struct PackHeader {
        PackFault fault = PackFault::None;
        std::vector<std::uint32_t> offsets; // N+1 entries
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

    // Reads and checks the header of an open pack: at least the sections the program uses,
    // offsets that rise (an empty section is harmless), section data after the header and
    // nothing beyond the end of the file.
    PackHeader ReadHeader(std::ifstream& file)
    {
        PackHeader header;
        file.seekg(0, std::ios::end);
        const std::streamoff fileSize = file.tellg();
        file.seekg(0, std::ios::beg);
        if (!file || fileSize <= 0) {
            header.fault = PackFault::Corrupt;
            return header;
        }
        std::array<unsigned char, 1 + 4 * 256> raw {};
        if (!file.read(reinterpret_cast<char*>(raw.data()), 1)) {
            header.fault = PackFault::Corrupt;
            return header;
        }
        const int n = raw[0];
        const auto offsetBytes = static_cast<std::streamsize>(4 * (n + 1));
        if (n < ResourceSectionCount
            || !file.read(reinterpret_cast<char*>(raw.data() + 1), offsetBytes)) {
            header.fault = PackFault::Corrupt;
            return header;
        }
        const std::uint32_t headerEnd = 1 + static_cast<std::uint32_t>(offsetBytes);
        std::uint32_t previous = headerEnd;
        for (int k = 0; k <= n; ++k) {
            const std::uint32_t offset = BigEndian32(raw.data() + 1 + 4 * k);
            if (offset < previous || static_cast<std::streamoff>(offset) > fileSize) {
                header.fault = PackFault::Corrupt;
                header.offsets.clear();
                return header;
            }
            header.offsets.push_back(offset);
            previous = offset;
        }
        return header;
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
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "A(z) " + name + " erőforrásfájl hiányzik vagy nem olvasható.";
    const PackHeader header = ReadHeader(file);
    if (header.fault != PackFault::None)
        return "A(z) " + name + " erőforrásfájl sérült vagy hiányos.";
    return {};
}

ResourcePack::ResourcePack(std::string path)
    : m_path(std::move(path))
{
}

bool ResourcePack::ReadResourceSection(int index, std::string& target)
{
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
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return false;
    const PackHeader header = ReadHeader(file);
    if (header.fault != PackFault::None || index < 1 || index > header.SectionCount())
        return false;
    const std::uint64_t start = header.offsets[static_cast<std::size_t>(index - 1)];
    const std::uint64_t end = header.offsets[static_cast<std::size_t>(index)];
    if (!file.seekg(static_cast<std::streamoff>(start)))
        return false;

    // Whole blocks are read and the one that crosses the section's end is cut, so a section
    // ending exactly on a block boundary takes one more read that keeps nothing.
    std::string section;
    std::array<char, BlockSize> block {};
    std::uint64_t position = start;
    std::size_t kept = BlockSize;
    while (kept == BlockSize) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        const std::uint64_t before = position;
        position += got;
        kept = position > end ? static_cast<std::size_t>(end - before) : got;
        section.append(block.data(), kept);
    }
    // The header promised the whole section; a file that shrank since is not trusted.
    if (section.size() != end - start)
        return false;

    target += section;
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
    if (count < 0)
        return std::nullopt;
    std::vector<std::string_view> pictures;
    pictures.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view rest = section.substr(at);
        if (rest.size() < BmpFileHeaderSize + BmpInfoHeaderMinSize || rest[0] != 'B'
            || rest[1] != 'M')
            return std::nullopt;
        const std::uint32_t length = LittleEndian32(rest, 2);
        if (length < BmpFileHeaderSize + BmpInfoHeaderMinSize || length > rest.size())
            return std::nullopt;
        pictures.push_back(rest.substr(0, length));
        at += length;
    }
    return pictures;
}

} // namespace resources
