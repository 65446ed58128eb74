#include "rules/apply_move.h"

#include "rules/castling.h"

#include <utility>

namespace rules {

namespace {

// Moves the king and its rook for a castling move.
void PlayCastling(PositionNode& node, SquareCode from, SquareCode to, int side)
{
    PlaceCastlingRook(node, from, to, side);
    SetPiece(node, from, Empty);
    SetPiece(node, to, side * King);
    SetKingSquare(node, side, to);
    ClearCastlingRights(node, side);
}

// Plays the move on the board and rights of a node that already holds the copy.
void PlayOnCopy(PositionNode& node, PackedMove move, int side)
{
    const SquareCode from = move.from;
    const SquareCode to = move.to;
    switch (move.kind) {
    case MoveKind::Castling:
        PlayCastling(node, from, to, side);
        return;
    case MoveKind::EnPassant:
        SetPiece(node, from, Empty);
        SetPiece(node, to, side * Pawn);
        if (IsOnBoard(from) && IsOnBoard(to))
            SetPiece(node, MakeSquare(FileOf(to), RankOf(from)), Empty);
        return;
    case MoveKind::DoubleStep:
        SetPiece(node, from, Empty);
        SetPiece(node, to, side * Pawn);
        node.epSquare = static_cast<SquareCode>((from + to) / 2);
        return;
    case MoveKind::Normal:
        SetPiece(node, from, Empty);
        SetPiece(node, to, move.piece);
        if (KindOf(move.piece) == King) {
            ClearCastlingRights(node, side);
            SetKingSquare(node, side, to);
        }
        ClearCornerRights(node, from, to);
        return;
    case MoveKind::Promotion:
        SetPiece(node, from, Empty);
        SetPiece(node, to, move.piece);
        ClearCornerRights(node, from, to);
        return;
    }
    // Unknown kinds leave the board as copied.
}

} // namespace

// Copies source into target and plays the move on target.
void ApplyPackedMove(const PositionNode& source, PositionNode& target, PackedMove move)
{
    PositionNode node = source;
    const int side = SideOf(node.sideToMove);
    node.epSquare = 0;
    PlayOnCopy(node, move, side);
    if (side == White)
        ++node.moveNumber;
    node.sideToMove = static_cast<std::int8_t>(-side);
    target = node;
}

// The same, and counts the new position.
void ApplyPackedMove(
    const PositionNode& source, PositionNode& target, PackedMove move, PositionCounter& counter)
{
    ApplyPackedMove(source, target, move);
    counter.Tick();
}

// Installs or removes the pump.
void PositionCounter::SetPump(Pump pump, std::uint32_t interval)
{
    m_pump = std::move(pump);
    m_interval = interval == 0 ? 1 : interval;
    m_untilPump = m_interval;
}

} // namespace rules
