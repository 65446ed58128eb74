/*
 * Checks the legal-move list and the perft counter. LegalMoves returns moves in generator order,
 * or -1 for checkmate and -2 for stalemate. IsLegalPackedMove judges castling and en passant by
 * the squares they touch. Perft must match well-known node counts, with the large rows left out of
 * the sanitizer build.
 */
#include "rules/legal_moves.h"
#include "rules/perft.h"
#include "test_squares.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;
using test::S;

// Moves of a list as "e2e4" texts.
std::vector<std::string> Texts(const MoveList& list, int count)
{
    // Files and ranks are read as 0 to 7 offsets from 'a' and '1'; a negative count gives an empty
    // list.
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const PackedMove m = list.moves[i];
        out.push_back(std::string { static_cast<char>('a' + FileOf(m.from)),
            static_cast<char>('1' + RankOf(m.from)), static_cast<char>('a' + FileOf(m.to)),
            static_cast<char>('1' + RankOf(m.to)) });
    }
    return out;
}

// The expected order shows a file-by-file scan, rank 1 before rank 2, with a pawn's single step
// before its double step.
TEST(LegalMoves, InitialPositionInGeneratorOrder)
{
    MoveList list {};
    const int n = LegalMoves(InitialPosition(), list);
    ASSERT_EQ(n, 20);
    const std::vector<std::string> expected
        = { "a2a3", "a2a4", "b1c3", "b1a3", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3",
              "e2e4", "f2f3", "f2f4", "g1h3", "g1f3", "g2g3", "g2g4", "h2h3", "h2h4" };
    EXPECT_EQ(Texts(list, n), expected);
    EXPECT_EQ(list.moves[1].kind, MoveKind::DoubleStep);
    EXPECT_EQ(list.moves[2].piece, Knight);
}

// The king's moves lead even though the rook's file a comes before file e.
TEST(LegalMoves, KingMovesComeFirst)
{
    MoveList list {};
    const int n = LegalMoves(Fen("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), list);
    ASSERT_GT(n, 5);
    EXPECT_EQ(list.moves[0].from, S("e1"));
    EXPECT_EQ(list.moves[n - 1].from, S("a1"));
}

// count is what LegalMoves must return: -1 for mate, -2 for stalemate, otherwise the move count.
// HasLegalMove must be true only when it is positive.
struct NoMoveCase {
    const char* name;
    const char* fen;
    int count;
};

class WithoutMoves : public testing::TestWithParam<NoMoveCase> { };

TEST_P(WithoutMoves, ReportsMateOrStalemate)
{
    MoveList list {};
    EXPECT_EQ(LegalMoves(Fen(GetParam().fen), list), GetParam().count);
    EXPECT_EQ(HasLegalMove(Fen(GetParam().fen)), GetParam().count > 0);
}

// In PinnedKnightOnly the h1 rook pins the knight and the black king covers a2 and b2. In the last
// row, capturing b4 en passant via b3 is the only answer to the check.
const NoMoveCase NoMoveCases[] = {
    { "FoolsMate", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", -1 },
    { "CornerStalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", -2 },
    { "PinnedKnightOnly", "8/8/8/8/8/1k6/8/KN5r w - - 0 1", -2 },
    { "EnPassantIsTheOnlyAnswer", "8/3Q4/7R/k7/1Pp5/P7/8/7K b - b3 0 1", 1 },
};

INSTANTIATE_TEST_SUITE_P(Table, WithoutMoves, testing::ValuesIn(NoMoveCases),
    [](const testing::TestParamInfo<NoMoveCase>& param) { return std::string(param.param.name); });

// A rook on b8 covers b1, which the king never crosses, so long castling stays legal. Rooks
// covering d1, f1 or g1 refuse it. The last check keeps G1 but changes the from square, which is
// refused.
TEST(IsLegalPackedMove, CastlingNeedsSafeFromToAndMiddle)
{
    const PositionNode base = Fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const PackedMove shortCastle { Sq::E1, Sq::G1, King, MoveKind::Castling };
    const PackedMove longCastle { Sq::E1, Sq::C1, King, MoveKind::Castling };
    EXPECT_TRUE(IsLegalPackedMove(base, shortCastle));
    EXPECT_TRUE(IsLegalPackedMove(Fen("1r2k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1"), longCastle));
    EXPECT_FALSE(IsLegalPackedMove(Fen("r2rk2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"), longCastle));
    EXPECT_FALSE(IsLegalPackedMove(Fen("r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1"), shortCastle));
    EXPECT_FALSE(IsLegalPackedMove(Fen("r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1"), shortCastle));
    EXPECT_FALSE(IsLegalPackedMove(base, PackedMove { 0x48, Sq::G1, King, MoveKind::Castling }));
}

// b5xc6 clears both pawns from the fifth rank, exposing the a5 king to the h5 rook; the plain push
// leaves c5 in the way.
TEST(IsLegalPackedMove, EnPassantThatOpensTheRankIsRefused)
{
    const PositionNode node = Fen("8/8/8/KPp4r/8/8/8/7k w - c6 0 2");
    EXPECT_FALSE(
        IsLegalPackedMove(node, PackedMove { S("b5"), S("c6"), Pawn, MoveKind::EnPassant }));
    EXPECT_TRUE(IsLegalPackedMove(node, PackedMove { S("b5"), S("b6"), Pawn, MoveKind::Normal }));
}

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

class PerftCounts : public testing::TestWithParam<PerftCase> { };

TEST_P(PerftCounts, MatchPublishedCounts)
{
    EXPECT_EQ(Perft(Fen(GetParam().fen), GetParam().depth), GetParam().nodes);
}

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
constexpr const char* Position3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* Position4
    = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// This is Position4 with the colours swapped, so depth 4 must give the same 422333.
constexpr const char* Position4Mirrored
    = "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
constexpr const char* Position5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* Position6
    = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

// The sanitizer build leaves the rows above half a million leaves to the plain build.
#ifdef LANX_SLOW_BUILD
constexpr std::uint64_t NodeLimit = 500000;
#else
constexpr std::uint64_t NodeLimit = 100000000;
#endif

const PerftCase AllPerftCases[] = {
    { "StartDepth1", StartFen, 1, 20 },
    { "StartDepth3", StartFen, 3, 8902 },
    { "StartDepth4", StartFen, 4, 197281 },
    { "StartDepth5", StartFen, 5, 4865609 },
    { "KiwipeteDepth1", Kiwipete, 1, 48 },
    { "KiwipeteDepth2", Kiwipete, 2, 2039 },
    { "KiwipeteDepth3", Kiwipete, 3, 97862 },
    { "KiwipeteDepth4", Kiwipete, 4, 4085603 },
    { "Position3Depth3", Position3, 3, 2812 },
    { "Position3Depth4", Position3, 4, 43238 },
    { "Position3Depth5", Position3, 5, 674624 },
    { "Position4Depth3", Position4, 3, 9467 },
    { "Position4Depth4", Position4, 4, 422333 },
    { "Position4MirroredDepth4", Position4Mirrored, 4, 422333 },
    { "Position5Depth3", Position5, 3, 62379 },
    { "Position5Depth4", Position5, 4, 2103487 },
    { "Position6Depth3", Position6, 3, 89890 },
    { "Position6Depth4", Position6, 4, 3894594 },
};

// Keeps rows of at most NodeLimit nodes. In the sanitizer build this drops StartDepth5 (4865609)
// but keeps StartDepth4 (197281).
std::vector<PerftCase> PerftCases()
{
    std::vector<PerftCase> cases;
    for (const PerftCase& c : AllPerftCases) {
        if (c.nodes <= NodeLimit)
            cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Standard, PerftCounts, testing::ValuesIn(PerftCases()),
    [](const testing::TestParamInfo<PerftCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace rules
