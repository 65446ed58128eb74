#pragma once

// What the main window and its parts take from their surroundings: folders, the settings and
// resource files, the dialogs and the clocks. The program fills it; tests give their own.

#include "files/game_header.h"
#include "files/save_dialog.h"
#include "net/role.h"
#include "platform/clock.h"
#include "rules/notation.h"
#include "solver/mate_solver.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace resources {
class HelpWindow;
class PieceImageSet;
class ResourcePack;
class SettingsFile;
class SoundOutput;
}

namespace board_ui {

class TForm2;
class TForm3;
class TForm4;
class TForm8;

struct MainWindowServices {
    // The file dialogs' initial folder (the program's own folder unless installed).
    std::string programDirectory;
    // Where the network roles' event logs are written.
    std::string logDirectory;
    resources::SettingsFile* settings = nullptr;
    resources::ResourcePack* pack = nullptr;
    const resources::PieceImageSet* images = nullptr;
    resources::HelpWindow* help = nullptr;
    resources::SoundOutput* soundOutput = nullptr;
    platform::NowFunction now = platform::SystemNow;
    // Ends the whole program at once ("Exit" during a puzzle run).
    std::function<void()> endProgram;
    // Milliseconds of a steady clock for the network clocks; default: the system's.
    net::NowMs steadyNow;
    // Tells the user about a failure the platform would report in a message box.
    std::function<void(const QString&)> showError;
    // Shows an internal inconsistency and ends the program.
    rules::StopProgram stopProgram;
    // Shows a save (or open) dialog; the chosen file's full path, or nothing when cancelled.
    std::function<std::optional<std::string>(const files::FileDialogSetup&, bool save)> fileDialog;
    // "Gép mint partner" of the server: lanx-tool (empty: the one beside the executable) with
    // arguments after its own (tests name their engine), and the level (empty: a dialog).
    std::string partnerTool;
    std::vector<std::string> partnerArgs;
    std::function<std::optional<int>()> askPartnerLevel;
    // The game header dialog: filled from the header, shown until its content is accepted,
    // stored into the header.
    std::function<void(files::GameHeader&)> gameHeaderDialog;
    // The header information window (Alt+I).
    std::function<void(const files::GameHeader&)> headerInfo;
    // The launcher's status line.
    std::function<void(const QString&)> launcherStatus;
    TForm2* promotionPicker = nullptr;
    TForm3* scoreDialog = nullptr;
    TForm4* yesNoPopup = nullptr;
    // The solver: its information window (Alt+X), its buffers, and the pause before the
    // machine answers a defence.
    TForm8* solverInfo = nullptr;
    solver::SolverSettings solverSettings;
    std::chrono::milliseconds replyPause { 3000 };
};

} // namespace board_ui
