// Files the writers build, compared byte for byte with files built here from the record layout.

#include "files/game_file_writer.h"
#include "files/game_header.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

using namespace files_test;

// Fields shared by the layout tests: the given names, fixed clocks 00:12:34 and 01:02:03, and
// White at the bottom. The GameLeading calls below repeat these values.
files::SaveFields NamedFields(std::string_view server, std::string_view client)
{
    files::SaveFields fields;
    files::SetNamesAndClocks(fields.header, server, client, "00:12:34", "01:02:03");
    fields.whiteAtBottom = 1;
    return fields;
}

TEST(GameFileLayout, NetworkGameWithoutCommentIsLeadingRecordAndPositions)
{
    const rules::GameHistory game = SampleGame();
    files::SaveFields fields = NamedFields("Anna", "Bence");
    fields.captured[10] = 4; // black lost a knight
    fields.captured[15] = 1;
    fields.captured[0] = 2; // white lost a bishop
    fields.captured[5] = 1;

    std::string expected = GameLeading("Anna", "Bence", "00:12:34", "01:02:03", 1, 0, 'X');
    // The expected bytes put captured entry i at offset 61 + i of the leading record, so entries
    // 0, 5, 10 and 15 land at 61, 66, 71 and 76.
    PutByte(expected, 61, 2);
    PutByte(expected, 66, 1);
    PutByte(expected, 71, 4);
    PutByte(expected, 76, 1);

    const std::string written = files::BuildNetworkGameFile(fields, game);
    // No comment line is set, so the file is one leading record plus one 88-byte record per
    // position.
    ASSERT_EQ(written.size(), 88u * (1 + game.Size()));
    EXPECT_EQ(written.substr(0, 88), expected);
    for (std::size_t i = 0; i < game.Size(); ++i) {
        // Position i is the record after the leading one, at offset 88 * (i + 1).
        const std::string record = written.substr(88 * (i + 1), 88);
        // Only zero against non-zero of the link words is fixed; the rest is the node itself.
        const bool more = i + 1 < game.Size();
        // The first link word is non-zero exactly when another position follows, so only the last
        // record's word is zero.
        EXPECT_EQ(record.substr(0, 4) != std::string(4, '\0'), more) << "position " << i;
        if (i == 0) {
            // Bytes 4 to 7 are checked only for the first position, where they must be zero.
            EXPECT_EQ(record.substr(4, 4), std::string(4, '\0'));
        }
        // From byte 8 on, each record must equal the node's own bytes as PositionRecord builds
        // them with both links zero.
        EXPECT_EQ(record.substr(8), PositionRecord(game.At(i), 0, 0).substr(8)) << "position " << i;
    }
}

// One table row: the four comment lines to set and a function giving the comment records the
// writer must emit. The captureless lambdas in the table convert to this function pointer.
struct CommentCase {
    const char* name;
    const char* lines[4];
    std::vector<std::string> (*records)();
};

TEST(GameFileLayout, CommentRecordsFollowTheLinesPresent)
{
    const CommentCase cases[] = {
        { "line 1 only", { "Első sor", "", "", "" },
            [] {
                return std::vector<std::string> { CommentRecordBytes(
                    0xF4, "Els\xF5 sor", "", 'X') };
            } },
        { "lines 1 and 2", { "egy", "kettő", "", "" },
            [] {
                return std::vector<std::string> { CommentRecordBytes(
                    0xF4, "egy", "kett\xF5", 'X') };
            } },
        { "lines 1 and 3", { "egy", "", "három", "" },
            [] {
                return std::vector<std::string> { CommentRecordBytes(0xF4, "egy", "", '-'),
                    CommentRecordBytes(0xF4, "h\xE1rom", "", 'X') };
            } },
        { "all four", { "1", "2", "3", "4" },
            [] {
                return std::vector<std::string> { CommentRecordBytes(0xF4, "1", "2", '-'),
                    CommentRecordBytes(0xF4, "3", "4", 'X') };
            } },
        { "line 3 without line 1", { "", "", "három", "" },
            [] { return std::vector<std::string> {}; } },
    };
    const rules::GameHistory game = SampleGame();
    for (const CommentCase& c : cases) {
        files::SaveFields fields = NamedFields("A", "B");
        for (std::size_t i = 0; i < 4; ++i)
            files::SetCommentLine(fields.header, i, c.lines[i]);
        const std::vector<std::string> comments = c.records();
        // The leading record's byte 87 is '-' when comment records follow it and 'X' when the
        // positions come next.
        std::string expected
            = GameLeading("A", "B", "00:12:34", "01:02:03", 1, 0, comments.empty() ? 'X' : '-');
        for (const std::string& record : comments)
            expected += record;

        const std::string written = files::BuildNetworkGameFile(fields, game);
        // The size counts the comment records as well, so a stray or missing record fails here.
        EXPECT_EQ(written.size(), 88 * (1 + comments.size() + game.Size())) << c.name;
        // Only the leading and comment records are compared; the position records were checked in
        // the test above.
        EXPECT_EQ(written.substr(0, expected.size()), expected) << c.name;
    }
}

TEST(GameFileLayout, CommentRecordsOfAPuzzleSetAtSaveTimeCarryKindF2)
{
    files::SaveFields fields = NamedFields("A", "B");
    files::SetCommentLine(fields.header, 0, "x");
    // A non-zero problemMoveCount makes the writer give its comment record, the second record
    // starting at byte 88, kind 0xF2 instead of 0xF4.
    fields.problemMoveCount = 2;
    const std::string written = files::BuildNetworkGameFile(fields, SampleGame());
    EXPECT_EQ(static_cast<unsigned char>(written[88]), 0xF2);
}

TEST(GameFileLayout, AnalyserSaveOfOnePositionIsA176ByteStartPositionEvenWithAComment)
{
    const rules::PositionNode position = Fen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 7");
    files::SaveFields fields = NamedFields("StartPoz_SERVER", "StartPoz_KLIENS");
    files::SetCommentLine(fields.header, 0, "lesz");
    files::SetCommentLine(fields.header, 2, "még");
    fields.whiteAtBottom = 0;
    fields.resultCode = 0;

    // The file is the leading record plus the one position, 176 bytes. The two comment lines set
    // above produce no comment record, and byte 87 is 'X'.
    const std::string expected
        = GameLeading("StartPoz_SERVER", "StartPoz_KLIENS", "00:12:34", "01:02:03", 0, 0, 'X')
        + PositionRecord(position, 0, 0);
    EXPECT_EQ(files::BuildAnalysedGameFile(fields, rules::GameHistory(position)), expected);
}

TEST(GameFileLayout, AnalyserSaveOfAGameKeepsItsComment)
{
    files::SaveFields fields = NamedFields("A", "B");
    files::SetCommentLine(fields.header, 0, "c");
    const rules::GameHistory game = SampleGame();
    // With more than one position the analyser save and the network save produce the same bytes,
    // comment records included.
    EXPECT_EQ(
        files::BuildAnalysedGameFile(fields, game), files::BuildNetworkGameFile(fields, game));
}

TEST(GameFileLayout, EditorStartPositionCarriesStartPozNamesAndZeroLinks)
{
    rules::PositionNode position = Fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    rules::CapturedPieceTable captured {};
    captured[0] = 3;
    captured[5] = 1;
    // The zero clocks and the StartPoz names come from the writer, not from any field passed in;
    // only the captured table and the orientation 1 are given.
    std::string expected
        = GameLeading("StartPoz_SERVER", "StartPoz_KLIENS", "00:00:00", "00:00:00", 1, 0, 'X');
    PutByte(expected, 61, 3);
    PutByte(expected, 66, 1);
    expected += PositionRecord(position, 0, 0);

    position.next = 7; // a link left in memory is not written
    EXPECT_EQ(files::BuildStartPositionFile(position, 1, captured), expected);
}

TEST(GameFileLayout, SelectedPositionHasSelPozNamesItsResultAndNoFiller)
{
    const rules::PositionNode position = Fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    std::string expected
        = GameLeading("SelPoz_SERVER", "SelPoz_KLIENS", "00:00:00", "00:00:00", 1, 6, 'X');
    // Bytes 81 to 86 of the expected leading record are set to zero.
    Put(expected, 81, std::string(6, '\0'));
    expected += PositionRecord(position, 0, 0);
    // The result code 6 passed here goes straight into the leading record, as the GameLeading
    // argument shows.
    EXPECT_EQ(
        files::BuildSelectedPositionFile(position, 1, 6, rules::CapturedPieceTable {}), expected);
}

TEST(GameFileLayout, PuzzleLeadingRecordHoldsCountOrientationAndDescription)
{
    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    files::GameHeader comments;
    files::SetCommentLine(comments, 0, "Loyd");
    files::SetCommentLine(comments, 1, "1859");
    files::SetCommentLine(comments, 2, "?középre");

    // The puzzle's leading record starts from a zero record: kind 0xF2, the move count 3, the
    // orientation 0 passed to the writer, then the description's length and text. "matt 3
    // lépésben" is 15 characters stored one byte per letter, so byte 3 is 15.
    std::string expected = ZeroRecord();
    PutByte(expected, 0, 0xF2);
    PutByte(expected, 1, 3);
    PutByte(expected, 2, 0);
    PutByte(expected, 3, 15);
    Put(expected, 4, "matt 3 l\xE9p\xE9sben");
    // Byte 87 is '-' because two comment records follow. They carry kind 0xF2 and pair the lines
    // as a game's comment records do.
    expected[87] = '-';
    expected += CommentRecordBytes(0xF2, "Loyd", "1859", '-');
    expected += CommentRecordBytes(0xF2, "?k\xF6z\xE9pre", "", 'X');
    expected += PositionRecord(position, 0, 0);

    EXPECT_EQ(files::BuildPuzzleFileBytes(position, 3, "matt 3 lépésben", 0, comments), expected);
}

TEST(GameFileLayout, PuzzleWithoutDescriptionOrCommentIsTwoRecords)
{
    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    // With an empty description byte 3 stays zero, and with no comment byte 87 is 'X', so the
    // position record follows at byte 88.
    std::string expected = ZeroRecord();
    PutByte(expected, 0, 0xF2);
    PutByte(expected, 1, 1);
    PutByte(expected, 2, 1);
    expected[87] = 'X';
    expected += PositionRecord(position, 0, 0);
    EXPECT_EQ(files::BuildPuzzleFileBytes(position, 1, "", 1, files::GameHeader {}), expected);
}

TEST(GameFileLayout, PuzzleDescriptionIsCutToEightyCharacters)
{
    // 79 letters plus three ő make 82 characters, 85 bytes in UTF-8. The cut keeps 80 characters,
    // so one ő survives as the byte 0xF5.
    const std::string longText(79, 'a');
    const std::string written = files::BuildPuzzleFileBytes(
        Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), 1, longText + "őőő", 1, files::GameHeader {});
    // The length byte counts stored characters, not UTF-8 bytes.
    EXPECT_EQ(static_cast<unsigned char>(written[3]), 80);
    // The 80 characters are followed by a zero byte at offset 84.
    EXPECT_EQ(written.substr(4, 81), longText + "\xF5" + '\0');
    EXPECT_EQ(written[87], 'X');
}

} // namespace
