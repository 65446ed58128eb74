#pragma once

// The analyser's file commands: "Mentés" saves the game (a comment and header asked for once
// a move was made), "Betöltés" loads a game, a start position or a puzzle (a game file or a
// PGN game), and Alt+S in demo mode saves the shown position as a start-position file of its
// own. Every failure is one line under the board; what was there stays.

#include "board_ui/window_services.h"
#include "files/game_file_reader.h"
#include "game/game_core.h"
#include "platform/label.h"

#include <QRect>
#include <QWidget>

#include <functional>

namespace board_ui {

// What the commands take from the window around them.
struct AnalyserFilesSetup {
    platform::Label* messageLine = nullptr;
    platform::Label* infoLine = nullptr;
    // Where the yes/no bubbles of the save and the position's save stand.
    std::function<QRect()> saveAnchor;
    std::function<QRect()> exitAnchor;
    // A loaded file was taken over; `path` names it in the caption.
    std::function<void(files::FileContent content, const std::string& path)> showLoaded;
    // The saved game ends the mode run's window.
    std::function<void()> closeWindow;
};

class AnalyserFiles {
public:
    AnalyserFiles(QWidget& window, game::GameCore& core, MainWindowServices& services,
        AnalyserFilesSetup setup);

    void SaveGame();
    void Load();
    void SaveShownPosition();

private:
    QWidget& m_window;
    game::GameCore& m_core;
    const game::ModeRunState& m_state;
    MainWindowServices& m_services;
    AnalyserFilesSetup m_setup;
};

} // namespace board_ui
