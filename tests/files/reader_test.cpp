// Reading files back: round trips of every variant, files built by hand from the layout,
// and files that must load nothing.

#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"
#include "test_files.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace files_test;

// Records must match apart from their link fields; next must be nonzero on every position but the
// last, and the first must have no prev. An ASSERT failure here returns only from this helper, not
// from the calling test.
void ExpectSamePositions(
    const std::vector<rules::PositionNode>& read, const rules::GameHistory& written)
{
    ASSERT_EQ(read.size(), written.Size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(SameRecordBeyondLinks(read[i], written.At(i))) << "position " << i;
        EXPECT_EQ(read[i].next != 0, i + 1 < read.size()) << "position " << i;
    }
    EXPECT_EQ(read.front().prev, 0u);
}

files::SaveFields SampleFields()
{
    files::SaveFields fields;
    // Accented names and comment lines check that non-ASCII text survives the round trip through
    // the file's text fields.
    files::SetNamesAndClocks(fields.header, "Kovács Ödön", "Szabó", "00:10:00", "00:09:59");
    files::SetCommentLine(fields.header, 0, "Első sor");
    files::SetCommentLine(fields.header, 1, "második");
    files::SetCommentLine(fields.header, 2, "harmadik");
    files::SetCommentLine(fields.header, 3, "negyedik, a fileból");
    fields.whiteAtBottom = 0;
    fields.resultCode = 0;
    // The 20 counts are compared whole after reading, so any entry the writer or reader moves or
    // drops makes the test fail.
    fields.captured = { 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0 };
    return fields;
}

TEST(GameFileReader, NetworkGameRoundTrip)
{
    const rules::GameHistory game = SampleGame();
    const files::SaveFields fields = SampleFields();
    const files::Expected<files::GameFile> read
        = files::ReadGameFromStream(files::BuildNetworkGameFile(fields, game));
    ASSERT_TRUE(read) << files::Describe(read.failure);

    ExpectSamePositions(read->positions, game);
    EXPECT_EQ(read->fileKind, files::KindGame);
    EXPECT_EQ(read->info.whiteAtBottom, 0);
    EXPECT_EQ(files::TextFieldReader(read->info.serverName), "Kovács Ödön");
    EXPECT_EQ(files::TextFieldReader(read->info.clientClock), "00:09:59");
    EXPECT_TRUE(read->hasCapturedTable);
    EXPECT_EQ(read->captured, fields.captured);

    // A fresh header receives only the comment lines from the read file, which is why its names
    // stay at their defaults.
    files::GameHeader header;
    files::TakeCommentRecords(header, *read);
    EXPECT_EQ(header.commentLines, fields.header.commentLines);
    EXPECT_EQ(header.serverName, files::NameField {}); // the stream reader leaves the names
}

TEST(GameFileReader, EveryVariantReadsBackAsWhatItIs)
{
    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const rules::GameHistory game = SampleGame();
    const rules::GameHistory single(position);
    struct Case {
        const char* name;
        std::string bytes;
        files::FileContent content;
        // A reference is enough, because every Case lives no longer than game and single in this
        // scope.
        const rules::GameHistory& written;
    };
    const Case cases[] = {
        { "analysed game", files::BuildAnalysedGameFile(SampleFields(), game),
            files::FileContent::Game, game },
        { "analysed start position", files::BuildAnalysedGameFile(SampleFields(), single),
            files::FileContent::StartPosition, single },
        { "editor start position", files::BuildStartPositionFile(position, 1, {}),
            files::FileContent::StartPosition, single },
        { "network game before the first move", files::BuildNetworkGameFile(SampleFields(), single),
            files::FileContent::StartPosition, single },
        { "selected position", files::BuildSelectedPositionFile(position, 1, 10, {}),
            files::FileContent::StartPosition, single },
        { "puzzle",
            files::BuildPuzzleFileBytes(position, 1, "matt 1 lépésben", 1, SampleFields().header),
            files::FileContent::Puzzle, single },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = files::QuickReadAnalyserFile(c.bytes);
        ASSERT_TRUE(read) << files::Describe(read.failure);
        EXPECT_EQ(read->content, c.content);
        ExpectSamePositions(read->file.positions, c.written);
    }
}

TEST(GameFileReader, QuickReaderTakesNamesForAGameAndOnlyCommentsForAPuzzle)
{
    const files::SaveFields fields = SampleFields();
    const auto game
        = files::QuickReadAnalyserFile(files::BuildAnalysedGameFile(fields, SampleGame()));
    ASSERT_TRUE(game);
    files::GameHeader header;
    // For a game file, the quick-read header restores the whole header the file was written with,
    // names and clocks included.
    files::TakeQuickReadHeader(header, game->file);
    EXPECT_EQ(header, fields.header);

    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1");
    const auto puzzle = files::QuickReadAnalyserFile(
        files::BuildPuzzleFileBytes(position, 4, "Rejtvény ő", 0, fields.header));
    ASSERT_TRUE(puzzle);
    EXPECT_EQ(puzzle->file.problemMoveCount, 4);
    EXPECT_EQ(puzzle->file.descriptionUtf8, "Rejtvény ő");
    EXPECT_EQ(puzzle->file.info.whiteAtBottom, 0);
    EXPECT_TRUE(SameRecordBeyondLinks(puzzle->file.positions.front(), position));
    files::GameHeader puzzleHeader;
    // The names set here must survive: for a puzzle, TakeQuickReadHeader replaces only the comment
    // lines, as the two checks below show.
    files::SetStartPositionNames(puzzleHeader);
    files::TakeQuickReadHeader(puzzleHeader, puzzle->file);
    EXPECT_EQ(files::TextFieldReader(puzzleHeader.serverName), "StartPoz_SERVER");
    EXPECT_EQ(puzzleHeader.commentLines, fields.header.commentLines);
}

TEST(GameFileReader, HandBuiltGameLoadsWhateverItsLinkWordsHold)
{
    const rules::GameHistory game = SampleGame();
    // Whatever the link words hold, even 0xFFFFFFFF, the reader must ignore them and rebuild the
    // links from record order.
    for (const std::uint32_t mark : { 1u, 0x12345678u, 0xFFFFFFFFu }) {
        // The last argument of a header record is '-' when another header record follows and 'X'
        // on the last one; here the leading record is the only one.
        const std::string bytes = GameLeading("Egy", "Kettő", "00:00:05", "00:00:07", 1, 6, 'X')
            + PositionRecords(game, mark);
        const auto read = files::ReadGameFromStream(bytes);
        ASSERT_TRUE(read) << files::Describe(read.failure);
        ExpectSamePositions(read->positions, game);
        EXPECT_EQ(read->info.resultCode, 6);
        const rules::GameHistory history = files::HistoryOf(*read);
        EXPECT_EQ(history.Size(), game.Size());
        // The history built from the file starts at its first position, not at the last move.
        EXPECT_EQ(history.CurrentIndex(), 0u);
    }
}

TEST(GameFileReader, NoTableMarkerLoadsAnEmptyCapturedTable)
{
    std::string leading = GameLeading("A", "B", "00:00:00", "00:00:00", 1, 0, 'X');
    // Putting 'S' where the table marker sits means no table is announced; the nonzero bytes at 61
    // and 66 must then be ignored, leaving the table empty.
    PutByte(leading, 60, 'S');
    PutByte(leading, 61, 5);
    PutByte(leading, 66, 3);
    const auto read = files::ParseGameFile(leading + PositionRecords(SampleGame()));
    ASSERT_TRUE(read) << files::Describe(read.failure);
    EXPECT_FALSE(read->hasCapturedTable);
    EXPECT_EQ(read->captured, rules::CapturedPieceTable {});
}

TEST(GameFileReader, LaterCommentRecordsOverwriteLinesThreeAndFour)
{
    const std::string bytes = GameLeading("A", "B", "00:00:00", "00:00:00", 1, 0, '-')
        + CommentRecordBytes(0xF4, "egy", "kett\xF5", '-')
        + CommentRecordBytes(0xF4, "h\xE1rom", "n\xE9gy", '-')
        + CommentRecordBytes(0xF4, "\xF6t", "", 'X') + PositionRecords(SampleGame());
    const auto read = files::ParseGameFile(bytes);
    ASSERT_TRUE(read) << files::Describe(read.failure);
    EXPECT_EQ(read->headerRecords, 4u);
    files::GameHeader header;
    files::TakeCommentRecords(header, *read);
    EXPECT_EQ(files::TextFieldReader(header.commentLines[0]), "egy");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[2]), "öt");
    EXPECT_EQ(files::TextFieldReader(header.commentLines[3]), "");
}

TEST(GameFileReader, LeadingRecordIsReadBeforeTheKindIsJudged)
{
    // The leading record alone gives the kind, so it can be read for a puzzle too, before any
    // reader decides whether it accepts the file.
    const auto leading = files::ReadLeadingRecord(
        GameLeading("Szerver", "Kliens", "00:01:00", "00:02:00", 0, 7, 'X'));
    ASSERT_TRUE(leading);
    EXPECT_EQ(leading->fileKind, files::KindGame);
    EXPECT_EQ(leading->info.whiteAtBottom, 0);
    EXPECT_EQ(leading->info.resultCode, 7);
    EXPECT_EQ(files::TextFieldReader(leading->info.clientName), "Kliens");

    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const std::string puzzle = files::BuildPuzzleFileBytes(position, 2, "", 1, {});
    EXPECT_EQ(files::ReadLeadingRecord(puzzle)->fileKind, files::KindPuzzle);
    const auto refused = files::ReadGameFromStream(puzzle);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure.code, files::FileError::NotGameFile);
    EXPECT_EQ(files::HungarianMessage(refused.failure.code), "A visszatöltött file nem .Lanx");
}

TEST(GameFileReader, EndResultTextsOfASinglePosition)
{
    // Each result code with a text gets a leading space, and a code without one, such as 4, gives
    // an empty string.
    EXPECT_EQ(files::EndResultText(6), " Világos feladta");
    EXPECT_EQ(files::EndResultText(7), " Sötét feladta");
    EXPECT_EQ(files::EndResultText(10), " Döntetlen");
    EXPECT_EQ(files::EndResultText(11), " Döntetlen");
    EXPECT_EQ(files::EndResultText(4), "");
}

// A sound file of two positions, built by hand, that the corruptions below start from.
std::string SoundFile()
{
    return GameLeading("A", "B", "00:00:00", "00:00:00", 1, 0, '-')
        + CommentRecordBytes(0xF4, "c", "", 'X')
        + PositionRecords(Play(rules::InitialPosition(), { { "e2", "e4", 5 }, { "e7", "e5", 5 } }));
}

// The leading record and one comment record, 88 bytes each, sit before the first position record,
// which is at offset 176; the second one starts at 264.
constexpr std::size_t FirstPosition = 2 * 88;
constexpr std::size_t SecondPosition = 3 * 88;

struct Corruption {
    const char* name;
    std::function<std::string(std::string)> apply;
    files::FileError expected;
};

std::string WithByte(std::string bytes, std::size_t offset, unsigned value)
{
    PutByte(bytes, offset, value);
    return bytes;
}

TEST(GameFileReader, CorruptAndTruncatedFilesLoadNothing)
{
    // Sizes are counted in 88-byte records: 88 is the leading record alone, 176 ends after the
    // comment record, and 264 keeps only the first of the two positions.
    const Corruption cases[] = {
        { "empty", [](std::string) { return std::string(); }, files::FileError::Empty },
        { "another program's file", [](std::string b) { return WithByte(b, 0, 'P'); },
            files::FileError::NotThisSystem },
        { "a text file", [](std::string) { return std::string("hello, world\n"); },
            files::FileError::NotThisSystem },
        { "only a leading record", [](std::string b) { return b.substr(0, 88); },
            files::FileError::Truncated },
        { "ends in the comments",
            [](std::string b) { return WithByte(b.substr(0, 176), 175, '-'); },
            files::FileError::Truncated },
        { "ends before the first position", [](std::string b) { return b.substr(0, 176); },
            files::FileError::Truncated },
        { "announced position missing", [](std::string b) { return b.substr(0, 264); },
            files::FileError::Truncated },
        { "half a record short", [](std::string b) { return b.substr(0, b.size() - 44); },
            files::FileError::Truncated },
        { "one byte too many", [](std::string b) { return b + 'x'; }, files::FileError::Truncated },
        { "a record after the last position",
            [](std::string b) { return b + b.substr(SecondPosition); },
            files::FileError::ExtraData },
        { "piece code 7", [](std::string b) { return WithByte(b, FirstPosition + 8 + 20, 7); },
            files::FileError::CorruptPosition },
        { "piece code -7", [](std::string b) { return WithByte(b, FirstPosition + 8 + 20, 0xF9); },
            files::FileError::CorruptPosition },
        { "white king square off its king",
            [](std::string b) { return WithByte(b, FirstPosition + 79, 0x30); },
            files::FileError::CorruptPosition },
        { "black king square off the board",
            [](std::string b) { return WithByte(b, FirstPosition + 80, 0x48); },
            files::FileError::CorruptPosition },
        { "two white kings", [](std::string b) { return WithByte(b, FirstPosition + 8 + 36, 6); },
            files::FileError::CorruptPosition },
        { "side to move 0", [](std::string b) { return WithByte(b, SecondPosition + 81, 0); },
            files::FileError::CorruptPosition },
        { "side to move 2", [](std::string b) { return WithByte(b, FirstPosition + 81, 2); },
            files::FileError::CorruptPosition },
        { "unknown result", [](std::string b) { return WithByte(b, SecondPosition + 77, 3); },
            files::FileError::CorruptPosition },
        { "en-passant square on rank 4",
            [](std::string b) { return WithByte(b, SecondPosition + 76, 0x43); },
            files::FileError::CorruptPosition },
        { "castling right without the rook",
            [](std::string b) { return WithByte(b, FirstPosition + 8 + 56, 0); },
            files::FileError::CorruptPosition },
        { "stored move from another square",
            [](std::string b) { return WithByte(b, FirstPosition + 83, 0x32); },
            files::FileError::MovesMismatch },
        { "stored move to another square",
            [](std::string b) { return WithByte(b, FirstPosition + 84, 0x42); },
            files::FileError::MovesMismatch },
        { "stored piece kind wrong",
            [](std::string b) { return WithByte(b, FirstPosition + 85, 3); },
            files::FileError::MovesMismatch },
        { "the same side moves twice",
            [](std::string b) {
                // The byte the en-passant case changes is overwritten as well, so that the
                // expected failure is MovesMismatch from the repeated side rather than
                // CorruptPosition.
                return WithByte(WithByte(b, SecondPosition + 81, 1), SecondPosition + 76, 0);
            },
            files::FileError::MovesMismatch },
        { "captured kind 9", [](std::string b) { return WithByte(b, 61, 9); },
            files::FileError::CorruptHeader },
        { "captured kind twice", [](std::string b) { return WithByte(WithByte(b, 71, 4), 72, 4); },
            files::FileError::CorruptHeader },
    };
    // Both the stream reader and the quick reader must refuse each corrupted file with the same
    // error code, and each code must have a Hungarian message.
    for (const Corruption& c : cases) {
        const std::string bytes = c.apply(SoundFile());
        const auto byStream = files::ReadGameFromStream(bytes);
        ASSERT_FALSE(byStream) << c.name;
        EXPECT_EQ(byStream.failure.code, c.expected)
            << c.name << ": " << files::Describe(byStream.failure);
        const auto quick = files::QuickReadAnalyserFile(bytes);
        ASSERT_FALSE(quick) << c.name;
        EXPECT_EQ(quick.failure.code, c.expected) << c.name;
        EXPECT_FALSE(files::HungarianMessage(c.expected).empty());
    }
    // Checks that the file the cases start from is sound, so each failure above comes from its own
    // corruption alone.
    ASSERT_TRUE(files::ParseGameFile(SoundFile())) << "the file the cases start from must load";
}

TEST(GameFileReader, CorruptPuzzleHeadersLoadNothing)
{
    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const std::string sound = files::BuildPuzzleFileBytes(position, 2, "leírás", 1, {});
    ASSERT_TRUE(files::QuickReadAnalyserFile(sound));
    // Each pair overwrites one byte of a sound puzzle's leading record, and every variant must be
    // refused as CorruptHeader rather than loaded in part.
    for (const auto& [offset, value] :
        { std::pair { 1, 0 }, std::pair { 1, 10 }, std::pair { 3, 84 }, std::pair { 3, 255 } }) {
        const auto read = files::QuickReadAnalyserFile(
            WithByte(sound, static_cast<std::size_t>(offset), static_cast<unsigned>(value)));
        ASSERT_FALSE(read) << offset << "=" << value;
        EXPECT_EQ(read.failure.code, files::FileError::CorruptHeader);
    }
}

TEST(GameFileReader, ReadsByFileNameAndReportsMissingFiles)
{
    const std::filesystem::path dir
        = std::filesystem::path(testing::TempDir()) / "files-reader-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "Saved.Lanx";
    const rules::GameHistory game = SampleGame();
    // WriteFileSafely gives a falsy result on success, so ASSERT_FALSE asserts that the write
    // worked.
    ASSERT_FALSE(files::WriteFileSafely(path, files::BuildAnalysedGameFile(SampleFields(), game)));
    const auto read = files::ReadGameFile(path);
    ASSERT_TRUE(read) << files::Describe(read.failure);
    ExpectSamePositions(read->positions, game);
    EXPECT_EQ(files::QuickReadAnalyserFileByName(path)->content, files::FileContent::Game);

    EXPECT_EQ(
        files::ReadGameFile(dir / "nincs ilyen.Lanx").failure.code, files::FileError::CannotOpen);
    // A directory is refused as CannotOpen, the same as a missing file.
    EXPECT_EQ(files::ReadGameFile(dir).failure.code, files::FileError::CannotOpen);
    ASSERT_FALSE(
        files::WriteFileSafely(dir / "huge.Lanx", std::string(files::MaxFileSize + 88, '\xF4')));
    EXPECT_EQ(files::ReadGameFile(dir / "huge.Lanx").failure.code, files::FileError::TooLarge);
    ASSERT_FALSE(files::WriteFileSafely(dir / "empty.Lanx", ""));
    EXPECT_EQ(files::QuickReadAnalyserFileByName(dir / "empty.Lanx").failure.code,
        files::FileError::Empty);
    // If an ASSERT above fails, the test returns early and the directory is left behind in the
    // temporary folder.
    std::filesystem::remove_all(dir);
}

} // namespace
