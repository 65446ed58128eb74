#pragma once

// Reading games from PGN text, and turning one of them into the analysed-game file the
// analyser's save would write for it. Pure: the text comes in, bytes go out.

#include "files/file_error.h"
#include "files/game_file_reader.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// PGN collections are read whole up to this size; larger files are refused unread.
constexpr std::size_t MaxPgnFileSize = 64u << 20;

// One tag pair of a game, as written (escapes resolved).
struct PgnTag {
    std::string name;
    std::string value;
};

// One move of the main line, as written, with the line it stands on and the main line's
// comments between it and the next move (their text as written, without braces or ';').
struct PgnMove {
    std::string san;
    std::size_t line = 0;
    std::vector<std::string> comments;
};

// One game of a PGN text: what the main line says, variations and NAGs left out.
struct PgnGame {
    std::vector<PgnTag> tags;
    std::string comment; // the comment before the first move, if any
    std::vector<std::string> leadingComments; // every comment before the first move
    std::vector<PgnMove> moves;
    std::string termination; // "1-0", "0-1", "1/2-1/2", "*", or empty when the game has none
    std::size_t firstLine = 0;
};

// The value of a tag, or empty when the game has none.
std::string_view TagValue(const PgnGame& game, std::string_view name);

// Game `number` (1 = the first) of a PGN text. Games are tag sections followed by movetext
// up to a result ("1-0", "0-1", "1/2-1/2", "*") or the next tag section. Move numbers,
// variations (nested to any depth) with their comments, NAGs ($n), annotation glyphs and
// lines starting with % are skipped; the main line's comments ({...} and ; to the end of the
// line) are kept with the move they follow. Refused (BadPgn, naming the line):
// fewer games than `number`, a malformed tag, an unclosed comment or variation in that game.
Expected<PgnGame> ReadPgnGame(std::string_view text, int number);

// What the import of one PGN game gives.
struct PgnImport {
    AnalyserFile analysed; // as the analyser's reader gives back `bytes`
    std::string bytes; // the analysed-game (or, without moves, start-position) file
    std::vector<std::string> notes; // English, one line each: what was stored changed
    // The game's tag pairs and its comment before the first move as the PGN gives them (in
    // UTF-8), for writing the game out again with its own header.
    std::vector<PgnTag> tags;
    std::string comment;
    // The same for every comment of the main line: those before the first move, and those
    // after each stored move (the i-th after the move from position i); and the result the
    // PGN gives where the board did not end the game ("1-0", "0-1", "1/2-1/2", "*"; empty
    // otherwise), which a game file cannot always store (the winner to move).
    std::vector<std::string> leadingComments;
    std::vector<std::vector<std::string>> moveComments;
    std::string result;
};

// Game `number` of a PGN text as an analysed game: the moves played from the initial
// position or from the [FEN] tag (a castling right the position cannot have is dropped and
// a full-move number 0 read as 1, each with a note; anything else the set-up check refuses
// is refused), each judged as the program judges a move (mate and stalemate stored); the
// result ending the game (a resignation or a draw agreed by the side to move when the board
// did not end it); the captured pieces counted; White's name as the server's, Black's as the
// client's, white at the bottom, clocks zero; as comment lines, as far as the four hold, the
// Event with its Round, the Site and Date, the opening (ECO, Opening, Variation), then the
// comment before the first move. Text that is not UTF-8 is read as code page 1250. Names and
// comment lines are stored as the fields take them; each change (cut, '?' for a character
// code page 1250 lacks, code page 1250 read) and whatever did not fit is named in `notes`.
// Refused (BadPgn), with one line naming the PGN line and the move: a move that fits no legal
// move or several, a variant other than standard chess, a bad FEN, a game too long for a
// file. Input is quoted in notes and reasons cut short and with control characters escaped.
Expected<PgnImport> ImportPgnGame(std::string_view text, int number = 1);

// Every game of a PGN text in one pass, in order: `each` gets the game's number (from 1) and
// the game, or why it cannot be read (as ReadPgnGame refuses it, without the "game K: ").
void ForEachPgnGame(std::string_view text, const std::function<void(int, Expected<PgnGame>)>& each);

// A game read from PGN as an analysed game, as ImportPgnGame makes it.
Expected<PgnImport> ImportGame(const PgnGame& game);

// The same for a PGN file, read as a regular file of at most MaxPgnFileSize bytes.
Expected<PgnImport> ImportPgnFile(const std::filesystem::path& path, int number = 1);

// Whether a file is PGN by its name: a ".pgn" ending, in any case.
bool IsPgnPath(const std::filesystem::path& path);

// What the analyser's load reads: the first game of a PGN file (told by its ".pgn" ending, in
// any case) as an analysed game, or a game, position or puzzle file by the quick reader.
Expected<AnalyserFile> ReadAnalyserLoad(const std::filesystem::path& path);

} // namespace files
