#include "rules/verdict.h"

#include "rules/attacks.h"
#include "rules/legal_moves.h"
#include "rules/move_buffer.h"
#include "rules/movegen.h"
#include "rules/notation.h"

namespace rules {

namespace {

// Tells whether a buffer lists a piece standing on `square`.
bool Lists(const MoveBuffer& buffer, SquareCode square)
{
    for (int i = 0; i < buffer.count; ++i) {
        if (buffer.from[i] == square)
            return true;
    }
    return false;
}

// Tells whether the own king on `picked` has a safe non-castling step.
bool KingCanStepAway(const PositionNode& node, SquareCode picked)
{
    MoveBuffer moves;
    const int n = GeneratePieceMoves(node, picked, moves);
    for (int i = 0; i < n; ++i) {
        if (moves.kind[i] != static_cast<std::uint8_t>(MoveKind::Castling)
            && !KingTargetAttacked(picked, moves.to[i], moves, i, node))
            return true;
    }
    return false;
}

// Tells whether the pawn on `picked` captures the checking pawn `checker` en passant.
bool CapturesCheckerEnPassant(
    const PositionNode& node, SquareCode picked, SquareCode checker, int side)
{
    const SquareCode ep = node.epSquare;
    if (ep == 0 || !IsOnBoard(ep))
        return false;
    const int fileStep = FileOf(picked) - FileOf(ep);
    const int rankStep = RankOf(picked) - RankOf(ep);
    return checker == MakeSquare(FileOf(ep), RankOf(ep) - side)
        && PieceAt(node, picked) == side * Pawn && (fileStep == 1 || fileStep == -1)
        && (rankStep == 1 || rankStep == -1);
}

// Tells whether the piece on `picked` (not king, not pawn) reaches `square`, or an own pawn
// on `picked` steps onto it.
bool BlocksSquare(const PositionNode& node, SquareCode picked, SquareCode square, int side)
{
    MoveBuffer attackers;
    AttackersOf(node, square, side, attackers);
    for (int i = 0; i < attackers.count; ++i) {
        const int kind = KindOf(attackers.piece[i]);
        if (attackers.from[i] == picked && kind != King && kind != Pawn)
            return true;
    }
    if (PieceAt(node, picked) != side * Pawn || FileOf(picked) != FileOf(square))
        return false;
    const int behind = RankOf(square) - side;
    if (RankOf(picked) == behind)
        return true;
    const int doubleRank = side == White ? 3 : 4;
    return RankOf(square) == doubleRank && RankOf(picked) == behind - side
        && PieceAt(node, MakeSquare(FileOf(square), behind)) == 0;
}

// Tells whether the piece on `picked` can block the line from `checker` to `king`.
bool BlocksLine(
    const PositionNode& node, SquareCode picked, SquareCode checker, SquareCode king, int side)
{
    const int df = FileOf(king) - FileOf(checker);
    const int dr = RankOf(king) - RankOf(checker);
    if (df != 0 && dr != 0 && df != dr && df != -dr)
        return false;
    const int stepFile = (df > 0) - (df < 0);
    const int stepRank = (dr > 0) - (dr < 0);
    int f = FileOf(checker) + stepFile;
    int r = RankOf(checker) + stepRank;
    for (; IsOnBoard(f, r) && MakeSquare(f, r) != king; f += stepFile, r += stepRank) {
        if (BlocksSquare(node, picked, MakeSquare(f, r), side))
            return true;
    }
    return false;
}

} // namespace

// Judges check, mate and stalemate for the side to move.
Verdict JudgePosition(const PositionNode& node)
{
    const bool white = SideOf(node.sideToMove) == White;
    const bool inCheck = IsInCheck(node);
    const bool canMove = HasLegalMove(node);
    Verdict verdict;
    verdict.resultCode = node.result;
    if (inCheck && canMove) {
        verdict = { VerdictCode::Check, true, "", SoundCheck, node.result };
    } else if (inCheck) {
        verdict = { VerdictCode::Mate, true, MateText, SoundGameEnd,
            white ? ResultCode::WhiteMated : ResultCode::BlackMated };
    } else if (!canMove) {
        verdict = { VerdictCode::Stalemate, false, StalemateText, SoundGameEnd,
            white ? ResultCode::StalemateWhiteToMove : ResultCode::StalemateBlackToMove };
    }
    return verdict;
}

// Records a verdict in the node and the move text.
void ApplyVerdict(const Verdict& verdict, PositionNode& node, std::string& moveText)
{
    node.result = verdict.resultCode;
    if (verdict.checkSign)
        moveText += '+';
    PadMoveText(moveText);
}

// Tells whether the piece on `picked` could take part in answering the check.
bool CanAnswerCheck(const PositionNode& node, SquareCode picked)
{
    if (!IsOnBoard(picked))
        return false;
    const int side = SideOf(node.sideToMove);
    const SquareCode king = KingSquare(node, side);
    MoveBuffer checkers;
    if (AttackersOf(node, king, -side, checkers) == 0)
        return true;
    if (PieceAt(node, picked) == side * King)
        return KingCanStepAway(node, picked);
    if (checkers.count >= 2)
        return false;
    const SquareCode checker = checkers.from[0];
    const int checkerKind = KindOf(checkers.piece[0]);
    MoveBuffer defenders;
    if (AttackersOf(node, checker, side, defenders) > 0) {
        if (checkerKind == Pawn && CapturesCheckerEnPassant(node, picked, checker, side))
            return true;
        if (Lists(defenders, picked))
            return true;
    }
    const bool lineChecker = checkerKind == Rook || checkerKind == Bishop || checkerKind == Queen;
    return lineChecker && BlocksLine(node, picked, checker, king, side);
}

// Tells whether the user may pick up the piece on `picked`.
bool MayPickUp(const PositionNode& node, SquareCode picked)
{
    return !IsInCheck(node) || CanAnswerCheck(node, picked);
}

} // namespace rules
