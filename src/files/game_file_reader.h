#pragma once

// Reads game, position and puzzle files. Every reader parses the whole image, checks every
// record and every stored move, and only then returns the result: a caller replaces its game
// with what it gets, or keeps its game and shows the failure.

#include "files/file_error.h"
#include "files/game_header.h"
#include "files/record_layout.h"
#include "files/regular_file.h"
#include "rules/game_history.h"
#include "rules/position.h"
#include "rules/validation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// What a file holds, as the analyser's load tells them apart.
enum class FileContent {
    StartPosition, // kind 0xF4 with exactly one position
    Game, // kind 0xF4 with more positions
    Puzzle, // kind 0xF2; its first position is the puzzle
};

// The two comment lines of one comment record.
using CommentPair = std::array<CommentLine, 2>;

// Everything a file holds.
struct GameFile {
    std::uint8_t fileKind = KindGame;
    LoadedGameInfo info; // kind 0xF4: bytes 2-59; kind 0xF2: only whiteAtBottom
    bool hasCapturedTable = false; // byte 60 was 'T'
    rules::CapturedPieceTable captured {}; // zero without the marker
    std::vector<CommentPair> commentRecords; // in file order
    int problemMoveCount = 0; // kind 0xF2: N, 1-9
    std::string descriptionUtf8; // kind 0xF2: the puzzle description
    std::vector<rules::PositionNode> positions; // at least one; links renumbered
    std::size_t headerRecords = 1; // leading record plus comment records
};

// The leading record alone, as the server's continuation load looks at it before it decides.
struct LeadingRecordInfo {
    std::uint8_t fileKind = 0;
    LoadedGameInfo info; // bytes 2-59 whatever the kind
};

// Parses a whole file image of either kind. Refuses: empty, another program's file, a length
// that is not a whole number of records, comment records or positions announced but missing,
// records after the last position, impossible header values (puzzle move count outside 1-9,
// description longer than the record, a captured-piece table with unknown kinds), and every
// position or stored move that PositionRecordProblem / StoredMoveProblem finds wrong.
Expected<GameFile> ParseGameFile(std::string_view bytes);

// The whole content of a regular file of at most MaxFileSize bytes (ReadRegularFile).
Expected<std::string> LoadFileBytes(const std::filesystem::path& path);

// Reads a game or position file by name (the analyser's load of a game).
Expected<GameFile> ReadGameFile(const std::filesystem::path& path);

// Reads a game from a byte image (the server's continuation load, the client after a game
// transfer): as ParseGameFile, but a puzzle is refused with NotGameFile.
Expected<GameFile> ReadGameFromStream(std::string_view bytes);

// The leading record of an image: Empty, NotThisSystem or Truncated when there is none.
Expected<LeadingRecordInfo> ReadLeadingRecord(std::string_view bytes);

// What the analyser's load found: the kind of content and the whole file.
struct AnalyserFile {
    FileContent content = FileContent::StartPosition;
    GameFile file;
};

// The analyser's quick reader: tells start position, game and puzzle apart. A file of another
// program fails with NotThisSystem, which the analyser ignores without a message.
Expected<AnalyserFile> QuickReadAnalyserFile(std::string_view bytes);
Expected<AnalyserFile> QuickReadAnalyserFileByName(const std::filesystem::path& path);

// Puts the comment records into the header as the stream reader does: the first fills lines
// 1 and 2, every later one lines 3 and 4 (the last wins); lines without a record stay.
void TakeCommentRecords(GameHeader& header, const GameFile& file);

// The analyser's quick reader's header: a game or position file's names and clocks, and for
// either kind the comment records.
void TakeQuickReadHeader(GameHeader& header, const GameFile& file);

// The positions as a history whose first node is current.
rules::GameHistory HistoryOf(const GameFile& file);

// The text a loaded single position ending the game shows in the move list: " Világos
// feladta" (6), " Sötét feladta" (7), " Döntetlen" (10, 11); empty for every other result.
std::string_view EndResultText(std::uint8_t result);

} // namespace files
