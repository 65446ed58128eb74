/*
 * Tests LoadPieceImages and the text and sound sections of the resource pack that the build writes
 * beside the test program. GeneratedSection validates that pack and reads one section from it. The
 * piece tests compare mean grey of matching white and black pictures, check accessor ranges,
 * transparency and display size on hand-built bitmaps, and rejection of cut or damaged sections.
 * The pack tests check that texts use CR LF line ends and a single-byte encoding, and that each
 * sound is a short mono 16-bit PCM wave.
 */
#include "resources/piece_images.h"
#include "resources/resource_pack.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// The build writes the pack beside the test programs.
std::string GeneratedPackPath()
{
    // /proc/self/exe links to the running test program, so its parent is the program's directory.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Zori_Lanx.add")
        .string();
}

std::string GeneratedSection(int index)
{
    const std::string path = GeneratedPackPath();
    // An empty message from ValidateResourcePack means the pack passed; otherwise the read below
    // fails and the hint is shown.
    EXPECT_EQ(resources::ValidateResourcePack(path), "") << "build the resource_pack target first";
    resources::ResourcePack pack(path);
    std::string bytes;
    // ReadResourceSection appends, so starting from an empty string leaves exactly the section.
    EXPECT_TRUE(pack.ReadResourceSection(index, bytes));
    return bytes;
}

// Mean grey level of the drawn pixels.
double MeanGrey(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only fully opaque pixels count, so the transparent background does not pull the
            // mean; an image with none gives 0.
            if (qAlpha(pixel) == 255) {
                sum += qGray(pixel);
                ++count;
            }
        }
    }
    return count == 0 ? 0 : sum / count;
}

using Set = resources::PieceImageSet;
using Accessor = std::function<const QImage&(const Set&)>;

// A white piece and the black piece of the same kind at the same place in their groups.
struct PairCase {
    const char* name;
    Accessor white;
    Accessor black;
    // Expected width and height of both pictures, in pixels.
    int side;
};

void PrintTo(const PairCase& param, std::ostream* out) { *out << param.name; }

class GeneratedPiecePair : public testing::TestWithParam<PairCase> { };

TEST_P(GeneratedPiecePair, WhitePieceIsLightAndBlackPieceDark)
{
    // Static, so the pack is read and decoded once for every row of the suite.
    static const auto set
        = resources::LoadPieceImages(GeneratedSection(resources::PieceBitmapsSection));
    ASSERT_TRUE(set.has_value());
    const QImage& white = GetParam().white(*set);
    const QImage& black = GetParam().black(*set);
    ASSERT_EQ(white.size(), QSize(GetParam().side, GetParam().side));
    ASSERT_EQ(black.size(), white.size());
    // Small white pieces are mostly outline, so the margin is modest but clear.
    EXPECT_GT(MeanGrey(white), MeanGrey(black) + 30);
}

// Wraps an accessor call on the set as a lambda so each row can name the picture it compares.
#define PICTURE(call) [](const Set& s) -> const QImage& { return s.call; }

// In every row the black index is the white index plus six, except the captured pieces, which use
// two accessors with the same index.
INSTANTIATE_TEST_SUITE_P(Pictures, GeneratedPiecePair,
    testing::Values(PairCase { "RookOnLight", PICTURE(Board(1)), PICTURE(Board(7)), 50 },
        PairCase { "KingOnLight", PICTURE(Board(6)), PICTURE(Board(12)), 50 },
        PairCase { "KnightOnDark", PICTURE(Board(16)), PICTURE(Board(22)), 50 },
        PairCase { "PaletteQueen", PICTURE(Palette(3)), PICTURE(Palette(9)), 37 },
        PairCase { "PalettePawn", PICTURE(Palette(5)), PICTURE(Palette(11)), 37 },
        PairCase { "PromotionRook", PICTURE(Promotion(1)), PICTURE(Promotion(7)), 25 },
        PairCase { "PromotionKnight", PICTURE(Promotion(4)), PICTURE(Promotion(10)), 25 },
        PairCase { "CapturedBishop", PICTURE(CapturedWhite(2)), PICTURE(CapturedBlack(2)), 23 },
        PairCase { "CapturedPawn", PICTURE(CapturedWhite(5)), PICTURE(CapturedBlack(5)), 23 }),
    [](const testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

#undef PICTURE

TEST(PieceImages, AccessorsOutsideTheirRangeGiveNullImages)
{
    const auto set = resources::LoadPieceImages(GeneratedSection(resources::PieceBitmapsSection));
    ASSERT_TRUE(set.has_value());
    // 0 and 25 lie outside Board's range, 7 outside CapturedBlack's and 62 outside Picture's; each
    // gives a null image rather than failing.
    EXPECT_TRUE(set->Board(0).isNull());
    EXPECT_TRUE(set->Board(25).isNull());
    EXPECT_TRUE(set->CapturedBlack(7).isNull());
    EXPECT_TRUE(set->Picture(62).isNull());
    EXPECT_FALSE(set->SoundIcon().isNull());
    EXPECT_FALSE(set->SolverOptionIcon().isNull());
}

// Encodes an image as BMP file bytes through an in-memory buffer.
std::string Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(PieceImages, BottomLeftColourIsTransparentEverywhereAndSizeIsTheDisplaySize)
{
    // 10×10 bitmaps: key colour in the bottom-left pixel and in the opposite corner.
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(QColor(10, 200, 30));
    bitmap.setPixel(0, 9, qRgb(1, 2, 3));
    bitmap.setPixel(9, 0, qRgb(1, 2, 3));
    std::string section;
    // Count copies of one bitmap make a section that LoadPieceImages accepts in full.
    for (int i = 0; i < resources::PieceImageSet::Count; ++i)
        section += Bmp(bitmap);
    const auto set = resources::LoadPieceImages(section);
    ASSERT_TRUE(set.has_value());
    const QImage& image = set->Board(3);
    // The 10×10 bitmap comes back at the 50×50 display size of a board picture.
    ASSERT_EQ(image.size(), QSize(50, 50));
    // The opposite corner shares the bottom-left colour, so it is transparent as well, not just
    // the corner the key came from.
    EXPECT_EQ(qAlpha(image.pixel(9, 0)), 0);
    // Pixels of any other colour keep their value.
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 200, 30));
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0); // beyond the bitmap
}

TEST(PieceImages, MalformedSectionsGiveNothing)
{
    const std::string section = GeneratedSection(resources::PieceBitmapsSection);
    ASSERT_FALSE(section.empty());
    EXPECT_FALSE(resources::LoadPieceImages("").has_value());
    // Cutting a single byte off the end rejects the whole set, as does cutting it in half.
    EXPECT_FALSE(resources::LoadPieceImages(section.substr(0, section.size() - 1)).has_value());
    EXPECT_FALSE(resources::LoadPieceImages(section.substr(0, section.size() / 2)).has_value());
    std::string garbled = section;
    garbled[30] = '\x7F'; // bit depth of the first bitmap
    EXPECT_FALSE(resources::LoadPieceImages(garbled).has_value());
}

TEST(PieceImages, MutatedHeadersNeverCrash)
{
    const std::string section = GeneratedSection(resources::PieceBitmapsSection);
    ASSERT_FALSE(section.empty());
    std::mt19937 random(62);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = section;
        for (int e = 0; e < 3; ++e)
            bytes[random() % 54] = static_cast<char>(random() & 0xFF);
        const auto set = resources::LoadPieceImages(bytes);
        // A damaged set may still load; when it does, every picture must have its display size,
        // whatever the header said.
        if (set) {
            for (int i = 0; i < resources::PieceImageSet::Count; ++i)
                ASSERT_EQ(set->Picture(i).size(), resources::PieceImageDisplaySize(i));
        }
    }
}

TEST(GeneratedPack, TextsAreCodePage1250WithCrLfLines)
{
    // Each text must be longer than 20 bytes and have no LF without a CR before it.
    for (const int index : { resources::AnalyserHelpSection, resources::NetworkHelpSection,
             resources::LauncherTextSection }) {
        const std::string text = GeneratedSection(index);
        ASSERT_GT(text.size(), 20u) << index;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n') {
                ASSERT_TRUE(k > 0 && text[k - 1] == '\r') << index;
            }
        }
        EXPECT_NE(text.find('\xE9'), std::string::npos) << index; // é, as code page 1250 writes it
    }
}

// Reads width bytes starting at at as a little-endian number, taking the highest byte first into
// the shift.
std::uint32_t Little(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int b = width - 1; b >= 0; --b)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
    return value;
}

TEST(GeneratedPack, SoundsAreShortMonoPcmWaves)
{
    for (const int index : { resources::CheckSoundSection, resources::GameEndSoundSection,
             resources::PartnerMoveSoundSection, resources::ChatSoundSection }) {
        const std::string wav = GeneratedSection(index);
        ASSERT_GE(wav.size(), 44u) << index;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Little(wav, 20, 2), 1u); // PCM
        EXPECT_EQ(Little(wav, 22, 2), 1u); // mono
        EXPECT_EQ(Little(wav, 34, 2), 16u);
        // Seconds are data length (offset 40) over two bytes per sample over the sample rate
        // (offset 24); 11025 bytes at 22050 Hz would be 0.25 s.
        const double seconds = Little(wav, 40, 4) / 2.0 / Little(wav, 24, 4);
        EXPECT_GE(seconds, 0.1) << index;
        EXPECT_LE(seconds, 0.5) << index;
        // The data must end the file right after the 44-byte header, so no other chunk may follow.
        EXPECT_EQ(Little(wav, 40, 4) + 44, wav.size());
    }
}

} // namespace
