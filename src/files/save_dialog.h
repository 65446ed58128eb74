#pragma once

// The fixed parts of the save and open dialogs, the texts the save and load commands show,
// and the header preparation of a network save; the window code only shows the dialogs.

#include "files/game_header.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A file dialog's title, filter ("text|pattern|text|pattern"), default extension, initial
// folder and file name.
struct FileDialogSetup {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::filesystem::path initialDirectory;
    std::string fileName;
};

// Default file names.
inline constexpr std::string_view GameFileName = "Saved.Lanx";
inline constexpr std::string_view PositionFileName = "SavedPoz.Lanx";
inline constexpr std::string_view SelectedPositionFileName = "SelectedPoz.Lanx";
inline constexpr std::string_view PuzzleFileName = "Saved.rejt";

// The default file name of a game save: "Saved.Lanx" for more than one position, else
// "SavedPoz.Lanx".
std::string_view DefaultGameFileName(std::size_t positionCount);

// The server's save of the network game.
FileDialogSetup NetworkSaveDialog(
    const std::filesystem::path& programDirectory, std::size_t positionCount);

// The analyser's save of a game or start position.
FileDialogSetup AnalyserSaveDialog(
    const std::filesystem::path& programDirectory, std::size_t positionCount);

// The position editor's save of a start position or a puzzle.
FileDialogSetup PositionEditorSaveDialog(
    const std::filesystem::path& programDirectory, bool puzzle);

// The export of a selected position.
FileDialogSetup SelectedPositionSaveDialog(const std::filesystem::path& programDirectory);

// The server's open dialog of a game to continue.
FileDialogSetup ContinuationOpenDialog(const std::filesystem::path& programDirectory);

// The analyser's open dialog of a position, game or puzzle.
FileDialogSetup AnalyserOpenDialog(const std::filesystem::path& programDirectory);

// The bare name of a chosen file, without its folder.
std::string BareFileName(const std::filesystem::path& path);

// The launcher's status text after a save: the network save appends " ELMENTVE", the
// analyser's "  ELMENTVE"; the export shows " elmentve" in its own label.
std::string NetworkSavedStatus(std::string_view bareName);
std::string AnalyserSavedStatus(std::string_view bareName);
std::string ExportSavedStatus(std::string_view bareName);

// The continuation load's log line for a file that is not a game or position file of this
// program (ReadLeadingRecord's NotThisSystem, or kind 0xF2).
inline constexpr std::string_view NotLanxLogLine = "A visszatöltött file nem .Lanx";

// The question that offers a comment before a save.
inline constexpr std::string_view AddCommentQuestion = "KOMMENTÁRT hozzáadni? ";

// Fills the header for a network save from the live game: both names and both running
// clocks ("hh:mm:ss"). Before the first move the "StartPoz_" names, zero clocks and no
// comment are written instead. Returns whether the comment question is to be asked.
bool PrepareNetworkHeader(GameHeader& header, std::string_view serverNameUtf8,
    std::string_view clientNameUtf8, std::string_view serverClock, std::string_view clientClock,
    bool atFirstPosition);

// The analyser's header for a position that is not a loaded game: "StartPoz_" names, zero
// clocks, no comment.
void PrepareStartPositionHeader(GameHeader& header);

// The log line of a continuation load: the file's players and clocks from the side of white,
// "   IGNORÁLHATÓ" appended when the game cannot be continued (result code not 0).
std::string ContinuationPlayersLine(const LoadedGameInfo& info);

} // namespace files
