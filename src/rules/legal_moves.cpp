#include "rules/legal_moves.h"

#include "rules/attacks.h"
#include "rules/move_buffer.h"
#include "rules/movegen.h"

namespace rules {

namespace {

// Visits every legal move in LegalMoves order; stops when the visitor returns true.
template <typename Visit> void ForEachLegalMove(const PositionNode& node, Visit visit)
{
    const int side = SideOf(node.sideToMove);
    MoveBuffer buffer;
    auto visitPiece = [&](SquareCode square) {
        const int n = GeneratePieceMoves(node, square, buffer);
        for (int i = 0; i < n; ++i) {
            const PackedMove move = EntryAt(buffer, i);
            if (IsLegalPackedMove(node, move) && visit(move))
                return true;
        }
        return false;
    };
    const SquareCode king = KingSquare(node, side);
    if (IsOnBoard(king) && node.board[BoardIndex(king)] == side * King && visitPiece(king))
        return;
    for (int index = 0; index < 64; ++index) {
        const int own = side * node.board[index];
        if (own > 0 && own < King && visitPiece(SquareOfIndex(index)))
            return;
    }
}

// The count LegalMoves reports for a side without legal moves.
int NoMoveCode(const PositionNode& node)
{
    return IsInCheck(node) ? NoMovesMated : NoMovesStalemated;
}

} // namespace

// Writes the legal moves of the side to move into the list.
int LegalMoves(const PositionNode& node, MoveList& list)
{
    int count = 0;
    ForEachLegalMove(node, [&](PackedMove move) {
        list.moves[count++] = move;
        return count == MoveListCapacity;
    });
    return count > 0 ? count : NoMoveCode(node);
}

// Tells whether a pseudo-legal move leaves the mover's king safe.
bool IsLegalPackedMove(const PositionNode& node, PackedMove move)
{
    const SquareCode from = move.from;
    const SquareCode to = move.to;
    if (!IsOnBoard(from) || !IsOnBoard(to))
        return false;
    const int side = SideOf(node.sideToMove);
    if (side * move.piece == King && move.kind == MoveKind::Castling) {
        const SquareCode middle = static_cast<SquareCode>((from + to) / 2);
        return !IsAttacked(node, from, -side) && !IsAttacked(node, to, -side)
            && !IsAttacked(node, middle, -side);
    }
    PositionNode copy = node;
    copy.board[BoardIndex(from)] = 0;
    copy.board[BoardIndex(to)] = move.piece;
    if (side * move.piece == King)
        return !IsAttacked(copy, to, -side);
    if (move.kind == MoveKind::EnPassant)
        copy.board[BoardIndex(FileOf(to), RankOf(from))] = 0;
    return !IsAttacked(copy, KingSquare(copy, side), -side);
}

// Tells whether the side to move has at least one legal move.
bool HasLegalMove(const PositionNode& node)
{
    bool found = false;
    ForEachLegalMove(node, [&found](PackedMove) { return found = true; });
    return found;
}

} // namespace rules
