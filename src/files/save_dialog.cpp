/*
 * Builds the settings of each save and open dialog (title, filter, default extension, folder and
 * file name), the default name of a game save, the status text shown after saving, the header
 * preparation for a network save and the log line of a loaded continuation. All dialog builders go
 * through one local helper, so they differ only in the strings they pass.
 */
#include "files/save_dialog.h"

namespace files {

namespace {

FileDialogSetup Setup(std::string_view title, std::string_view filter, std::string_view extension,
    const std::filesystem::path& directory, std::string_view fileName)
{
    // Aggregate initialisation: the fields are filled in FileDialogSetup's declaration order, so
    // the arguments must keep this order.
    return FileDialogSetup { std::string(title), std::string(filter), std::string(extension),
        directory, std::string(fileName) };
}

} // namespace

// The default file name of a game save.
std::string_view DefaultGameFileName(std::size_t positionCount)
{
    // Only more than one position counts as a game; 0 or 1 positions get the position file name.
    return positionCount > 1 ? GameFileName : PositionFileName;
}

// The server's save dialog.
FileDialogSetup NetworkSaveDialog(
    const std::filesystem::path& programDirectory, std::size_t positionCount)
{
    // Filters are "description|pattern" pairs, and the extension is given without its dot.
    return Setup("Internetes játszma elmentése", "Lanx játszma (*.Lanx)|*.Lanx", "Lanx",
        programDirectory, DefaultGameFileName(positionCount));
}

// The analyser's save dialog.
FileDialogSetup AnalyserSaveDialog(
    const std::filesystem::path& programDirectory, std::size_t positionCount)
{
    return Setup("StartPoz vagy Játszma elmentése", "SPoz,Játszma (*.Lanx)|*.Lanx", "Lanx",
        programDirectory, DefaultGameFileName(positionCount));
}

// The position editor's save dialog.
FileDialogSetup PositionEditorSaveDialog(const std::filesystem::path& programDirectory, bool puzzle)
{
    if (puzzle)
        return Setup("Pozició mentése", "Rejtvény (*.rejt)|*.rejt", "rejt", programDirectory,
            PuzzleFileName);
    return Setup(
        "Pozició mentése", "StartPoz (*.Lanx)|*.Lanx", "Lanx", programDirectory, PositionFileName);
}

// The export's save dialog.
FileDialogSetup SelectedPositionSaveDialog(const std::filesystem::path& programDirectory)
{
    return Setup("Kiválasztott állás mentése", "StartPoz(*.Lanx)|*.Lanx", "Lanx", programDirectory,
        SelectedPositionFileName);
}

// The server's open dialog.
FileDialogSetup ContinuationOpenDialog(const std::filesystem::path& programDirectory)
{
    // The empty extension and file name leave both open to the user.
    return Setup(
        "Folytatandó állás betöltése", "Folytatás (*.Lanx)|*.Lanx", "", programDirectory, "");
}

// The analyser's open dialog.
FileDialogSetup AnalyserOpenDialog(const std::filesystem::path& programDirectory)
{
    // Three description-pattern pairs, one for each file kind the analyser can open.
    return Setup("Indulási állás betöltése",
        "S.Poz,Játszma (*.Lanx)|*.Lanx|Rejtvény (*.rejt)|*.rejt|PGN játszma (*.pgn)|*.pgn", "",
        programDirectory, "");
}

// The bare name of a file.
std::string BareFileName(const std::filesystem::path& path) { return path.filename().string(); }

std::string NetworkSavedStatus(std::string_view bareName)
{
    return std::string(bareName) + " ELMENTVE";
}

std::string AnalyserSavedStatus(std::string_view bareName)
{
    // Each mode's status has its own spacing and case, so the three helpers are not
    // interchangeable.
    return std::string(bareName) + "  ELMENTVE";
}

std::string ExportSavedStatus(std::string_view bareName)
{
    return std::string(bareName) + " elmentve";
}

// Fills the header for a network save.
bool PrepareNetworkHeader(GameHeader& header, std::string_view serverNameUtf8,
    std::string_view clientNameUtf8, std::string_view serverClock, std::string_view clientClock,
    bool atFirstPosition)
{
    // Names and clocks are set first in every case, so a start-position save overwrites only what
    // PrepareStartPositionHeader sets afterwards.
    SetNamesAndClocks(header, serverNameUtf8, clientNameUtf8, serverClock, clientClock);
    if (!atFirstPosition)
        return true;
    // At the first position the start-position names and blank comment lines take over, and the
    // caller gets false.
    PrepareStartPositionHeader(header);
    return false;
}

// The analyser's header for a start position.
void PrepareStartPositionHeader(GameHeader& header)
{
    SetStartPositionNames(header);
    ClearCommentLines(header);
}

// The log line of a continuation load.
std::string ContinuationPlayersLine(const LoadedGameInfo& info)
{
    const std::string server = TextFieldReader(info.serverName);
    const std::string client = TextFieldReader(info.clientName);
    const std::string serverClock = TextFieldReader(info.serverClock);
    const std::string clientClock = TextFieldReader(info.clientClock);
    // Only the value 1 puts the server first, with its clock first; any other value puts the
    // client first.
    std::string line = info.whiteAtBottom == 1
        ? server + "(server)-" + client + " " + serverClock + "/" + clientClock
        : client + "(kliens)-" + server + " " + clientClock + "/" + serverClock;
    // Any nonzero result code marks the line, since the position was not continuable at save time.
    if (info.resultCode != 0)
        line += "   IGNORÁLHATÓ";
    return line;
}

} // namespace files
