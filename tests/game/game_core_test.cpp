// The game core's writer as the windows use it: the flip rule, the editor's palette and
// answers, and the settled continuation.

#include "game/captured_pieces.h"
#include "game/game_core.h"
#include "game/network_game.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The core is built on state, which is declared first so that it exists by then. Tests reset state
// with state = {}, and the core sees the new values.
class StateWriter : public testing::Test {
protected:
    game::ModeRunState state;
    game::GameCore core { state };
};

// Each rule that applies turns the board once from a fresh state. With no flip WhiteAtBottom ends
// true, so no flip or two flips leave it true and a single flip leaves it false.
TEST_F(StateWriter, TheBoardFlipsForPlayOnlyWhenAMoveCouldBeMadeAndAlwaysInDemo)
{
    struct Case {
        bool lifted;
        bool mayMove;
        bool demo;
        bool flipsForPlay;
        bool flipsInDemo;
    };
    const Case cases[] = {
        { false, true, false, true, false },
        { true, true, false, false, false },
        { false, false, false, false, false },
        { false, false, true, false, true },
        // Both rules apply: the two flips cancel out, as the two redraws show.
        { false, true, true, true, true },
    };
    for (const Case& c : cases) {
        state = {};
        state.input.PieceLifted = c.lifted;
        state.input.MayMove = c.mayMove;
        state.demo.On = c.demo;
        EXPECT_EQ(core.FlipForPlay(), c.flipsForPlay);
        EXPECT_EQ(core.FlipInDemo(), c.flipsInDemo);
        EXPECT_EQ(core.State().board.WhiteAtBottom, c.flipsForPlay == c.flipsInDemo);
    }
}

TEST_F(StateWriter, APalettePieceGoesOnTheSquareAndEmptiesTheHand)
{
    // A history must exist before a palette piece can be placed on its board.
    state.game.history.emplace(rules::EmptyAnalyserPosition());
    core.LiftFromPalette(std::nullopt);
    EXPECT_FALSE(state.input.PieceLifted) << "a press beside the palette lifts nothing";
    core.LiftFromPalette(rules::Queen);
    ASSERT_TRUE(state.input.PieceLifted);
    // Placing the piece puts the queen on the square, marks the position as edited and empties the
    // hand.
    core.PlaceInHand(3, 3);
    EXPECT_EQ(state.game.history->Current().board[rules::BoardIndex(3, 3)], rules::Queen);
    EXPECT_TRUE(state.editor.PositionEdited);
    EXPECT_FALSE(state.input.PieceLifted);
}

TEST_F(StateWriter, TheSetUpAnswersAreTakenInOneStep)
{
    state.game.history.emplace(*rules::NodeFromFen(Start).node);
    game::SetUpAnswers answers;
    answers.position = state.game.history->Current();
    answers.position.sideToMove = rules::Black;
    answers.position.moveNumber = 1;
    answers.problemMoveCount = 2;
    answers.description = "Matt 2 lépésben";
    // Setting the first byte makes this header differ from the default, so the equality check
    // below has something to show.
    answers.header.commentLines[0][0] = 'K';
    // TakeSetUp copies the position, the puzzle move count, the description and the header into
    // state in one call.
    core.TakeSetUp(answers);
    EXPECT_EQ(state.game.history->Current().sideToMove, rules::Black);
    EXPECT_EQ(state.game.history->Current().moveNumber, 1);
    EXPECT_EQ(state.puzzle.ProblemMoveCount, 2);
    EXPECT_EQ(state.puzzle.description, "Matt 2 lépésben");
    EXPECT_EQ(state.game.gameHeader, answers.header);
}

// With the board turned so that White is not at the bottom, the server takes Black and the client
// White. The pending capture becomes TableReplaced whether or not play goes on.
TEST_F(StateWriter, ASettledContinuationSaysWhetherItGoesOnAndTakesTheColoursOfTheBoard)
{
    for (const bool continuable : { true, false }) {
        state = {};
        state.board.WhiteAtBottom = false;
        game::NetworkGame(state).SettleContinuation(continuable);
        EXPECT_EQ(state.net.continuation,
            continuable ? game::ContinuationState::Continued
                        : game::ContinuationState::NotContinuable);
        EXPECT_EQ(state.net.serverColour, game::Colour::Black);
        EXPECT_EQ(state.net.clientColour, game::Colour::White);
        EXPECT_EQ(state.game.PendingCapture, game::TableReplaced);
    }
}

} // namespace
