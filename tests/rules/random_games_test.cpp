// Random games played through LegalMoves, whose counts the perft tests pin down: the player's
// gate (MakeMove), the solver's move (ApplyPackedMove) and the board's target markers
// (MarkLegalTargets) must agree with it move for move.

#include "rules/apply_move.h"
#include "rules/legal_moves.h"
#include "rules/legal_targets.h"
#include "rules/make_move.h"
#include "rules/movegen.h"
#include "test_squares.h"

#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace rules {
namespace {

constexpr int Games = 60;
constexpr int MaxPlies = 120;

// Tells whether two positions agree in everything a move changes.
bool SamePosition(const PositionNode& a, const PositionNode& b)
{
    return std::equal(std::begin(a.board), std::end(a.board), std::begin(b.board))
        && a.castleWhiteShort == b.castleWhiteShort && a.castleWhiteLong == b.castleWhiteLong
        && a.castleBlackShort == b.castleBlackShort && a.castleBlackLong == b.castleBlackLong
        && a.epSquare == b.epSquare && a.whiteKing == b.whiteKing && a.blackKing == b.blackKing
        && a.sideToMove == b.sideToMove && a.moveNumber == b.moveNumber;
}

// Checks every legal move of the node against MakeMove and ApplyPackedMove.
void CheckMoves(const PositionNode& node, const MoveList& list, int count)
{
    for (int i = 0; i < count; ++i) {
        const PackedMove move = list.moves[i];
        const MoveOutcome made = MakeMove(node, move.from, move.to, KindOf(move.piece));
        ASSERT_EQ(made.result, MoveResult::Made) << FenFromNode(node);
        PositionNode applied;
        ApplyPackedMove(node, applied, move);
        ASSERT_TRUE(SamePosition(made.node, applied)) << FenFromNode(node);
    }
}

// Checks the target markers of every own piece against the legal moves.
void CheckTargets(const PositionNode& node, const MoveList& list, int count)
{
    const int side = SideOf(node.sideToMove);
    for (int index = 0; index < 64; ++index) {
        if (side * node.board[index] <= 0)
            continue;
        const SquareCode from = SquareOfIndex(index);
        std::set<SquareCode> expected;
        for (int i = 0; i < count; ++i) {
            if (list.moves[i].from == from)
                expected.insert(list.moves[i].to);
        }
        MoveBuffer buffer {};
        const auto marked = MarkLegalTargets(node, FileOf(from), RankOf(from), buffer);
        ASSERT_EQ(std::set<SquareCode>(marked.begin(), marked.end()), expected)
            << FenFromNode(node);
    }
}

// Checks that every generated move that LegalMoves leaves out is refused by MakeMove.
void CheckRefusals(const PositionNode& node, const MoveList& list, int count)
{
    const int side = SideOf(node.sideToMove);
    MoveBuffer buffer {};
    for (int index = 0; index < 64; ++index) {
        if (side * node.board[index] <= 0)
            continue;
        const int n = GeneratePieceMoves(node, SquareOfIndex(index), buffer);
        for (int i = 0; i < n; ++i) {
            const PackedMove move = EntryAt(buffer, i);
            if (std::find(list.moves, list.moves + std::max(count, 0), move)
                != list.moves + std::max(count, 0))
                continue;
            const MoveOutcome made = MakeMove(node, move.from, move.to, KindOf(move.piece));
            ASSERT_NE(made.result, MoveResult::Made) << FenFromNode(node);
        }
    }
}

TEST(RandomGames, PlayerSolverAndMarkersAgreeWithLegalMoves)
{
    std::mt19937 rng(4052);
    const PositionNode starts[] = { InitialPosition(),
        test::Fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
        test::Fen("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1") };
    for (int game = 0; game < Games; ++game) {
        PositionNode node = starts[game % 3];
        for (int ply = 0; ply < MaxPlies; ++ply) {
            MoveList list {};
            const int count = LegalMoves(node, list);
            CheckMoves(node, list, count);
            CheckTargets(node, list, count);
            CheckRefusals(node, list, count);
            if (HasFatalFailure() || count <= 0)
                break;
            ApplyPackedMove(node, node, list.moves[rng() % static_cast<unsigned>(count)]);
        }
    }
}

} // namespace
} // namespace rules
