#pragma once

// Whether a set-up position could arise in a game, with the side that must move and the
// pieces each side has lost.

#include "rules/position.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rules {

// Codes of LegalityCheck (4 is never produced; its text exists for the table).
namespace LegalityCode {
enum Code : int {
    Acceptable = 0,
    KingCount = 1,
    TooManyPawns = 2,
    TooManyPieces = 3,
    SameColouredBishops = 4,
    PawnOnEdgeRank = 5,
    BothKingsInCheck = 6,
    Checkmate = 7,
    DoubleStalemate = 8,
};
} // namespace LegalityCode

// Bytes 0-4 kinds and 5-9 counts of the pieces white has lost, 10-14 and 15-19 the same for
// black; used slots are contiguous from the first of each half (rook, bishop, queen, knight,
// pawn order when filled here).
using CapturedPieceTable = std::array<std::uint8_t, 20>;

// Counts a captured piece (positive white, negative black) into the table: a kind takes the
// first free slot of its colour on its first capture, later captures raise its count (up to
// 255). 0, codes outside -6..6 and a capture when all five slots are taken change nothing.
void AddCapturedPiece(CapturedPieceTable& table, int pieceCode);

// What LegalityCheck found.
struct LegalityReport {
    int code = LegalityCode::Acceptable;
    bool forced = false; // only `forcedSide` may move
    int forcedSide = White; // +1 or -1; +1 when not forced
    CapturedPieceTable captured {}; // filled once the check reaches the in-check tests
};

// Tests a set-up position: one king per side, at most eight pawns, no more promoted pieces
// than missing pawns, no pawn on the edge ranks, not both kings in check, the side in check
// not mated (and then forced to move), not stalemate for both sides (a side that would be
// stalemated must not move). Works on a copy; king squares are taken from the board, not the
// node. Codes outside -6..6 are not counted as pieces.
LegalityReport LegalityCheck(const PositionNode& node);

// The message for a code 1-8; empty for any other code.
std::string_view PositionErrorText(int code);

// The same in the command line's English; "not legal" for any other code.
std::string_view PositionErrorEnglish(int code);

} // namespace rules
