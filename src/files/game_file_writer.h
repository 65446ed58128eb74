#pragma once

// Builds the bytes of game, position and puzzle files. Pure: the window code asks for the
// file name and hands the bytes to WriteFileSafely.

#include "files/file_error.h"
#include "files/game_header.h"
#include "rules/game_history.h"
#include "rules/position.h"
#include "rules/validation.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace files {

// What a game or position file carries besides its positions.
struct SaveFields {
    GameHeader header; // names, clocks and comment lines as stored
    std::uint8_t whiteAtBottom = 1;
    std::uint8_t resultCode = 0; // byte 3: the current position's result (0 = continuable)
    rules::CapturedPieceTable captured {};
    int problemMoveCount = 0; // at least 1 marks the comment records as a puzzle's
};

// A network game: leading record, the comment records the header asks for (line 1 present:
// one; lines 1 and 3 present: two), then every position of the history from its first.
std::string BuildNetworkGameFile(const SaveFields& fields, const rules::GameHistory& history);
std::string BuildNetworkGameFile(
    const SaveFields& fields, std::span<const rules::PositionNode> positions);

// An analysed game, laid out as a network game; a history of one position is a start
// position instead: 176 bytes, the leading record marking positions next, no comment records.
std::string BuildAnalysedGameFile(const SaveFields& fields, const rules::GameHistory& history);
std::string BuildAnalysedGameFile(
    const SaveFields& fields, std::span<const rules::PositionNode> positions);

// The position editor's start position: "StartPoz_" names, zero clocks, result 0, the
// captured-piece table, and the position with its link words zero. Always 176 bytes.
std::string BuildStartPositionFile(const rules::PositionNode& position, std::uint8_t whiteAtBottom,
    const rules::CapturedPieceTable& captured);

// The exported position: "SelPoz_" names, zero clocks, `resultCode` in byte 3, no 'X' filler,
// and `position` as the caller prepared it (its link words are written as zero). 176 bytes.
std::string BuildSelectedPositionFile(const rules::PositionNode& position,
    std::uint8_t whiteAtBottom, std::uint8_t resultCode, const rules::CapturedPieceTable& captured);

// A puzzle as the position editor saves it: move count, orientation and description (cut to
// 80 characters), the comment records of `comments`, and the position with zero links.
std::string BuildPuzzleFileBytes(const rules::PositionNode& position, int problemMoveCount,
    std::string_view descriptionUtf8, std::uint8_t whiteAtBottom, const GameHeader& comments);

// A puzzle file from a position given on the command line: refused (BadPuzzle) when N is not
// 1-9, the description could not be stored unchanged (StoredTextProblem, 80 characters), the record
// is not a sound position, the position is not legal for the set-up check or has a result, or its
// side to move could not be to move. White at the bottom, no comment; the position is numbered
// as the editor numbers a start position (0, or 1 with black to move).
Expected<std::string> BuildPuzzleFile(
    const rules::PositionNode& position, int n, std::string_view descriptionUtf8);

} // namespace files
