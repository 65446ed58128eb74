#pragma once

// Counting captured pieces in the 20-byte table games keep:
//
//  bytes  content
//   0-4   kinds of captured white pieces (1 rook ... 5 pawn; 0 free slot)
//   5-9   counts of slots 0-4
//  10-14  kinds of captured black pieces
//  15-19  counts of slots 10-14
//
// A kind takes the first free slot of its colour on its first capture; used slots stay
// contiguous from the first one.

#include "rules/notation.h"
#include "rules/position.h"
#include "rules/validation.h"

#include <optional>
#include <string_view>

namespace game {

using rules::CapturedPieceTable;

// Marks a whole table as replaced (a load): it only needs drawing.
inline constexpr int TableReplaced = 127;

// Counts a captured piece (positive white, negative black) into the table.
void AddCapture(CapturedPieceTable& table, int pieceCode);

// Square named after the first "x" of a move text; nothing when there is no capture.
std::optional<rules::SquareCode> CaptureSquareOf(std::string_view moveText);

// The piece a move captured, from the position before it and the move's notation
// (an en-passant capture takes the pawn behind the target); 0 for none.
int CapturedPiece(const rules::PositionNode& before, std::string_view moveText);

// Counts the capture of a move just made.
void CountMoveCapture(
    CapturedPieceTable& table, const rules::PositionNode& before, std::string_view moveText);

// Takes back the capture of a move; a table that lacks it stops the program.
void UncountMoveCapture(CapturedPieceTable& table, const rules::PositionNode& before,
    std::string_view moveText, const rules::StopProgram& stop);

// Moves the highest used slot of a half into its lowest free slot below it.
void CompactCapturedHalf(CapturedPieceTable& table, int half);

} // namespace game
