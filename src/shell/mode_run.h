#pragma once

// One mode run of the main window: the reset every mode starts from, the set-up for the
// chosen mode, and the tear-down after the window has closed.

#include "shell/game_mode.h"

#include <QString>

namespace board_ui {
class TForm1;
}

namespace shell {

class TForm0;
class HelpWindow;
class ResourcePack;
class SettingsFile;
class PackSoundOutput;

// What a mode run works on besides the main window.
struct ModeRunContext {
    board_ui::TForm1& main;
    TForm0& launcher;
    HelpWindow& help;
    ResourcePack& pack;
    SettingsFile& settings;
    PackSoundOutput& soundOutput;
    QString executableName;
    quint16 port = 12345;
};

void ResetForMode(ModeRunContext& ctx, GameMode mode);
void SetUpMode(ModeRunContext& ctx);
// Runs after the main window closed: the close handling and the tear-down.
void CloseModeRun(ModeRunContext& ctx);
void TearDownMode(ModeRunContext& ctx);

// A whole mode run: reset, set-up, the main window's modal loop, close handling, tear-down.
void RunMode(ModeRunContext& ctx, GameMode mode);

} // namespace shell
