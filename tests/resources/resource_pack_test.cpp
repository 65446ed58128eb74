/*
 * Tests ResourcePack and ValidateResourcePack against pack files built byte by byte, and
 * SplitBitmaps against hand-made runs of bitmaps. A pack is one count byte, then count + 1
 * big-endian offsets, then the sections back to back, where section i, counted from 1, runs from
 * offset i − 1 to offset i. PackFile writes each image to its own temporary file and removes it
 * afterwards. The tests check exact ranges at block boundaries, loaded marks, rejection of bad
 * headers and of files that are not plain files, out-of-range indices, random damage against the
 * model in ExpectedSection, and one failure report per section.
 */
#include "resources/resource_pack.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A section whose bytes tell where they came from, so a wrong range shows.
std::string Pattern(int section, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<char>((section * 37 + k * 7 + k / 251) & 0xFF);
    return bytes;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value >> 24);
    bytes[at + 1] = static_cast<char>(value >> 16);
    bytes[at + 2] = static_cast<char>(value >> 8);
    bytes[at + 3] = static_cast<char>(value);
}

std::string BuildPack(const std::vector<std::string>& sections)
{
    const std::size_t n = sections.size();
    // One count byte plus n + 1 four-byte offsets; for eight sections that is 1 + 36 = 37 bytes.
    std::string bytes(1 + 4 * (n + 1), '\0');
    bytes[0] = static_cast<char>(n);
    // The first offset is the header length and each next one adds the size of the section before
    // it, so the last offset equals the file size.
    auto offset = static_cast<std::uint32_t>(bytes.size());
    for (std::size_t k = 0; k <= n; ++k) {
        PutBigEndian(bytes, 1 + 4 * k, offset);
        if (k < n)
            offset += static_cast<std::uint32_t>(sections[k].size());
    }
    for (const auto& section : sections)
        bytes += section;
    return bytes;
}

std::vector<std::string> PatternSections(const std::vector<std::size_t>& sizes)
{
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        sections.push_back(Pattern(static_cast<int>(i + 1), sizes[i]));
    return sections;
}

class PackFile {
public:
    // The name joins the process id and a running counter, so files of other processes and of
    // earlier PackFile objects do not collide.
    explicit PackFile(const std::string& bytes)
        : m_path((fs::temp_directory_path()
            / ("Zori_Lanx_" + std::to_string(::getpid()) + "_" + std::to_string(Counter()++)
                + ".add"))
                     .string())
    {
        std::ofstream(m_path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~PackFile() { fs::remove(m_path); }
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    // A function-local static shares one counter among all PackFile objects.
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::string m_path;
};

// Opens a fresh pack for each read, so loaded marks do not carry from one call to the next; ok,
// when given, receives the read's result.
std::string ReadSection(const std::string& path, int index, bool* ok = nullptr)
{
    resources::ResourcePack pack(path);
    std::string target;
    const bool read = pack.ReadResourceSection(index, target);
    if (ok)
        *ok = read;
    return target;
}

TEST(ResourcePackReader, SectionFiveIsExactlyItsByteRangeAndIsAppended)
{
    // Sizes include an empty section and ones near the 4096-byte block size.
    const auto sections = PatternSections({ 100, 0, 7, 5000, 321, 4096, 9, 1 });
    PackFile file(BuildPack(sections));
    resources::ResourcePack pack(file.Path());
    // target starts non-empty to show the section is appended, not assigned.
    std::string target = "kept";
    ASSERT_TRUE(pack.ReadResourceSection(5, target));
    EXPECT_EQ(target, "kept" + sections[4]);
    EXPECT_TRUE(resources::ValidateResourcePack(file.Path()).empty());
}

struct BlockCase {
    std::size_t size;
};

class ResourcePackBlocks : public testing::TestWithParam<BlockCase> { };

TEST_P(ResourcePackBlocks, SectionIsReadWholeWithoutTakingFromTheNext)
{
    const std::size_t size = GetParam().size;
    // The second section takes each size in turn and is followed by an 8000-byte section whose
    // bytes would show if the read ran past its end.
    const auto sections = PatternSections({ 10, size, 8000, 1, 1, 1, 1, 1 });
    PackFile file(BuildPack(sections));
    bool ok = false;
    EXPECT_EQ(ReadSection(file.Path(), 2, &ok), sections[1]);
    EXPECT_TRUE(ok);
}

// Sizes of 0 and 1 and sizes at and around one, two and three 4096-byte blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, ResourcePackBlocks,
    testing::Values(BlockCase { 0 }, BlockCase { 1 }, BlockCase { 4095 }, BlockCase { 4096 },
        BlockCase { 4097 }, BlockCase { 8192 }, BlockCase { 3 * 4096 + 5 }));

TEST(ResourcePackReader, LastSectionEndingAtAFullBlockIsReadWhole)
{
    // The last section is two full 4096-byte blocks and ends exactly at the end of the file.
    const auto sections = PatternSections({ 1, 1, 1, 1, 1, 1, 1, 8192 });
    PackFile file(BuildPack(sections));
    EXPECT_EQ(ReadSection(file.Path(), 8), sections[7]);
}

TEST(ResourcePackReader, OffsetsAreBigEndian)
{
    // Offset 0 is 00 00 10 00: the first section starts at byte 4096.
    std::string bytes(4096 + 80, '\0');
    bytes[0] = 8;
    for (std::uint32_t k = 0; k <= 8; ++k)
        PutBigEndian(bytes, 1 + 4 * k, 4096 + 10 * k);
    ASSERT_EQ(bytes.substr(1, 4), std::string("\x00\x00\x10\x00", 4));
    for (std::size_t k = 4096; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>('A' + (k - 4096) / 10);
    PackFile file(bytes);
    EXPECT_EQ(ReadSection(file.Path(), 1), "AAAAAAAAAA");
    EXPECT_EQ(ReadSection(file.Path(), 3), "CCCCCCCCCC");
}

TEST(ResourcePackReader, LoadedMarksAreSetPerSectionAndCleared)
{
    PackFile file(BuildPack(PatternSections({ 5, 5, 5, 5, 5, 5, 5, 5 })));
    resources::ResourcePack pack(file.Path());
    std::string target;
    ASSERT_TRUE(pack.ReadResourceSection(3, target));
    ASSERT_TRUE(pack.ReadResourceSection(8, target));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(pack.SectionLoaded(i), i == 3 || i == 8) << i;
    // Indices 0 and 9 lie outside the eight sections and are never marked.
    EXPECT_FALSE(pack.SectionLoaded(0));
    EXPECT_FALSE(pack.SectionLoaded(9));
    pack.ClearSectionLoaded();
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(pack.SectionLoaded(i)) << i;
}

struct BadPackCase {
    const char* name;
    std::string bytes;
};

// Starts from a good pack of eight 4-byte sections and overwrites the four-byte header field at at
// with value.
BadPackCase Mutated(const char* name, std::size_t at, std::uint32_t value)
{
    std::string bytes = BuildPack(PatternSections({ 4, 4, 4, 4, 4, 4, 4, 4 }));
    PutBigEndian(bytes, at, value);
    return { name, bytes };
}

std::vector<BadPackCase> BadPacks()
{
    const std::string good = BuildPack(PatternSections({ 4, 4, 4, 4, 4, 4, 4, 4 }));
    // Good offsets are 37, 41, … 69: fewer than eight sections or none, a header or data cut
    // short, offset 5 far past the file, the last offset at its maximum, offset 4 set to 38 below
    // offset 3, and offset 0 set to 3 inside the header.
    return {
        { "EmptyFile", "" },
        { "SevenSections", BuildPack(PatternSections({ 4, 4, 4, 4, 4, 4, 4 })) },
        { "NoSections", std::string(1, '\0') },
        { "HeaderCutShort", good.substr(0, 20) },
        { "DataCutShort", good.substr(0, good.size() - 1) },
        Mutated("OffsetBeyondFile", 1 + 4 * 5, 0x7FFFFFF0),
        Mutated("HugeLastOffset", 1 + 4 * 8, 0xFFFFFFFF),
        Mutated("FallingOffsets", 1 + 4 * 4, 38),
        Mutated("FirstOffsetInsideHeader", 1, 3),
    };
}

class ResourcePackBadInput : public testing::TestWithParam<BadPackCase> { };

TEST_P(ResourcePackBadInput, IsRejectedAndNothingIsRead)
{
    PackFile file(GetParam().bytes);
    EXPECT_FALSE(resources::ValidateResourcePack(file.Path()).empty());
    resources::ResourcePack pack(file.Path());
    for (int i = 1; i <= 8; ++i) {
        // target starts as "x" so any partial append would show.
        std::string target = "x";
        EXPECT_FALSE(pack.ReadResourceSection(i, target)) << i;
        EXPECT_EQ(target, "x");
        EXPECT_FALSE(pack.SectionLoaded(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, ResourcePackBadInput, testing::ValuesIn(BadPacks()),
    [](const testing::TestParamInfo<BadPackCase>& param) { return std::string(param.param.name); });

TEST(ResourcePackReader, MissingFileIsNamedInTheMessage)
{
    // The directory does not exist, so the file cannot be opened; the message must still name the
    // file.
    const std::string path
        = (fs::temp_directory_path() / "no_such_dir_zl" / "Zori_Lanx.add").string();
    const std::string message = resources::ValidateResourcePack(path);
    EXPECT_NE(message.find("Zori_Lanx.add"), std::string::npos);
    std::string target;
    resources::ResourcePack pack(path);
    EXPECT_FALSE(pack.ReadResourceSection(1, target));
    EXPECT_TRUE(target.empty());
}

TEST(ResourcePackReader, DirectoryInPlaceOfThePackIsRefused)
{
    // The temporary directory itself is given as the pack path.
    const std::string path = fs::temp_directory_path().string();
    EXPECT_FALSE(resources::ValidateResourcePack(path).empty());
    std::string target;
    resources::ResourcePack pack(path);
    EXPECT_FALSE(pack.ReadResourceSection(1, target));
    EXPECT_TRUE(target.empty());
}

#if defined(__unix__)
TEST(ResourcePackReader, PipesDevicesAndOversizedPacksAreUnreadable)
{
    const fs::path dir
        = fs::temp_directory_path() / ("zl_pack_kinds_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pipe = dir / "pipe.add";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zero = dir / "zero.add";
    fs::create_symlink("/dev/zero", zero);
    // A good pack with more than 4 MiB after its last section.
    const fs::path big = dir / "big.add";
    std::ofstream(big, std::ios::binary) << BuildPack(PatternSections({ 5, 5, 5, 5, 5, 5, 5, 5 }));
    // A valid pack padded to (4 << 20) + 1 bytes, one byte over 4 MiB; it, the pipe and the link
    // to /dev/zero all get the same message naming the file.
    fs::resize_file(big, (4u << 20) + 1);
    for (const fs::path& path : { pipe, zero, big }) {
        const std::string message = resources::ValidateResourcePack(path.string());
        EXPECT_EQ(message,
            "A(z) " + path.filename().string() + " erőforrásfájl hiányzik vagy nem olvasható.");
        std::string target;
        resources::ResourcePack pack(path.string());
        // A report that does nothing is installed before the refused reads.
        pack.SetFailureReport([](const std::string&) {});
        EXPECT_FALSE(pack.ReadResourceSection(1, target)) << path;
        EXPECT_TRUE(target.empty());
    }
    fs::remove_all(dir);
}
#endif

TEST(ResourcePackReader, IndexOutsideTheHeaderIsRefused)
{
    PackFile file(BuildPack(PatternSections({ 5, 5, 5, 5, 5, 5, 5, 5 })));
    resources::ResourcePack pack(file.Path());
    std::string target;
    EXPECT_FALSE(pack.ReadResourceSection(0, target));
    EXPECT_FALSE(pack.ReadResourceSection(9, target));
    // A negative index is refused like 0 and 9, and nothing is appended.
    EXPECT_FALSE(pack.ReadResourceSection(-1, target));
    EXPECT_TRUE(target.empty());
}

// What a section must hold according to the raw bytes, or nothing when the header lies.
std::optional<std::string> ExpectedSection(const std::string& bytes, int index)
{
    if (bytes.empty())
        return std::nullopt;
    // Mirrors the reader's rules on its own: at least eight sections, a complete header, an index
    // from 1 to n, and offsets that never fall, start no earlier than the header end and stay
    // within the file.
    const std::size_t n = static_cast<unsigned char>(bytes[0]);
    if (n < 8 || bytes.size() < 1 + 4 * (n + 1) || index < 1 || static_cast<std::size_t>(index) > n)
        return std::nullopt;
    auto at = [&](std::size_t k) {
        // Offsets are built in 64 bits, so comparisons with 0xFFFFFFFF do not wrap.
        std::uint64_t v = 0;
        for (std::size_t b = 0; b < 4; ++b)
            v = (v << 8) | static_cast<unsigned char>(bytes[1 + 4 * k + b]);
        return v;
    };
    // The first offset may not lie inside the header, which is 1 + 4(n + 1) bytes long.
    std::uint64_t previous = 1 + 4 * (n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
        if (at(k) < previous || at(k) > bytes.size())
            return std::nullopt;
        previous = at(k);
    }
    const auto start = at(static_cast<std::size_t>(index - 1));
    return bytes.substr(start, at(static_cast<std::size_t>(index)) - start);
}

TEST(ResourcePackReader, MutatedPacksNeverReadWrongBytes)
{
    std::mt19937 random(20240601);
    const std::string good = BuildPack(PatternSections({ 60, 0, 4096, 30, 1, 17, 200, 5 }));
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Edits fall in the first 40 bytes, which cover the 37-byte header of the good pack
            // and the start of its data.
            const std::size_t at = random() % 40;
            // A quarter of the edits write 0xFF, making huge offsets and counts common.
            bytes[at] = static_cast<char>(random() % 4 == 0 ? 0xFF : random() & 0xFF);
        }
        // One round in three also cuts the file to a random length.
        if (random() % 3 == 0)
            bytes.resize(random() % (bytes.size() + 1));
        PackFile file(bytes);
        const bool valid = resources::ValidateResourcePack(file.Path()).empty();
        resources::ResourcePack pack(file.Path());
        for (int i = 0; i <= 9; ++i) {
            std::string target;
            const bool read = pack.ReadResourceSection(i, target);
            const auto expected = ExpectedSection(bytes, i);
            // The reader must agree with the model on every index, 0 and 9 included, and must read
            // exactly the modelled bytes.
            ASSERT_EQ(read, expected.has_value()) << "round " << round << " section " << i;
            if (read) {
                ASSERT_EQ(target, *expected);
            }
            // For indices 1 to 8 a read succeeds exactly when the whole file validates.
            if (i >= 1 && i <= 8) {
                ASSERT_EQ(read, valid);
            }
            // A first section that was read is also fed to SplitBitmaps, which must survive it.
            if (i == 1 && read)
                (void)resources::SplitBitmaps(target, 3);
        }
    }
}

// Writes BM, then declaredLength as four little-endian bytes, into a string of actualLength fill
// bytes.
std::string Bmp(std::uint32_t declaredLength, std::size_t actualLength, char fill)
{
    std::string bytes(actualLength, fill);
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (int b = 0; b < 4; ++b)
        bytes[2 + static_cast<std::size_t>(b)] = static_cast<char>(declaredLength >> (8 * b));
    return bytes;
}

TEST(SplitBitmaps, EachPictureIsAsLongAsItsHeaderSays)
{
    const std::string a = Bmp(60, 60, 'a');
    const std::string b = Bmp(200, 200, 'b');
    const std::string c = Bmp(54, 54, 'c');
    // Bytes after the requested pictures are left over and ignored.
    const std::string section = a + b + c + "tail";
    const auto pictures = resources::SplitBitmaps(section, 3);
    ASSERT_TRUE(pictures.has_value());
    ASSERT_EQ(pictures->size(), 3u);
    EXPECT_EQ((*pictures)[0], a);
    EXPECT_EQ((*pictures)[1], b);
    EXPECT_EQ((*pictures)[2], c);
}

struct BadBitmapsCase {
    const char* name;
    std::string section;
};

class SplitBitmapsBadInput : public testing::TestWithParam<BadBitmapsCase> { };

TEST_P(SplitBitmapsBadInput, GivesNothing)
{
    // Each case asks for two pictures.
    EXPECT_FALSE(resources::SplitBitmaps(GetParam().section, 2).has_value());
}

// Only one picture, a second one byte short of its declared 60, a length of 0xFFFFFFFF, a length
// of zero, or a first picture without BM all give nothing.
INSTANTIATE_TEST_SUITE_P(Sections, SplitBitmapsBadInput,
    testing::Values(BadBitmapsCase { "Empty", "" }, BadBitmapsCase { "OnlyOne", Bmp(60, 60, 'a') },
        BadBitmapsCase { "SecondCutShort", Bmp(60, 60, 'a') + Bmp(60, 59, 'b') },
        BadBitmapsCase { "LengthBeyondSection", Bmp(60, 60, 'a') + Bmp(0xFFFFFFFF, 60, 'b') },
        BadBitmapsCase { "LengthZero", Bmp(0, 60, 'a') + Bmp(60, 60, 'b') },
        BadBitmapsCase { "NotBitmap", "XM" + Bmp(60, 60, 'a').substr(2) + Bmp(60, 60, 'b') }),
    [](const testing::TestParamInfo<BadBitmapsCase>& param) {
        return std::string(param.param.name);
    });

} // namespace

namespace {

TEST(ResourcePackFailures, ASectionThatFailsToLoadIsNamedOnce)
{
    // The path cannot exist, so every read fails.
    resources::ResourcePack pack("/nonexistent/Zori_Lanx.add");
    std::vector<std::string> reports;
    pack.SetFailureReport([&reports](const std::string& message) { reports.push_back(message); });
    std::string text = "kept";
    // The same section failing twice is reported once, while a different section is reported
    // again, so reports are kept per section.
    EXPECT_FALSE(pack.ReadResourceSection(resources::AnalyserHelpSection, text));
    EXPECT_FALSE(pack.ReadResourceSection(resources::AnalyserHelpSection, text));
    EXPECT_FALSE(pack.ReadResourceSection(resources::ChatSoundSection, text));
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(reports.size(), 2u);
    // The report names the file and the section number, which is 2 for AnalyserHelpSection.
    EXPECT_EQ(reports[0], "Zori_Lanx.add: a(z) 2. szakasz nem olvasható");
    EXPECT_NE(reports[1].find("8. szakasz"), std::string::npos);
}

} // namespace
