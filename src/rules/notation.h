#pragma once

// Long algebraic move notation with Hungarian piece letters (Hg1-f3, e2-e4, e4xd5, 0-0).

#include "rules/packed_move.h"
#include "rules/position.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rules {

// The fixed width the verdict pads a move text to.
constexpr std::size_t MoveTextWidth = 7;

// Stop texts of a history whose stored moves do not match its boards.
inline constexpr const char* StopMoveMismatch = "HIBA - PozAktNext_lepesgen";
inline constexpr const char* StopEnPassantMismatch = "HIBA-a3";

// Shows an internal-inconsistency message and ends the program; tests give their own.
using StopProgram = std::function<void(const std::string& message)>;

// Name of a square ("e1"); ".." when the file or rank lies outside 0-7.
std::string SquareName(int file, int rank);

// Name of a square code ("e1"); ".." when it is off the board.
std::string SquareName(SquareCode sq);

// Letter of a piece kind (B rook, F bishop, V queen, H knight, G pawn, K king; the sign is
// ignored); '\0' for any other code. Callers never append the '\0'.
char PieceLetter(int code);

// Appends spaces until the text is at least MoveTextWidth characters long.
void PadMoveText(std::string& text);

// Notation of a move just made: "0-0" (marker 2), "0-0-0" (marker 3), else piece letter
// (none for a pawn), from, "x" for a capture (marker 1) or "-", to, and for a promotion the
// letter of the chosen kind.
std::string MadeMoveNotation(SquareCode from, SquareCode to, int fromPiece, int captureMarker,
    MoveKind kind, int chosenKind);

// Derives the move from `node` to `successor` from the two boards into the long ("Hg1-f3")
// and compact ("g1f3H") texts, checks it against the move stored in `node`, and returns
// node.result. No successor: nothing is written. A mismatch calls `stop` with the stop text
// and writes nothing. Squares changed in any number other than 2, 3 or 4 write nothing.
std::uint8_t DiffNotation(const PositionNode& node, const PositionNode* successor,
    std::string& longText, std::string& compactText, const StopProgram& stop);

// Notation of a solver move played from `before` to `after`: as above, but "x" only when
// the target was occupied (an en-passant capture reads "-"), "+" when `after` is in check,
// padded to MoveTextWidth.
std::string PackedMoveNotation(
    const PositionNode& before, PackedMove move, const PositionNode& after);

// The same, playing the move on a copy of `before` to see whether it gives check.
std::string PackedMoveNotation(const PositionNode& before, PackedMove move);

} // namespace rules
