/*
 * Checks AttackersOf, IsInCheck and KingTargetAttacked. AttackersOf fills a MoveBuffer with every
 * piece of one side that attacks a square. KingTargetAttacked judges a king move already generated
 * by GeneratePieceMoves. Positions come from FEN through test::Fen. Attackers are rendered as a
 * square name and a signed piece code, so whole lists are compared in the order the scan finds
 * them.
 */
#include "rules/attacks.h"
#include "rules/movegen.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

// Attackers as "e5:-5" (square and code) in scan order.
std::vector<std::string> Attackers(const PositionNode& node, const char* square, int side)
{
    MoveBuffer buffer {};
    const int n = AttackersOf(node, S(square), side, buffer);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        // Each entry must name the queried square as its target and have kind 0. Its from-square
        // is turned into a name with FileOf and RankOf.
        EXPECT_EQ(buffer.to[i], S(square));
        EXPECT_EQ(buffer.kind[i], 0);
        out.push_back(std::string { static_cast<char>('a' + FileOf(buffer.from[i])),
                          static_cast<char>('1' + RankOf(buffer.from[i])) }
            + ":" + std::to_string(buffer.piece[i]));
    }
    return out;
}

struct AttackCase {
    const char* name;
    const char* fen;
    const char* square;
    int side;
    std::vector<std::string> attackers;
};

class AttackersTable : public testing::TestWithParam<AttackCase> { };

TEST_P(AttackersTable, ListsAttackersInScanOrder)
{
    const AttackCase& c = GetParam();
    EXPECT_EQ(Attackers(Fen(c.fen), c.square, c.side), c.attackers);
}

// The codes in LinesDiagonalsKnightsNeighbours show the order: rook 1 along a rank, queen 3 along
// a file, bishop 2 on a diagonal, then knight 4, king 6 and pawn 5. Black pawns attack only toward
// rank 1. A piece standing on the queried square neither blocks nor hides the rook on e8.
const AttackCase AttackCases[] = {
    { "PawnBlocksTheRook", "k7/8/8/8/P7/8/8/R3K3 w - - 0 1", "a8", White, {} },
    { "BlackPawnAttacksDownwardLeft", "4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d4", Black, { "e5:-5" } },
    { "BlackPawnDoesNotAttackAhead", "4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e4", Black, {} },
    { "BlackPawnDoesNotAttackBackwards", "4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d6", Black, {} },
    { "WhitePawnsAttackUpward", "4k3/8/8/8/8/8/3P1P2/4K3 w - - 0 1", "e3", White,
        { "f2:5", "d2:5" } },
    { "QueenBeforeKnight", "4k3/8/8/4q3/8/5n2/8/4K3 w - - 0 1", "e1", Black, { "e5:-3", "f3:-4" } },
    { "LinesDiagonalsKnightsNeighbours", "3Q4/B7/8/4K3/7R/2P5/4N3/k7 w - - 0 1", "d4", White,
        { "h4:1", "d8:3", "a7:2", "e2:4", "e5:6", "c3:5" } },
    { "ContentOfTheSquareIsIgnored", "4r1k1/8/8/8/4p3/8/8/4K3 w - - 0 1", "e4", Black,
        { "e8:-1" } },
};

INSTANTIATE_TEST_SUITE_P(Table, AttackersTable, testing::ValuesIn(AttackCases),
    [](const testing::TestParamInfo<AttackCase>& param) { return std::string(param.param.name); });

TEST(IsInCheck, FollowsTheStoredKingSquareOfTheSideToMove)
{
    EXPECT_FALSE(IsInCheck(InitialPosition()));
    const PositionNode check = Fen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    EXPECT_TRUE(IsInCheck(check));
    PositionNode moved = check;
    // The check test reads whiteKing or blackKing rather than scanning the board. Moving the
    // stored square to a5 ends the check, even though the king still stands on e1.
    moved.whiteKing = S("a5");
    EXPECT_FALSE(IsInCheck(moved));
    moved.whiteKing = 0x48; // off the board: no king, no check
    EXPECT_FALSE(IsInCheck(moved));
}

struct KingTargetCase {
    const char* name;
    const char* fen;
    const char* to;
    bool attacked;
};

class KingTargets : public testing::TestWithParam<KingTargetCase> { };

TEST_P(KingTargets, SeesLinesThroughTheOldKingSquare)
{
    const KingTargetCase& c = GetParam();
    const PositionNode node = Fen(c.fen);
    const SquareCode from = KingSquare(node, SideOf(node.sideToMove));
    MoveBuffer moves {};
    const int n = GeneratePieceMoves(node, from, moves);
    // The king move to the wanted square is looked up in GeneratePieceMoves' output; when several
    // moves share the target, the last one wins.
    int index = -1;
    for (int i = 0; i < n; ++i) {
        if (moves.to[i] == S(c.to))
            index = i;
    }
    ASSERT_GE(index, 0);
    EXPECT_EQ(KingTargetAttacked(from, S(c.to), moves, index, node), c.attacked);
}

// Moving back along the rook's line to e3 counts as attacked, because the old king square no
// longer blocks the line. For castling only the destination is judged, so a rook on f8 covering
// the crossed square f1 leaves g1 unattacked.
const KingTargetCase KingTargetCases[] = {
    { "StepAlongTheCheckingFile", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e2", true },
    { "StepOffTheCheckingFile", "4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "d1", false },
    { "StepBackAlongTheCheckingLine", "7k/8/8/8/8/8/4K3/4r3 w - - 0 1", "e3", true },
    { "CastlingOntoAnAttackedSquare", "k5r1/8/8/8/8/8/8/4K2R w K - 0 1", "g1", true },
    { "CastlingIgnoresThePassage", "k4r2/8/8/8/8/8/8/4K2R w K - 0 1", "g1", false },
};

INSTANTIATE_TEST_SUITE_P(Table, KingTargets, testing::ValuesIn(KingTargetCases),
    [](const testing::TestParamInfo<KingTargetCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace rules
