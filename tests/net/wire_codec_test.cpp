// The wire codec as tables: wire text and the message it parses to, both ways, and the texts
// that parse to nothing.

#include "net/wire_codec.h"

#include <gtest/gtest.h>

namespace {

using namespace net;

TEST(ByteLetters, EachNibbleBecomesOneLetterCountedFromTheAtSignAndBack)
{
    struct Row {
        std::uint8_t byte;
        const char* letters;
    };
    // Each row is checked three ways: byte to letters, the two-letter decoder and the strict
    // decoder. For example, 0x41 has high nibble 4 and low nibble 1, which gives '@'+4 = 'D' and
    // '@'+1 = 'A'. Likewise 0xFB gives 15 → 'O' and 11 → 'K'.
    const Row rows[] = { { 0, "@@" }, { 0x41, "DA" }, { 0xFB, "OK" }, { 6, "@F" }, { 255, "OO" } };
    for (const Row& row : rows) {
        EXPECT_EQ(ByteLetterCode(row.byte), row.letters);
        EXPECT_EQ(DecodeByteLetters(row.letters[0], row.letters[1]), row.byte);
        EXPECT_EQ(DecodeByteLettersStrict(row.letters), row.byte);
    }
}

TEST(ByteLetters, DecodingIgnoresHighBitsButTheStrictFormRefusesThem)
{
    // The lenient decoder keeps only the low four bits of each character. 'p' is 0x70 and 'q' is
    // 0x71, so the result is 0x01; 0xC4 and 0x41 give 4 and 1, that is 0x41.
    EXPECT_EQ(DecodeByteLetters('p', 'q'), 0x01);
    EXPECT_EQ(DecodeByteLetters('\xC4', '\x41'), 0x41);
    // The strict form wants exactly two letters, each from '@' to 'O'. 'P' is one past that range
    // and '?' is one below it, and a single letter or an empty text is too short.
    for (const char* bad : { "pq", "@P", "?A", "A", "" })
        EXPECT_FALSE(DecodeByteLettersStrict(bad)) << bad;
}

// Builds a record whose byte i holds i*3 cut to eight bits, so the values wrap: i = 86 gives 258,
// stored as 2.
TransferRecord CountingRecord()
{
    TransferRecord record;
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i * 3);
    return record;
}

// The expected wire form of CountingRecord is the letter F followed by two letters per byte, 177
// characters for 88 bytes. The round trip only holds while this loop count equals the record's
// byte count.
std::string CountingRecordWire()
{
    std::string wire = "F";
    for (std::size_t i = 0; i < 88; ++i)
        wire += ByteLetterCode(static_cast<std::uint8_t>(i * 3));
    return wire;
}

// The sender is part of each row because the same text can parse from one side and be refused from
// the other.
struct CodecRow {
    const char* name;
    Sender sender;
    std::string wire;
    Message message;
};

class Catalogue : public testing::TestWithParam<CodecRow> { };

// A row passes only if parsing and encoding agree on the exact characters, padding included.
TEST_P(Catalogue, ParsesToTheMessageAndEncodesBack)
{
    const CodecRow& row = GetParam();
    const auto parsed = Parse(row.wire, row.sender);
    // Stops here so an empty result is never dereferenced.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, row.message);
    EXPECT_EQ(Encode(row.message), row.wire);
}

// In the Move rows, L and a colour letter (V for White, S for Black) are followed by four byte
// pairs, a 7-character notation, an 8-character clock and an optional suffix. The fourth pair is
// read as a signed byte: OK is 0xFB, that is -5, and OM is 0xFD, that is -3. Names and chat are
// single bytes on the wire, while the messages hold them as UTF-8.
const CodecRow CatalogueRows[] = {
    { "Login", Sender::Client, "NZoriLanxP\xE9ter", Login { "Péter" } },
    { "LoginWithoutName", Sender::Client, "NZoriLanx", Login { "" } },
    { "NamesAgreed", Sender::Server, "N1Anna", NamesAgreed { "Anna" } },
    { "NamesClashed", Sender::Server, "N20_Anna", NamesClashed { "0_Anna" } },
    { "ColourWhite", Sender::Server, "SV", ColourChange { Colour::White } },
    { "ColourBlack", Sender::Server, "SS", ColourChange { Colour::Black } },
    { "ResetWhite", Sender::Server, "SVTV", ColourReset { Colour::White } },
    { "ResetBlack", Sender::Server, "SVTS", ColourReset { Colour::Black } },
    { "Start", Sender::Server, "Start", StartGame {} },
    { "TransferStart", Sender::Server, "FStart", TransferStart {} },
    { "TransferRecord", Sender::Server, CountingRecordWire(), CountingRecord() },
    { "TransferEnd", Sender::Server, "FEndeparti.Lanx", TransferEnd { "parti.Lanx" } },
    { "TransferAck", Sender::Client, "GZoriLanx", TransferAck {} },
    { "TransferComplete", Sender::Client, "GZoriLanxEnde", TransferComplete {} },
    { "WhitePawnMove", Sender::Client, "LV@@DADC@Ee2-e4  00:00:05",
        Move { Colour::White, 0, 0x41, 0x43, 5, "e2-e4  ", "00:00:05", "" } },
    { "BlackPawnMove", Sender::Server, "LS@@DFDDOKe7-e5  01:02:03",
        Move { Colour::Black, 0, 0x46, 0x44, -5, "e7-e5  ", "01:02:03", "" } },
    { "MateMove", Sender::Server, "LS@ECGGCOMVd8-h4+00:00:09 MATT",
        Move { Colour::Black, 5, 0x37, 0x73, -3, "Vd8-h4+", "00:00:09", " MATT" } },
    { "StalemateMove", Sender::Client, "LV@H@E@F@CVa6-a7 00:10:00 PATT",
        Move { Colour::White, 8, 0x05, 0x06, 3, "Va6-a7 ", "00:10:00", " PATT" } },
    { "PromotionToKnight", Sender::Client, "LV@@DFDG@De7-e8H 00:00:01",
        Move { Colour::White, 0, 0x46, 0x47, 4, "e7-e8H ", "00:00:01", "" } },
    { "ChatFromClient", Sender::Client, "Mszia, j\xF3 j\xE1t\xE9kot", Chat { "szia, jó játékot" } },
    { "EmptyChat", Sender::Server, "M", Chat { "" } },
    { "GameEndConfirmed", Sender::Client, "Z1S@E00:01:02",
        GameEndConfirmed { Colour::Black, 5, "00:01:02" } },
    { "ResignFromClient", Sender::Client, "Z2V@F00:00:10",
        ResultDeclared { Colour::White, 6, "00:00:10" } },
    { "DrawFromServer", Sender::Server, "Z2S@K00:03:00",
        ResultDeclared { Colour::Black, 11, "00:03:00" } },
    { "SavedRunning", Sender::Server, "Z3V@@00:12:00ment\xE9s.Lanx",
        GameSaved { Colour::White, 0, "00:12:00", "mentés.Lanx" } },
    { "MateWatchOn", Sender::Server, "XI", MateWatchSwitch { true } },
    { "MateWatchOff", Sender::Server, "XN", MateWatchSwitch { false } },
};

// Each test is named after its row, so row names must be unique and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Wire, Catalogue, testing::ValuesIn(CatalogueRows),
    [](const testing::TestParamInfo<CodecRow>& row) { return std::string(row.param.name); });

struct RejectRow {
    Sender sender;
    std::string wire;
};

TEST(Catalogue, TextsThatHoldNoMessageParseToNothing)
{
    std::string badRecord = CountingRecordWire();
    // Index 100 lies inside the letter pairs, and P is one past the last letter O, so that byte
    // cannot be decoded.
    badRecord[100] = 'P';
    // The rows cover texts that are too short, too long, carry an unknown letter or come from the
    // wrong sender. The cut record keeps 176 of its 177 characters, which leaves its last pair
    // with one letter.
    const RejectRow rows[] = {
        { Sender::Server, "" },
        { Sender::Server, "S" },
        { Sender::Server, "SX" },
        { Sender::Server, "SVTX" },
        { Sender::Server, "SVTVV" },
        { Sender::Server, "Startx" },
        { Sender::Server, "FStar" },
        { Sender::Server, badRecord },
        { Sender::Server, CountingRecordWire().substr(0, 176) },
        { Sender::Server, "N3abc" },
        { Sender::Server, "XA" },
        { Sender::Server, "XIX" },
        { Sender::Server, "Z1S@E00:01:02" }, // only the client confirms
        { Sender::Server, "Z3V@@00:12" },
        { Sender::Client, "GZoriLanX" },
        { Sender::Client, "GZoriLanxEnd" },
        { Sender::Client, "NZoriLanY" },
        { Sender::Client, "Start" }, // only the server starts
        { Sender::Client, "LV@@DADC@Ee2-e4  00:00:0" },
        { Sender::Client, "LV@PDADC@Ee2-e4  00:00:05" },
        { Sender::Client, "LX@@DADC@Ee2-e4  00:00:05" },
        { Sender::Client, "LV@@DADC@Ee2-e4  00:00:05 MATX" },
        { Sender::Client, "LV@@DADC@Ee2-e4  00:00:05!" },
        { Sender::Client, "Z2V@F00:00:1" },
        { Sender::Client, "Z2W@F00:00:10" },
        { Sender::Client, "Z2V@F00:00:100" },
        { Sender::Client, "Q" },
    };
    for (const RejectRow& row : rows)
        EXPECT_FALSE(Parse(row.wire, row.sender)) << row.wire;
}

TEST(Catalogue, FixedFieldsKeepTheirWidthWhateverTheyHold)
{
    // Short fields are padded with spaces to their width: the notation e2-e4 to 7 characters and
    // the clock 5 to 8. That gives 1+1+8+7+8 = 25 characters.
    const std::string wire = Encode(Move { Colour::White, 0, 0x41, 0x43, 5, "e2-e4", "5", "" });
    EXPECT_EQ(wire, "LV@@DADC@Ee2-e4  5       ");
    // An overlong notation is cut rather than widening the message, so the total stays at 25.
    EXPECT_EQ(
        Encode(Move { Colour::White, 0, 0x41, 0x43, 5, "much too long", "00:00:05", "" }).size(),
        25u);
    // Z, 2, the colour letter, one byte pair and an 8-character clock make 5 + 8 = 13 characters.
    EXPECT_EQ(Encode(ResultDeclared { Colour::Black, 7, "1:2" }), "Z2S@G1:2     ");
}

TEST(Excerpts, ShowControlsAsQuestionMarksAndCutLongTexts)
{
    // Each control character becomes its own question mark, so CR and LF give two.
    EXPECT_EQ(Excerpt("a\r\nb"), "a??b");
    // The second argument caps how many characters are kept; 50 x's cut to 10 get three dots
    // appended.
    EXPECT_EQ(Excerpt(std::string(50, 'x'), 10), "xxxxxxxxxx...");
    // A non-ASCII byte comes out as a character rather than as a question mark.
    EXPECT_EQ(Excerpt("\xE1"), "á");
}

} // namespace
