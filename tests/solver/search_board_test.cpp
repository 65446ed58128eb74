/*
 * Cross-checks the fast SearchBoard used by the solver against the rules library. CrossCheck
 * converts a position with BoardFromNode, then compares the legal moves, check detection,
 * HasLegalMove, the generated checks, IsLegalMove for every piece and target, the position
 * MakeMove produces, GivesCheck, MatesAfter, and the key and lock of a board rebuilt from the
 * rules' successor. It returns the rules' moves so callers can walk on from the position. Fixed
 * positions, random games and a table of spoiled records drive it.
 */
#include "rules/apply_move.h"
#include "rules/attacks.h"
#include "rules/legal_moves.h"
#include "solver/search_board.h"
#include "test_squares.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace solver {
namespace {

using rules::test::Fen;

// The two generators may list moves in different orders, so both lists are compared sorted.
std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> words)
{
    std::sort(words.begin(), words.end());
    return words;
}

// Checks the fast board against the rules in one position, then returns its legal moves.
std::vector<rules::PackedMove> CrossCheck(const rules::PositionNode& node)
{
    std::string why;
    const auto board = BoardFromNode(node, &why);
    EXPECT_TRUE(board) << why;
    if (!board)
        return {};
    rules::MoveList list {};
    const int count = rules::LegalMoves(node, list);
    Move fast[MaxMoves];
    // The check info is computed once and shared by generation, HasLegalMove and IsLegalMove, as
    // the search would use it.
    const CheckInfo info = ComputeCheckInfo(*board);
    const int n = GenerateLegalMoves(*board, info, fast);
    EXPECT_EQ(InCheck(*board), rules::IsInCheck(node));
    EXPECT_EQ(HasLegalMove(*board, info), count > 0);

    std::vector<std::uint32_t> expected;
    std::vector<rules::PackedMove> moves;
    // LegalMoves reports no moves as a negative count, and std::max turns that into an empty loop.
    for (int i = 0; i < std::max(count, 0); ++i) {
        expected.push_back(rules::ToWord(list.moves[i]));
        moves.push_back(list.moves[i]);
    }
    std::vector<std::uint32_t> got;
    for (int i = 0; i < n; ++i)
        got.push_back(rules::ToWord(PackedOf(fast[i])));
    EXPECT_EQ(Sorted(got), Sorted(expected)) << rules::FenFromNode(node);

    // The check squares feed both GenerateChecks and GivesCheck.
    const CheckSquares cs = ComputeCheckSquares(*board);
    Move checks[MaxMoves];
    const int checkCount = GenerateChecks(*board, info, cs, checks);
    std::vector<std::uint32_t> gotChecks;
    for (int i = 0; i < checkCount; ++i)
        gotChecks.push_back(rules::ToWord(PackedOf(checks[i])));
    std::vector<std::uint32_t> expectedChecks;
    for (const rules::PackedMove move : moves) {
        rules::PositionNode after {};
        rules::ApplyPackedMove(node, after, move);
        if (rules::IsInCheck(after))
            expectedChecks.push_back(rules::ToWord(move));
    }
    EXPECT_EQ(Sorted(gotChecks), Sorted(expectedChecks)) << rules::FenFromNode(node);
    // A remembered move is legal exactly when it is in the list: every piece of the side to
    // move to every square, a pawn's also as a double step.
    for (int from = 0; from < 64; ++from) {
        const int piece = board->squares[from];
        // Skips empty squares and the opponent's pieces; a positive piece code is White.
        if (piece == 0 || (piece > 0) != (board->side == WhiteIndex))
            continue;
        const bool pawn = piece == rules::Pawn || piece == -rules::Pawn;
        for (const auto kind : { rules::MoveKind::Normal, rules::MoveKind::DoubleStep }) {
            if (kind == rules::MoveKind::DoubleStep && !pawn)
                continue;
            for (int to = 0; to < 64; ++to) {
                // Tries every target for every own piece, including ones that make no sense, so
                // IsLegalMove must reject everything outside the generated list.
                const Move m { static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                    static_cast<std::int8_t>(piece), kind };
                const bool listed = std::find(fast, fast + n, m) != fast + n;
                EXPECT_EQ(IsLegalMove(*board, info, m), listed)
                    << rules::FenFromNode(node) << " " << from << "-" << to;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(IsLegalMove(*board, info, fast[i])) << rules::FenFromNode(node);
    for (const rules::PackedMove move : moves) {
        rules::PositionNode after {};
        rules::ApplyPackedMove(node, after, move);
        SearchBoard fastAfter;
        // MakeMove writes into a separate board, and the result is turned back into a rules record
        // for a byte-by-byte comparison.
        MakeMove(*board, fastAfter, MoveOf(move));
        rules::PositionNode mine = NodeOfBoard(fastAfter);
        // The fast board keeps no links, move numbers or result bytes.
        mine.moveNumber = after.moveNumber;
        mine.next = after.next;
        mine.prev = after.prev;
        mine.result = after.result;
        mine.nextFrom = after.nextFrom;
        mine.nextTo = after.nextTo;
        mine.nextPiece = after.nextPiece;
        mine.unused78 = after.unused78;
        mine.spare86 = after.spare86;
        mine.spare87 = after.spare87;
        EXPECT_EQ(rules::ToBytes(mine), rules::ToBytes(after)) << rules::FenFromNode(node);
        EXPECT_EQ(GivesCheck(*board, cs, MoveOf(move)), rules::IsInCheck(after));
        if (rules::IsInCheck(after)) {
            rules::MoveList replies {};
            // Asked only after checking moves. LegalMoves returning -1 is taken as mate here.
            EXPECT_EQ(MatesAfter(*board, MoveOf(move)), rules::LegalMoves(after, replies) == -1)
                << rules::FenFromNode(node) << " " << rules::ToWord(move);
        }
        // The key and lock that MakeMove updates incrementally must match those of a board built
        // from scratch.
        const auto rebuilt = BoardFromNode(after, nullptr);
        EXPECT_TRUE(rebuilt);
        if (rebuilt) {
            EXPECT_EQ(rebuilt->key, fastAfter.key);
            EXPECT_EQ(rebuilt->lock, fastAfter.lock);
        }
    }
    return moves;
}

class AgreesWithRules : public testing::TestWithParam<const char*> { };

TEST_P(AgreesWithRules, MovesChecksAndHashes) { CrossCheck(Fen(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Positions, AgreesWithRules,
    testing::Values("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", // en passant out of check
        "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1", // en passant would expose the king
        "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
        "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", // long castling through an attacked d1
        "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1",
        "7k/8/6K1/8/8/8/8/RR6 w - - 0 1",
        // Checks that mate, and that fail by a flight, a capture, a block or en passant.
        "6k1/5ppp/8/8/8/8/1B6/3R2K1 w - - 0 1", "r5k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
        "5rk1/5p1p/8/6N1/8/8/1B6/3Q2K1 w - - 0 1", "8/8/8/8/3p4/8/4P3/3k1K1R w - - 0 1",
        "k7/2K5/8/8/8/8/8/1R6 w - - 0 1", "6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1"));

// Random games keep finding positions no table thought of: castling rights lost, pins,
// en-passant chances, promotions.
TEST(AgreesWithRules, AlongRandomGames)
{
    std::mt19937 random(20240611);
    int positions = 0;
    // 60 games alternate between two starting positions for up to 120 plies each. The fixed seed
    // makes the games repeat from run to run.
    for (int game = 0; game < 60; ++game) {
        rules::PositionNode node = game % 2 == 0
            ? rules::InitialPosition()
            : Fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        for (int ply = 0; ply < 120; ++ply) {
            const std::vector<rules::PackedMove> moves = CrossCheck(node);
            ++positions;
            // Stops at the first failure, so one wrong position does not flood the output.
            if (moves.empty() || testing::Test::HasFailure())
                break;
            rules::PositionNode next {};
            rules::ApplyPackedMove(node, next, moves[random() % moves.size()]);
            node = next;
        }
        if (testing::Test::HasFailure())
            break;
    }
    // More than 3000 positions must have been checked, so short games alone cannot pass the test.
    EXPECT_GT(positions, 3000);
}

// spoil corrupts a valid record that Fen built, in one way per case.
struct RefusedCase {
    const char* name;
    const char* fen;
    void (*spoil)(rules::PositionNode&);
};

class RefusedRecord : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedRecord, SaysWhy)
{
    rules::PositionNode node = Fen(GetParam().fen);
    // BoardFromNode must refuse the spoiled record and give a reason.
    GetParam().spoil(node);
    std::string why;
    EXPECT_FALSE(BoardFromNode(node, &why));
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(Records, RefusedRecord,
    testing::Values(RefusedCase { "UnknownPiece", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
                        [](rules::PositionNode& n) { n.board[20] = 9; } },
        RefusedCase { "SecondKing", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
            [](rules::PositionNode& n) { n.board[0] = rules::King; } },
        RefusedCase { "KingSquareWrong", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
            [](rules::PositionNode& n) { n.whiteKing = 0x33; } },
        RefusedCase { "PawnOnLastRank", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
            [](rules::PositionNode& n) { n.board[7] = rules::Pawn; } },
        RefusedCase { "CastlingWithoutRook", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
            [](rules::PositionNode& n) { n.castleWhiteShort = 1; } },
        RefusedCase { "EnPassantWithoutPawn", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
            [](rules::PositionNode& n) { n.epSquare = 0x45; } },
        RefusedCase { "OpponentInCheck", "4k3/8/8/8/8/8/8/4K2R w - - 0 1",
            [](rules::PositionNode& n) {
                // Moves the rook off h1 onto the e-file, so the side not to move is in check.
                n.board[rules::BoardIndex(7, 0)] = 0;
                n.board[rules::BoardIndex(4, 3)] = rules::Rook;
            } }),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

} // namespace
} // namespace solver
