#pragma once

// A game, position or puzzle file written as one game of PGN, the text format every chess
// program reads.

#include "files/game_file_reader.h"
#include "files/pgn_reader.h"
#include "rules/packed_move.h"

#include <optional>
#include <string>
#include <vector>

namespace files {

// The PGN of a file the program loads (as ParseGameFile returns it): the seven tag roster
// ("?" where the file holds nothing: the event, site, date and round always; a name that is
// empty or one of the "StartPoz_"/"SelPoz_" placeholders), White and Black from the server
// and client names as the writer's board orientation assigns them (white at the bottom: the
// server played white), the result of the last position; [SetUp "1"] and [FEN] when the
// game does not start from the initial position; the puzzle description and the comment
// lines as one comment; the moves in SAN with English letters, "+" and "#"; the result.
// Lines stay within 79 characters except for a long comment line or tag.
std::string PgnFromGameFile(const GameFile& file);

// What follows one move of the main line: a glyph ("?!", "?", "??") right after its SAN and a
// comment ("[%eval 0.25]") after that; either may be empty.
struct MoveAnnotation {
    std::string glyph;
    std::string comment;
};

// The same with annotations, the i-th for the move from position i to position i + 1. A black
// move after a comment carries its number again ("12... Nf6"), as PGN readers expect.
std::string PgnFromGameFile(const GameFile& file, const std::vector<MoveAnnotation>& annotations);

// The same for a game read from PGN, written with the header it came with: the seven tags'
// values from `tags` where it has them (the result always from the game), its other tags
// after them (but SetUp and FEN, which the start position decides), and `comment` in place
// of the file's comment lines, which hold only what those fields could take.
std::string PgnFromGameFile(const GameFile& file, const std::vector<MoveAnnotation>& annotations,
    const std::vector<PgnTag>& tags, const std::string& comment);

// A game read from PGN written out as it came, with `annotations` added: its tags as the
// overload above writes them, every comment of its main line where it stood, and its own
// result (the game's where it gave none). A comment after an annotated move takes the
// annotation's comment in front of it ("{ [%eval 0.25] A famous queen sacrifice. }"), an
// [%eval] of the game's own giving way to the new one.
std::string PgnFromImport(const PgnImport& game, const std::vector<MoveAnnotation>& annotations);

// The legal move a position's stored move (nextFrom, nextTo, nextPiece) stands for.
std::optional<rules::PackedMove> StoredMove(const rules::PositionNode& node);
// The moves stored from each position to the next, up to the first that is not a legal move
// (or to the last position): the way a game reached its positions.
std::vector<rules::PackedMove> StoredMoves(const std::vector<rules::PositionNode>& positions);

// The PGN result of a position's result code: "1-0", "0-1", "1/2-1/2", or "*" for a game
// that goes on (and for a closed problem).
std::string_view PgnResult(std::uint8_t resultCode);

} // namespace files
