#pragma once

// Checks that records read from a file are positions the rules can work on, before they may
// replace a game in memory: nothing a corrupt file holds may reach the rules, the display or
// the move-list replay (which stops the program on a move that does not match its boards).

#include "files/file_error.h"
#include "rules/position.h"
#include "rules/validation.h"

#include <optional>
#include <span>
#include <string>

namespace files {

// What is wrong with one position record, or nothing: piece codes outside -6..6, not exactly
// one king per side on the stored king squares, a side to move other than +1/-1, an
// en-passant square that no double step of the side that just moved can have passed, a
// castling right without its king and rook at home, an unknown result code.
std::optional<std::string> PositionRecordProblem(const rules::PositionNode& node);

// What is wrong with the step from `node` to `successor`, or nothing: the side to move must
// change, and the move stored in `node` must be legal there and give exactly the successor's
// board.
std::optional<std::string> StoredMoveProblem(
    const rules::PositionNode& node, const rules::PositionNode& successor);

// What is wrong with a captured-piece table, or nothing: every kind must be 0-5 and a kind
// may appear only once per colour.
std::optional<std::string> CapturedTableProblem(const rules::CapturedPieceTable& table);

// Checks every record and every step of a chain of positions (at least one).
std::optional<FileFailure> CheckPositions(std::span<const rules::PositionNode> positions);

} // namespace files
