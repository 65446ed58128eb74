#include "rules/apply_move.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "solver/genre_play.h"
#include "solver/search_board.h"
#include "solver/solve_mate.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace solver;

rules::PositionNode FromFen(const std::string& fen)
{
    const rules::FenResult parsed = rules::NodeFromFen(fen);
    EXPECT_TRUE(parsed.node.has_value()) << fen;
    return parsed.node.value_or(rules::PositionNode {});
}

// The legal move from-to ("a5a4") of `node`.
rules::PackedMove Legal(const rules::PositionNode& node, const std::string& text)
{
    rules::MoveList list {};
    const int count = std::max(rules::LegalMoves(node, list), 0);
    for (int i = 0; i < count; ++i)
        if (FromToText(list.moves[i]) == text)
            return list.moves[i];
    ADD_FAILURE() << text;
    return {};
}

rules::PositionNode After(const rules::PositionNode& node, const std::string& move)
{
    rules::PositionNode next {};
    rules::ApplyPackedMove(node, next, Legal(node, move));
    return next;
}

TEST(GenreDefence, AvoidsMatingWhileItCanAndMatesWhenItMust)
{
    // s#1: after the key Ra5-a4 Black has only the mate; after Ra5-b5 its king escapes.
    const rules::PositionNode start = FromFen("8/8/8/R7/8/6pk/7p/7K w - - 0 1");
    GenreSolver self(Genre::Self, 16);
    EXPECT_EQ(FromToText(*GenreDefence(self, After(start, "a5a4"), 1)), "g3g2");
    const std::string escape = FromToText(*GenreDefence(self, After(start, "a5b5"), 1));
    EXPECT_TRUE(escape == "h3g4" || escape == "h3h4") << escape;
    // In the reflex-mate Black must mate whenever it can, even after a wrong first move.
    GenreSolver reflex(Genre::Reflex, 16);
    EXPECT_EQ(FromToText(*GenreDefence(reflex, After(start, "a5b5"), 1)), "g3g2");
}

TEST(GenreDefence, RefutesAWrongFirstMoveOfALongerSelfMate)
{
    // s#4 whose only key is Hb8-a6: after it every defence loses, after any other first move
    // the defence found escapes the mate in time.
    const rules::PositionNode start = FromFen("1N6/4P3/8/7R/n7/kp6/p7/K7 w - - 0 1");
    GenreSolver solver(Genre::Self);
    rules::MoveList list {};
    const int count = std::max(rules::LegalMoves(start, list), 0);
    int refuted = 0;
    for (int i = 0; i < count; ++i) {
        rules::PositionNode tried {};
        rules::ApplyPackedMove(start, tried, list.moves[i]);
        const std::optional<rules::PackedMove> defence = GenreDefence(solver, tried, 4);
        if (!defence)
            continue; // Black is mated or stalemated: no defence to play
        rules::PositionNode defended {};
        rules::ApplyPackedMove(tried, defended, *defence);
        const std::optional<SearchBoard> board = BoardFromNode(defended, nullptr);
        ASSERT_TRUE(board);
        const bool forced = solver.AttackerWithin(*board, 3);
        EXPECT_EQ(forced, FromToText(list.moves[i]) == "b8a6") << FromToText(list.moves[i]);
        refuted += !forced;
    }
    EXPECT_GT(refuted, 10);
}

TEST(HelpLineText, CountsMovePairsFromTheSideThatBegins)
{
    const rules::PositionNode start = FromFen("7k/8/6K1/8/8/8/8/R7 b - - 0 1");
    const rules::PositionNode afterKing = After(start, "h8g8");
    EXPECT_EQ(HelpLineText(start, { Legal(start, "h8g8"), Legal(afterKing, "a1a8") }),
        "1.Kh8-g8 Ba1-a8 #");
    const rules::PositionNode twoMoves = FromFen("7k/8/6K1/8/8/8/8/R7 b - - 0 1");
    const rules::PositionNode a = After(twoMoves, "h8g8");
    const rules::PositionNode b = After(a, "a1b1");
    const rules::PositionNode c = After(b, "g8h8");
    EXPECT_EQ(
        HelpLineText(twoMoves,
            { Legal(twoMoves, "h8g8"), Legal(a, "a1b1"), Legal(b, "g8h8"), Legal(c, "b1b8") }),
        "1.Kh8-g8 Ba1-b1 2.Kg8-h8 Bb1-b8 #");
}

} // namespace
