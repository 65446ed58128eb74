/*
 * Turns a requested move into a new position. MatchMove searches the piece's generated moves for a
 * matching entry or picks a refusal code. BuildNode then applies that entry to a copy of the
 * current node: board, rights, en-passant square and king square. MakeMove rejects the result when
 * the mover's king is attacked. The history form links the new node only after all of this
 * succeeds. The entry index is only meaningful for the buffer contents of the last FindEntry call,
 * because each call regenerates the buffer from scratch.
 */
#include "rules/make_move.h"

#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/move_buffer.h"
#include "rules/movegen.h"
#include "rules/notation.h"

namespace rules {

namespace {

// Index of the generated entry from `from` to `to` with `piece`, or -1.
int FindEntry(
    const PositionNode& node, SquareCode from, SquareCode to, int piece, MoveBuffer& buffer)
{
    // The generator clears the buffer first, so the returned index refers only to this call's
    // entries.
    const int n = GeneratePieceMoves(node, from, buffer);
    for (int i = 0; i < n; ++i) {
        if (buffer.from[i] == from && buffer.to[i] == to && buffer.piece[i] == piece)
            return i;
    }
    return -1;
}

// Refusal code of a castling entry whose squares are attacked, or Made.
MoveResult CastlingRefusal(const PositionNode& node, SquareCode from, SquareCode to, int side)
{
    if (IsAttacked(node, from, -side))
        return MoveResult::CastlingInCheck;
    if (IsAttacked(node, to, -side))
        return MoveResult::CastlingTargetAttacked;
    // The square halfway between from and to is the one the king crosses; the checks run in order
    // from, to, middle, so the code names the first square found attacked.
    if (IsAttacked(node, static_cast<SquareCode>((from + to) / 2), -side))
        return MoveResult::CastlingPassageAttacked;
    return MoveResult::Made;
}

// Finds the entry the move matches, or the refusal code.
MoveResult MatchMove(const PositionNode& node, SquareCode from, SquareCode to, int kind,
    MoveBuffer& buffer, int& entry)
{
    const int side = SideOf(node.sideToMove);
    entry = -1;
    if (kind == King) {
        // Testing the square first makes a missing king give KingRefused without generating
        // anything.
        if (PieceAt(node, from) != side * King)
            return MoveResult::KingRefused;
        entry = FindEntry(node, from, to, side * King, buffer);
        if (entry < 0)
            return MoveResult::KingRefused;
        // A castling entry exists only when the rights and empty squares allow it; attacks on its
        // squares are judged here instead.
        if (buffer.kind[entry] == static_cast<std::uint8_t>(MoveKind::Castling))
            return CastlingRefusal(node, from, to, side);
        return MoveResult::Made;
    }
    // If this search fails, the move counts as a pawn move only when a pawn of the mover stands on
    // from; otherwise it is PieceRefused, keeping the two refusal codes apart.
    if (kind >= Rook && kind <= Knight)
        entry = FindEntry(node, from, to, side * kind, buffer);
    if (entry >= 0)
        return MoveResult::Made;
    if (PieceAt(node, from) != side * Pawn)
        return MoveResult::PieceRefused;
    entry = FindEntry(node, from, to, side * kind, buffer);
    return entry >= 0 ? MoveResult::Made : MoveResult::PawnRefused;
}

// Builds the new position for a matched entry; returns the capture marker.
int BuildNode(PositionNode& next, SquareCode from, SquareCode to, int kind, MoveKind entryKind)
{
    const int side = SideOf(next.sideToMove);
    if (side == White)
        ++next.moveNumber;
    // Marker 1 means a capture. Castling replaces it with 2 (g-file) or 3 (c-file), and en passant
    // forces 1 because its target square is empty. MadeMoveNotation reads these values.
    int marker = PieceAt(next, to) != 0 ? 1 : 0;
    SetPiece(next, from, Empty);
    // Placing side * kind puts the chosen piece on the target square, which is how a promotion
    // takes effect.
    SetPiece(next, to, side * kind);
    if (kind == King)
        ClearCastlingRights(next, side);
    ClearCornerRights(next, from, to);
    next.epSquare = 0;
    if (entryKind == MoveKind::Castling) {
        PlaceCastlingRook(next, from, to, side);
        marker = FileOf(to) == 6 ? 2 : FileOf(to) == 2 ? 3 : marker;
    } else if (entryKind == MoveKind::EnPassant) {
        // The captured pawn stands on the target's file, beside the mover's start square; for
        // example, a white pawn taking e5xd6 removes the pawn on d5.
        SetPiece(next, MakeSquare(FileOf(to), side == White ? 4 : 3), Empty);
        marker = 1;
    } else if (entryKind == MoveKind::DoubleStep) {
        next.epSquare = static_cast<SquareCode>((from + to) / 2);
    }
    if (kind == King)
        SetKingSquare(next, side, to);
    // Links stay zero so the pure form returns an unlinked node; the history fills them when it
    // appends.
    next.next = next.prev = 0;
    next.sideToMove = static_cast<std::int8_t>(-side);
    return marker;
}

} // namespace

// Checks a move against the rules and builds the new position.
MoveOutcome MakeMove(const PositionNode& current, SquareCode from, SquareCode to, int kind)
{
    MoveOutcome outcome;
    outcome.result = MoveResult::GameOver;
    // A finished game refuses every move before any generation.
    if (current.result != 0)
        return outcome;
    MoveBuffer buffer;
    int entry = -1;
    outcome.result = MatchMove(current, from, to, kind, buffer, entry);
    if (outcome.result != MoveResult::Made)
        return outcome;
    const int side = SideOf(current.sideToMove);
    const MoveKind entryKind = static_cast<MoveKind>(buffer.kind[entry]);
    PositionNode next = current;
    const int marker = BuildNode(next, from, to, kind, entryKind);
    // The generator does not test king safety, so it is tested here. For a king move,
    // SetKingSquare has already moved the tested square to the destination.
    if (IsAttacked(next, KingSquare(next, side), -side)) {
        outcome.result = MoveResult::LeavesKingInCheck;
        return outcome;
    }
    outcome.node = next;
    // The mover's letter comes from the board before the move, so a promoting pawn is written
    // without a letter in front.
    outcome.text = MadeMoveNotation(from, to, PieceAt(current, from), marker, entryKind, kind);
    return outcome;
}

// Makes a move from the history's current node and links the new node after it.
MoveOutcome MakeMove(GameHistory& history, SquareCode from, SquareCode to, int kind)
{
    PositionNode& current = history.Current();
    MoveOutcome outcome = MakeMove(current, from, to, kind);
    if (outcome.result != MoveResult::Made)
        return outcome;
    // The move is recorded only after success, so a refused move leaves the current node
    // untouched.
    current.nextFrom = from;
    current.nextTo = to;
    current.nextPiece = static_cast<std::uint8_t>(kind);
    outcome.linked = &history.AppendAfterCurrent(outcome.node);
    // The copy is taken from the node inside the history, so it carries the link words the history
    // wrote.
    outcome.node = *outcome.linked;
    return outcome;
}

} // namespace rules
