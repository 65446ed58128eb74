#include "rules/legal_targets.h"

#include "rules/attacks.h"
#include "rules/movegen.h"

#include <algorithm>

namespace rules {

namespace {

// Tells whether a castling entry passes over an attacked square (f- or d-file).
bool CastlingPathAttacked(const PositionNode& node, SquareCode to, int side)
{
    const int passedFile = FileOf(to) == 6 ? 5 : 3;
    return IsAttacked(node, MakeSquare(passedFile, RankOf(to)), -side);
}

// Invalidates the king's entries that are not legal.
void FilterKingMoves(const PositionNode& node, MoveBuffer& buffer)
{
    const int side = SideOf(node.sideToMove);
    const bool inCheck = IsInCheck(node);
    for (int i = 0; i < buffer.count; ++i) {
        const bool castling = buffer.kind[i] == static_cast<std::uint8_t>(MoveKind::Castling);
        if ((castling && inCheck)
            || KingTargetAttacked(buffer.from[i], buffer.to[i], buffer, i, node)
            || (castling && CastlingPathAttacked(node, buffer.to[i], side)))
            buffer.piece[i] = 0;
    }
}

// Invalidates the entries of any other piece that would leave the own king in check.
void FilterPieceMoves(const PositionNode& node, SquareCode from, MoveBuffer& buffer)
{
    PositionNode copy = node;
    copy.board[BoardIndex(from)] = 0;
    for (int i = 0; i < buffer.count; ++i) {
        const int target = BoardIndex(buffer.to[i]);
        const PieceCode kept = copy.board[target];
        const int passedPawn = BoardIndex(FileOf(buffer.to[i]), RankOf(from));
        const bool enPassant = buffer.kind[i] == static_cast<std::uint8_t>(MoveKind::EnPassant);
        const PieceCode keptPassed = copy.board[passedPawn];
        if (enPassant)
            copy.board[passedPawn] = 0;
        copy.board[target] = buffer.piece[i];
        if (IsInCheck(copy))
            buffer.piece[i] = 0;
        if (enPassant)
            copy.board[passedPawn] = keptPassed;
        copy.board[target] = kept;
    }
}

} // namespace

// Marks the legal targets of the piece on (file, rank).
std::vector<SquareCode> MarkLegalTargets(
    const PositionNode& node, int file, int rank, MoveBuffer& buffer)
{
    buffer.count = 0;
    if (!IsOnBoard(file, rank))
        return {};
    const SquareCode from = MakeSquare(file, rank);
    if (GeneratePieceMoves(node, from, buffer) == 0)
        return {};
    if (KindOf(node.board[BoardIndex(from)]) == King)
        FilterKingMoves(node, buffer);
    else
        FilterPieceMoves(node, from, buffer);
    std::vector<SquareCode> targets;
    for (int i = 0; i < buffer.count; ++i) {
        if (buffer.piece[i] != 0
            && std::find(targets.begin(), targets.end(), buffer.to[i]) == targets.end())
            targets.push_back(buffer.to[i]);
    }
    return targets;
}

} // namespace rules
