// The fixed dialog settings, status texts and header preparation of the save and load commands.

#include "files/save_dialog.h"

#include <gtest/gtest.h>

namespace {

// Each dialog helper has a fixed title, filter, default extension and file name; the number picks
// the file name, with 1 giving SavedPoz.Lanx and 12 or 2 giving Saved.Lanx.
TEST(SaveDialog, SetupsOfEverySaveAndOpen)
{
    // The trailing slash is kept, so every setup must hand the folder back unchanged.
    const std::filesystem::path dir = "/opt/lanx/";
    struct Case {
        const char* name;
        files::FileDialogSetup setup;
        const char* title;
        const char* filter;
        const char* extension;
        const char* fileName;
    };
    // A filter holds label and pattern pairs separated by '|'; the open dialogs have no default
    // extension and no file name.
    const Case cases[] = {
        { "network game", files::NetworkSaveDialog(dir, 12), "Internetes játszma elmentése",
            "Lanx játszma (*.Lanx)|*.Lanx", "Lanx", "Saved.Lanx" },
        { "network game before the first move", files::NetworkSaveDialog(dir, 1),
            "Internetes játszma elmentése", "Lanx játszma (*.Lanx)|*.Lanx", "Lanx",
            "SavedPoz.Lanx" },
        { "analysed game", files::AnalyserSaveDialog(dir, 2), "StartPoz vagy Játszma elmentése",
            "SPoz,Játszma (*.Lanx)|*.Lanx", "Lanx", "Saved.Lanx" },
        { "analyser start position", files::AnalyserSaveDialog(dir, 1),
            "StartPoz vagy Játszma elmentése", "SPoz,Játszma (*.Lanx)|*.Lanx", "Lanx",
            "SavedPoz.Lanx" },
        { "editor puzzle", files::PositionEditorSaveDialog(dir, true), "Pozició mentése",
            "Rejtvény (*.rejt)|*.rejt", "rejt", "Saved.rejt" },
        { "editor start position", files::PositionEditorSaveDialog(dir, false), "Pozició mentése",
            "StartPoz (*.Lanx)|*.Lanx", "Lanx", "SavedPoz.Lanx" },
        { "export", files::SelectedPositionSaveDialog(dir), "Kiválasztott állás mentése",
            "StartPoz(*.Lanx)|*.Lanx", "Lanx", "SelectedPoz.Lanx" },
        { "continuation", files::ContinuationOpenDialog(dir), "Folytatandó állás betöltése",
            "Folytatás (*.Lanx)|*.Lanx", "", "" },
        { "analyser load", files::AnalyserOpenDialog(dir), "Indulási állás betöltése",
            "S.Poz,Játszma (*.Lanx)|*.Lanx|Rejtvény (*.rejt)|*.rejt|PGN játszma (*.pgn)|*.pgn", "",
            "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.setup.title, c.title) << c.name;
        EXPECT_EQ(c.setup.filter, c.filter) << c.name;
        EXPECT_EQ(c.setup.defaultExtension, c.extension) << c.name;
        EXPECT_EQ(c.setup.fileName, c.fileName) << c.name;
        EXPECT_EQ(c.setup.initialDirectory, dir) << c.name;
    }
}

TEST(SaveDialog, StatusTexts)
{
    // Only the last path component is kept.
    const std::string bare = files::BareFileName("/home/anna/sakk/Saved.Lanx");
    EXPECT_EQ(bare, "Saved.Lanx");
    EXPECT_EQ(files::NetworkSavedStatus(bare), "Saved.Lanx ELMENTVE");
    // The analyser text has two spaces before the word and the network text has one, while the
    // export text is in lower case; each form is checked exactly.
    EXPECT_EQ(files::AnalyserSavedStatus(bare), "Saved.Lanx  ELMENTVE");
    EXPECT_EQ(files::ExportSavedStatus("SelectedPoz.Lanx"), "SelectedPoz.Lanx elmentve");
}

TEST(SaveDialog, NetworkHeaderAsksForACommentOnlyAfterAMove)
{
    // A comment line is set first, to see whether preparing the header keeps it or clears it.
    files::GameHeader header;
    files::SetCommentLine(header, 0, "régi");
    // With the last argument false, the given names and clocks go into the header, the call
    // returns true, and the comment stays.
    EXPECT_TRUE(files::PrepareNetworkHeader(header, "Anna", "Béla", "00:03:04", "00:05:06", false));
    EXPECT_EQ(files::TextFieldReader(header.serverName), "Anna");
    EXPECT_EQ(files::TextFieldReader(header.clientName), "Béla");
    EXPECT_EQ(files::TextFieldReader(header.clientClock), "00:05:06");
    EXPECT_TRUE(files::CommentLinePresent(header, 0));

    // With it true, the names become fixed start-position labels, the server clock is zeroed, the
    // comment line is cleared, and the call returns false.
    EXPECT_FALSE(files::PrepareNetworkHeader(header, "Anna", "Béla", "00:03:04", "00:05:06", true));
    EXPECT_EQ(files::TextFieldReader(header.serverName), "StartPoz_SERVER");
    EXPECT_EQ(files::TextFieldReader(header.clientName), "StartPoz_KLIENS");
    EXPECT_EQ(files::TextFieldReader(header.serverClock), "00:00:00");
    EXPECT_FALSE(files::CommentLinePresent(header, 0));
}

// A whiteAtBottom of 1 puts the server first, marked (server), with the clocks in server/client
// order; 0 swaps both the names and the clocks and marks the client instead.
TEST(SaveDialog, ContinuationLogLineFollowsTheFilesOrientation)
{
    files::LoadedGameInfo info;
    files::TextFieldWriter("Szerver Sanyi", info.serverName);
    files::TextFieldWriter("Kliens Klára", info.clientName);
    files::TextFieldWriter("00:01:02", info.serverClock);
    files::TextFieldWriter("00:03:04", info.clientClock);
    info.whiteAtBottom = 1;
    EXPECT_EQ(files::ContinuationPlayersLine(info),
        "Szerver Sanyi(server)-Kliens Klára 00:01:02/00:03:04");
    info.whiteAtBottom = 0;
    // Result code 6 adds a trailing marker after three spaces; the first line, where the result
    // code was left untouched, has no marker.
    info.resultCode = 6;
    EXPECT_EQ(files::ContinuationPlayersLine(info),
        "Kliens Klára(kliens)-Szerver Sanyi 00:03:04/00:01:02   IGNORÁLHATÓ");
}

} // namespace
