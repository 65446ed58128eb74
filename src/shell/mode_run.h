#pragma once

// One mode run of the main window: the reset every mode starts from, the set-up for the
// chosen mode, and the tear-down after the window has closed.

#include "game/game_core.h"
#include "game/mode_run_state.h"
#include "resources/game_mode.h"

#include <QString>

namespace board_ui {
class TForm1;
}

namespace resources {
class HelpWindow;
class ResourcePack;
class SettingsFile;
class PackSoundOutput;
}

namespace shell {

class TForm0;

// What a mode run works on besides the main window.
struct ModeRunContext {
    board_ui::TForm1& main;
    // The state's writer; the mode run reads the state through it.
    game::GameCore& core;
    TForm0& launcher;
    resources::HelpWindow& help;
    resources::ResourcePack& pack;
    resources::SettingsFile& settings;
    resources::PackSoundOutput& soundOutput;
    QString executableName;
    quint16 port = 12345;
};

void ResetForMode(ModeRunContext& ctx, resources::GameMode mode);
void SetUpMode(ModeRunContext& ctx);
// Runs after the main window closed: the close handling and the tear-down.
void CloseModeRun(ModeRunContext& ctx);
void TearDownMode(ModeRunContext& ctx);

// A whole mode run: reset, set-up, the main window's modal loop, close handling, tear-down.
void RunMode(ModeRunContext& ctx, resources::GameMode mode);

} // namespace shell
