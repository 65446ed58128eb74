/*
 * Checks how moves become the fixed-width text lines of the move list. `Play` drives `GameHistory`
 * the same way the move input does: make the move, judge the new position, then step onto it.
 * `AppendMoveToList`, `TakeBackMoveLine` and `ReplayMoveList` are then checked against exact
 * strings. Each move line is a four-character number field, a blank and a seven-character move
 * text for each side, with any result as a separate line after it.
 */
#include "game/move_list.h"
#include "rules/fen.h"
#include "rules/make_move.h"
#include "rules/verdict.h"

#include <gtest/gtest.h>

namespace {

using game::MoveLines;

// Dereferences the parsed node directly, so every FEN given here must be one the parser accepts.
rules::PositionNode Fen(const char* fen) { return *rules::NodeFromFen(fen).node; }

// Maps "e2" to file 4 and rank 1: letters count from 'a' and digits from '1', both from zero.
rules::SquareCode Sq(const char* name) { return rules::MakeSquare(name[0] - 'a', name[1] - '1'); }

// Plays moves through the history as the move input does: make, judge, step on.
void Play(rules::GameHistory& history, std::initializer_list<const char*> moves)
{
    // Each entry is four characters: the origin square, then the target square, which starts at
    // `move + 2`.
    for (const char* move : moves) {
        // The kind of piece standing on the origin square is passed on, so the caller never names
        // the piece.
        const int kind = rules::KindOf(rules::PieceAt(history.Current(), Sq(move)));
        auto outcome = rules::MakeMove(history, Sq(move), Sq(move + 2), kind);
        // A fatal assertion here ends only this helper, not the calling test; later expectations
        // then see a shorter history.
        ASSERT_EQ(outcome.result, rules::MoveResult::Made) << move;
        std::string text = outcome.text;
        // The verdict is written into the linked position and may extend `text` with a result,
        // just as the live input does.
        rules::ApplyVerdict(rules::JudgePosition(*outcome.linked), *outcome.linked, text);
        // Makes the new position current, so the next move and any later `Current()` start from
        // it.
        history.StepNext();
    }
}

TEST(MoveList, NumberFieldKeepsTheLastFourCharacters)
{
    // The field is always four characters with a trailing dot, and the number is right-aligned in
    // it.
    EXPECT_EQ(game::MoveNumberField(1), "  1.");
    EXPECT_EQ(game::MoveNumberField(12), " 12.");
    EXPECT_EQ(game::MoveNumberField(100), "100.");
}

// Four characters of number, a blank and seven of move text make 12; black's blank and seven
// characters bring the line to 20.
TEST(MoveList, OneMoveOfEachSideMakesATwentyCharacterLine)
{
    rules::GameHistory history = rules::NewGameHistory();
    Play(history, { "e2e4" });
    MoveLines lines;
    // With an empty list, white's half opens a new numbered line.
    game::AppendMoveToList(lines, history.Current(), true, "e2-e4  ", true);
    EXPECT_EQ(lines, MoveLines { "  1. e2-e4  " });
    Play(history, { "e7e5" });
    // Black's half is appended to the open line instead of starting a new one.
    game::AppendMoveToList(lines, history.Current(), false, "e7-e5  ", true);
    EXPECT_EQ(lines, MoveLines { "  1. e2-e4   e7-e5  " });
    EXPECT_EQ(lines[0].size(), 20u);
}

TEST(MoveList, MoveHundredLosesItsFirstDigit)
{
    // The position is after black's move, with the full-move counter at 100.
    rules::PositionNode after = Fen("4k3/8/8/8/8/8/8/4K3 b - - 0 100");
    MoveLines lines;
    game::AppendMoveToList(lines, after, false, "Ke1-e2 ", false);
    // Only two digits of 100 survive in the list line, even though `MoveNumberField(100)` keeps
    // all three.
    EXPECT_EQ(lines[0], " 00. Ke1-e2 ");
}

TEST(MoveList, BlackFirstAtMoveOneStartsWithAnEmptyWhiteHalf)
{
    rules::GameHistory history(Fen("4k3/8/8/8/8/8/8/4K3 b - - 0 1"));
    Play(history, { "e8e7" });
    // The stale entry is gone afterwards, so a call with the third argument true starts the list
    // afresh.
    MoveLines lines { "stale" };
    game::AppendMoveToList(lines, history.Current(), true, "Ke8-e7 ", true);
    // White's seven characters are left blank, so black's move still sits at its usual column and
    // the line is 20 characters.
    EXPECT_EQ(lines, MoveLines { "  1.         Ke8-e7 " });
}

TEST(MoveList, TakeBackKeepsWhitesHalfAndDropsResultLines)
{
    // The last entry is a result line and must be dropped together with the move it follows.
    MoveLines lines { "  1. f2-f3   e7-e5  ", "  2. g2-g4   Vd8-h4+", " MATT" };
    game::TakeBackMoveLine(lines, true);
    EXPECT_EQ(lines, (MoveLines { "  1. f2-f3   e7-e5  ", "  2. g2-g4  " }));
    // Taking back white's move removes its half-line entirely.
    game::TakeBackMoveLine(lines, false);
    EXPECT_EQ(lines, MoveLines { "  1. f2-f3   e7-e5  " });
}

TEST(MoveList, ReplayJudgesEveryPositionAndEndsWithTheMate)
{
    rules::GameHistory history = rules::NewGameHistory();
    Play(history, { "f2f3", "e7e5", "g2g4", "d8h4" });
    for (std::size_t i = 0; i < history.Size(); ++i)
        history.At(i).result = 0;
    MoveLines lines;
    const auto outcome = game::ReplayMoveList(history, lines, {});
    // The replay rebuilds all three lines, including the result line that no stored verdict
    // supplied.
    EXPECT_EQ(lines, (MoveLines { "  1. f2-f3   e7-e5  ", "  2. g2-g4   Vd8-h4+", " MATT" }));
    EXPECT_TRUE(outcome.ended);
    // Five positions are stored, and the replay leaves the last one, index 4, current.
    EXPECT_EQ(history.CurrentIndex(), 4u);
    EXPECT_EQ(history.Current().result, rules::ResultCode::WhiteMated);
}

TEST(MoveList, ReplayShowsAnAgreedEndAfterTheLastMove)
{
    rules::GameHistory history = rules::NewGameHistory();
    Play(history, { "e2e4" });
    // A declared result is not something the board can derive; it is set by hand on the last
    // position.
    history.Last().result = rules::ResultCode::BlackResigned;
    MoveLines lines;
    const auto outcome = game::ReplayMoveList(history, lines, {});
    // Nothing is judged on the board here; the result line comes only from the stored code.
    EXPECT_EQ(lines, (MoveLines { "  1. e2-e4  ", " Sötét feladta" }));
    EXPECT_EQ(outcome.resultText, " Sötét feladta");
    EXPECT_TRUE(outcome.ended);
}

TEST(MoveList, ReplayOfABrokenHistoryStops)
{
    rules::GameHistory history = rules::NewGameHistory();
    Play(history, { "e2e4" });
    // Points the start position's link at a square that does not match the recorded move.
    history.First().nextTo = Sq("e3");
    std::string stopped;
    MoveLines lines;
    // The callback receives the reason the replay stopped.
    game::ReplayMoveList(history, lines, [&](const std::string& m) { stopped = m; });
    EXPECT_EQ(stopped, rules::StopMoveMismatch);
}

} // namespace
