// Who moves at each side of the board, and the draws the rules decide beyond stalemate.

#include "game/game_core.h"
#include "game/players.h"
#include "rules/fen.h"

#include <initializer_list>

#include <gtest/gtest.h>

namespace {

rules::SquareCode Sq(const char* name) { return rules::MakeSquare(name[0] - 'a', name[1] - '1'); }

class Machine final : public game::Player {
public:
    bool TakesBoardInput() const override { return false; }
};

game::ModeRunState Analysing(const char* fen)
{
    game::ModeRunState state;
    state.GameMode = resources::GameMode::Analyser;
    state.WorkPhase = game::Analysis;
    const rules::FenResult read = rules::NodeFromFen(fen);
    state.game.history.emplace(*read.node);
    state.game.history->SetStartHalfMoveClock(read.halfMoveClock);
    return state;
}

// Plays "e2e4"-style moves; every one must be legal.
void Play(game::ModeRunState& state, std::initializer_list<const char*> moves)
{
    game::GameCore core(state);
    for (const char* move : moves) {
        const rules::SquareCode from = Sq(move), to = Sq(move + 2);
        const int kind = rules::KindOf(rules::PieceAt(state.game.history->Current(), from));
        ASSERT_EQ(core.PlayMachineMove(from, to, kind).kind, game::MoveReport::Made) << move;
    }
}

TEST(Seats, TheBoardTakesInputOnlyForThePersonToMove)
{
    game::ModeRunState state = Analysing("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    game::Seats seats;
    EXPECT_TRUE(seats.BoardTakesInput(state)); // nobody seated: the person plays both sides
    Machine machine;
    seats.Seat(game::Colour::Black, machine);
    EXPECT_TRUE(seats.BoardTakesInput(state));
    Play(state, { "e1e2" });
    EXPECT_FALSE(seats.BoardTakesInput(state));
    EXPECT_EQ(&seats.ToMove(state), &machine);
    seats.Clear();
    EXPECT_TRUE(seats.BoardTakesInput(state));
}

TEST(DrawByRule, JudgesRepetitionFiftyMovesAndMaterial)
{
    struct Case {
        const char* fen;
        std::initializer_list<const char*> moves;
        std::optional<game::RuleDraw> draw;
    };
    const Case cases[] = {
        // The start position back twice: the third time it stands.
        { "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            { "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8" },
            game::RuleDraw::Repetition },
        // Twice is not yet.
        { "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            { "g1f3", "g8f6", "f3g1", "f6g8" }, std::nullopt },
        // The clock of the set-up counts: its hundredth quiet ply draws.
        { "4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", { "a1a2" }, game::RuleDraw::FiftyMoves },
        // A pawn move resets it.
        { "4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", { "e2e3" }, std::nullopt },
        { "4k3/8/8/8/8/8/8/4KB2 w - - 0 1", {}, game::RuleDraw::InsufficientMaterial },
        { "4k3/8/8/8/8/8/8/4KN2 w - - 0 1", {}, game::RuleDraw::InsufficientMaterial },
        // Bishops on squares of one colour cannot mate; of both colours they can.
        { "2b1k3/8/8/8/8/8/8/4KB2 w - - 0 1", {}, game::RuleDraw::InsufficientMaterial },
        { "3bk3/8/8/8/8/8/8/4KB2 w - - 0 1", {}, std::nullopt },
        { "4k3/8/8/8/8/8/8/4KNN1 w - - 0 1", {}, std::nullopt },
        { "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {}, std::nullopt },
    };
    for (const Case& c : cases) {
        game::ModeRunState state = Analysing(c.fen);
        Play(state, c.moves);
        EXPECT_EQ(game::DrawByRule(*state.game.history), c.draw) << c.fen;
    }
}

} // namespace
