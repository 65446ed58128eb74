// Puzzle files made from a position given as FEN on the command line.

#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

using namespace files_test;

TEST(BuildPuzzleFile, WritesAFileTheAnalyserLoadsAsThatPuzzle)
{
    // Back-rank position in which White mates in one with Ra8, so a move count of 1 describes it
    // exactly.
    const rules::PositionNode position = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const files::Expected<std::string> bytes
        = files::BuildPuzzleFile(position, 1, "Alapvonal-matt, ó");
    ASSERT_TRUE(bytes) << files::Describe(bytes.failure);
    // 176 equals two records of the 88-byte size that reader_test.cpp builds its files from.
    EXPECT_EQ(bytes->size(), 176u);

    const auto read = files::QuickReadAnalyserFile(*bytes);
    ASSERT_TRUE(read) << files::Describe(read.failure);
    EXPECT_EQ(read->content, files::FileContent::Puzzle);
    EXPECT_EQ(read->file.problemMoveCount, 1);
    EXPECT_EQ(read->file.descriptionUtf8, "Alapvonal-matt, ó");
    // BuildPuzzleFile takes no orientation argument, yet the file reads back with White at the
    // bottom.
    EXPECT_EQ(read->file.info.whiteAtBottom, 1);
    EXPECT_TRUE(read->file.commentRecords.empty());
    // Link fields are left out of the comparison, because the file's records carry their own
    // links.
    EXPECT_TRUE(SameRecordBeyondLinks(read->file.positions.front(), position));
}

TEST(BuildPuzzleFile, NumbersTheStartAsTheEditorDoes)
{
    struct Case {
        const char* fen;
        int moveNumber;
    };
    // The stored move number depends only on the side to move: fullmove 44 and fullmove 1 with
    // White to move both give 0, and Black to move at fullmove 200 gives 1.
    for (const Case c : { Case { "3k4/3BR3/N2P2p1/6P1/PP1P3p/6P1/6P1/6K1 w - - 0 44", 0 },
             { "8/8/8/8/8/1k6/7q/K7 b - - 0 200", 1 }, { "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 0 } }) {
        const auto bytes = files::BuildPuzzleFile(Fen(c.fen), 1, "x");
        ASSERT_TRUE(bytes) << c.fen << ": " << files::Describe(bytes.failure);
        const auto read = files::QuickReadAnalyserFile(*bytes);
        ASSERT_TRUE(read) << c.fen;
        EXPECT_EQ(read->file.positions.front().moveNumber, c.moveNumber) << c.fen;
    }
}

TEST(BuildPuzzleFile, RefusesWhatTheAnalyserCouldNotSolve)
{
    struct Case {
        const char* name;
        rules::PositionNode position;
        int n;
        std::string description;
    };
    const rules::PositionNode sound = Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    // Each faulty position is a copy of the sound one with a single field changed, so each case
    // fails for one reason only.
    rules::PositionNode withResult = sound;
    withResult.result = rules::ResultCode::ProblemClosed;
    rules::PositionNode badKing = sound;
    // The stored white king square now names E1 while the board still has the king on G1.
    badKing.whiteKing = rules::Sq::E1;
    rules::PositionNode twoKings = sound;
    twoKings.board[rules::BoardIndex(rules::Sq::E1)] = rules::King;
    // Black to move is already mated by the rook on a8, so there is no puzzle left to solve.
    rules::PositionNode mated = Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    const Case cases[] = {
        { "move count 0", sound, 0, "" },
        { "move count 10", sound, 10, "" },
        { "negative move count", sound, -1, "" },
        { "description of 81 characters", sound, 2, std::string(81, 'x') },
        { "description with an emoji", sound, 2, "Matt 😀" },
        { "Cyrillic description", sound, 2, "Мат в два хода" },
        { "invalid UTF-8 under the limit", sound, 2, std::string(100, '\x80') },
        { "description with a tab", sound, 2, "Matt\tkét lépésben" },
        { "description with a line break", sound, 2, "Matt\nkét lépésben" },
        { "stored king square elsewhere", badKing, 2, "" },
        { "two white kings", twoKings, 2, "" },
        { "position with a result", withResult, 2, "" },
        { "side to move already mated", mated, 2, "" },
    };
    for (const Case& c : cases) {
        const auto bytes = files::BuildPuzzleFile(c.position, c.n, c.description);
        ASSERT_FALSE(bytes) << c.name;
        EXPECT_EQ(bytes.failure.code, files::FileError::BadPuzzle) << c.name;
        EXPECT_FALSE(bytes.failure.reason.empty()) << c.name;
    }
    // Accepting 9 moves and 80 characters pins both limits, because 10 moves and 81 characters are
    // refused above.
    EXPECT_TRUE(files::BuildPuzzleFile(sound, 9, std::string(80, 'x')));
}

} // namespace
