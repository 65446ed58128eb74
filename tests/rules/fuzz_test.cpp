// Random records, as a damaged file or a hostile partner could send them, through every public
// rules function. The checks are that nothing reads or writes outside the board (the sanitizer
// build watches that) and that the results stay within their documented ranges.

#include "rules/apply_move.h"
#include "rules/attacks.h"
#include "rules/fen.h"
#include "rules/game_history.h"
#include "rules/legal_moves.h"
#include "rules/legal_targets.h"
#include "rules/make_move.h"
#include "rules/movegen.h"
#include "rules/notation.h"
#include "rules/perft.h"
#include "rules/validation.h"
#include "rules/verdict.h"

#include <random>

#include <gtest/gtest.h>

namespace rules {
namespace {

constexpr int NodesPerKind = 4000;

// Any 88 bytes.
PositionNode RawNode(std::mt19937& rng)
{
    NodeBytes bytes {};
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return FromBytes(bytes);
}

// Mostly sensible codes with some damage, so the deeper paths run too.
PositionNode PlausibleNode(std::mt19937& rng)
{
    PositionNode node = RawNode(rng);
    for (auto& square : node.board)
        square = rng() % 3 == 0 ? static_cast<PieceCode>(static_cast<int>(rng() % 13) - 6) : 0;
    for (std::uint8_t* flag : { &node.castleWhiteShort, &node.castleWhiteLong,
             &node.castleBlackShort, &node.castleBlackLong })
        *flag = static_cast<std::uint8_t>(rng() % 3);
    node.sideToMove = static_cast<std::int8_t>(rng() % 4 == 0 ? rng() : (rng() % 2 ? 1 : -1));
    node.result = rng() % 4 == 0 ? static_cast<std::uint8_t>(rng()) : 0;
    const SquareCode kings[]
        = { static_cast<SquareCode>(rng()), static_cast<SquareCode>(rng() & 0x77) };
    node.whiteKing = kings[rng() % 2];
    node.blackKing = kings[rng() % 2];
    if (IsOnBoard(node.whiteKing))
        node.board[BoardIndex(node.whiteKing)] = King;
    return node;
}

// A byte used as a square code.
SquareCode AnySquare(std::mt19937& rng) { return static_cast<SquareCode>(rng()); }

// A packed move with random bytes.
PackedMove AnyMove(std::mt19937& rng) { return FromWord(static_cast<std::uint32_t>(rng())); }

// Runs the generator, the attack scan and the legality tests.
void ProbeMoves(const PositionNode& node, std::mt19937& rng)
{
    MoveBuffer buffer {};
    for (int index = 0; index < 64; ++index) {
        const int n = GeneratePieceMoves(node, SquareOfIndex(index), buffer);
        ASSERT_LE(n, MoveBufferCapacity);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(IsOnBoard(buffer.to[i]));
        if (n > 0)
            KingTargetAttacked(
                buffer.from[0], buffer.to[0], buffer, static_cast<int>(rng() % 40) - 4, node);
    }
    GeneratePieceMoves(node, AnySquare(rng), buffer);
    AttackersOf(node, AnySquare(rng), static_cast<int>(static_cast<std::int8_t>(rng())), buffer);
    ASSERT_LE(buffer.count, MoveBufferCapacity);
    IsInCheck(node);
    KingTargetAttacked(AnySquare(rng), AnySquare(rng), buffer, static_cast<int>(rng() % 64), node);
    MoveList list {};
    const int count = LegalMoves(node, list);
    ASSERT_GE(count, -2);
    ASSERT_LE(count, MoveListCapacity);
    ASSERT_NE(count, 0);
    ASSERT_EQ(HasLegalMove(node), count > 0);
    IsLegalPackedMove(node, AnyMove(rng));
    const int file = static_cast<int>(rng() % 12) - 2;
    const int rank = static_cast<int>(rng() % 12) - 2;
    for (SquareCode target : MarkLegalTargets(node, file, rank, buffer))
        ASSERT_TRUE(IsOnBoard(target));
}

// Plays moves on the node: the legal ones, random ones, and through a history.
void ProbePlaying(const PositionNode& node, std::mt19937& rng)
{
    PositionNode after {};
    ApplyPackedMove(node, after, AnyMove(rng));
    MoveList list {};
    if (LegalMoves(node, list) > 0) {
        ApplyPackedMove(node, after, list.moves[0]);
        PackedMoveNotation(node, list.moves[0], after);
    }
    PackedMoveNotation(node, AnyMove(rng));
    MakeMove(node, AnySquare(rng), AnySquare(rng), static_cast<int>(rng() % 9));
    GameHistory history(node);
    const MoveOutcome outcome = MakeMove(
        history, AnySquare(rng) & 0x77, AnySquare(rng) & 0x77, static_cast<int>(rng() % 7) + 1);
    ASSERT_EQ(history.Size(), outcome.result == MoveResult::Made ? 2u : 1u);
    ASSERT_LE(Perft(node, 2), 500ull * 500ull);
}

// Runs verdicts, notation, validation and FEN writing.
void ProbeJudging(const PositionNode& node, const PositionNode& other, std::mt19937& rng)
{
    PositionNode copy = node;
    const Verdict verdict = JudgePosition(copy);
    ASSERT_GE(verdict.code, VerdictCode::Check);
    ASSERT_LE(verdict.code, VerdictCode::None);
    std::string text;
    ApplyVerdict(verdict, copy, text);
    CanAnswerCheck(node, AnySquare(rng));
    MayPickUp(node, AnySquare(rng));
    std::string longText;
    std::string compactText;
    int stops = 0;
    DiffNotation(node, &other, longText, compactText, [&stops](const std::string&) { ++stops; });
    DiffNotation(node, &other, longText, compactText, {});
    SquareName(static_cast<int>(rng() % 20) - 5, static_cast<int>(rng() % 20) - 5);
    PieceLetter(static_cast<int>(static_cast<std::int8_t>(rng())));
    const LegalityReport report = LegalityCheck(node);
    ASSERT_GE(report.code, 0);
    ASSERT_LE(report.code, 8);
    PositionErrorText(report.code);
    NodeFromFen(FenFromNode(node));
}

TEST(RandomNodes, NeverLeaveTheBoard)
{
    std::mt19937 rng(20261214);
    for (int i = 0; i < 2 * NodesPerKind; ++i) {
        const PositionNode node = i % 2 == 0 ? RawNode(rng) : PlausibleNode(rng);
        const PositionNode other = i % 3 == 0 ? RawNode(rng) : node;
        ProbeMoves(node, rng);
        ProbePlaying(node, rng);
        ProbeJudging(node, other, rng);
        if (HasFatalFailure())
            FAIL() << "node " << i << ": " << FenFromNode(node);
    }
}

} // namespace
} // namespace rules
