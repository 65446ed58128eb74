#pragma once

// The program's windows and process-wide objects, created once in their fixed order, and the
// launcher's three mode runs.

#include "files/save_dialog.h"
#include "game/game_core.h"
#include "game/mode_run_state.h"
#include "game/network_game.h"
#include "game/puzzle_run.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/program_folders.h"
#include "platform/sound_player.h"
#include "resources/game_mode.h"
#include "resources/pack_sound_output.h"
#include "resources/piece_images.h"
#include "resources/resource_pack.h"
#include "resources/settings_file.h"
#include "rules/position.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace board_ui {
class TForm1;
}

namespace editor {
class PositionEditor;
}

namespace resources {
class HelpWindow;
}

namespace shell {

class TForm0;

// What the program takes from its surroundings; tests give their own.
struct Environment {
    // Where the settings, the pack, the logs and the dialogs' files are.
    platform::ProgramFolders folders;
    QString executableName = QStringLiteral("Zori_Lanx");
    quint16 port = 12345;
    platform::NowFunction now = platform::SystemNow;
    std::function<void(const QString&)> showError;
    std::function<void()> endProgram;
    // Shows an internal inconsistency and ends the program.
    std::function<void(const std::string&)> stopProgram;
    // The open and save dialogs' answers; default: the platform's dialogs.
    std::function<std::optional<std::string>(const files::FileDialogSetup&, bool save)> fileDialog;
    // Random offsets of the launcher's place (0..99 each); default: the clock-seeded generator.
    std::function<int()> random;
};

class Application {
public:
    explicit Application(Environment env);
    ~Application();

    // Checks the pack, creates the windows and loads the piece images; false with a message
    // (naming the pack) when the pack cannot be used.
    bool Create(QString& error);

    TForm0& launcher() { return *m_launcher; }
    board_ui::TForm1& mainWindow() { return *m_main; }
    // The state of the running mode, which the windows show and the core layers change.
    const game::ModeRunState& state() const { return m_state; }
    game::GameCore& core() { return m_core; }
    resources::HelpWindow& helpWindow() { return *m_help; }
    resources::SettingsFile& settings() { return m_settings; }
    editor::PositionEditor& positionEditor() { return *m_positionEditor; }
    resources::ResourcePack& pack() { return m_pack; }
    resources::PackSoundOutput& soundOutput() { return m_soundOutput; }
    const Environment& environment() const { return m_env; }
    // The forms in creation order (TForm0 … TForm12 as created).
    const std::vector<platform::Form*>& forms() const { return m_forms; }

    // The launcher's buttons.
    void OnServerClicked() { Run(resources::GameMode::Server); }
    void OnClientClicked() { Run(resources::GameMode::Client); }
    void OnAnalyserClicked() { Run(resources::GameMode::Analyser); }

private:
    void Run(resources::GameMode mode);
    void FormCreate();
    void Adopt(std::unique_ptr<platform::Form> form);

    Environment m_env;
    // The one copy of the running mode's state; its writers are bound to it here: the game
    // core for the windows, the network game for the roles, the puzzle run for the solution.
    // The windows only read it.
    game::ModeRunState m_state;
    game::GameCore m_core { m_state };
    game::NetworkGame m_network { m_state };
    game::PuzzleRun m_puzzle { m_state };
    resources::SettingsFile m_settings;
    resources::ResourcePack m_pack;
    platform::SoundPlayer m_player;
    resources::PackSoundOutput m_soundOutput;
    std::optional<resources::PieceImageSet> m_images;
    std::unique_ptr<TForm0> m_launcher;
    std::unique_ptr<board_ui::TForm1> m_main;
    resources::HelpWindow* m_help = nullptr;
    std::unique_ptr<editor::PositionEditor> m_positionEditor;
    std::vector<std::unique_ptr<platform::Form>> m_dialogs;
    std::vector<platform::Form*> m_forms;
    std::array<rules::TFeld, 64> m_gridSquares {};
    std::array<rules::TFeld, 8> m_labelSquares {};
    bool m_frameInfo = true;
};

} // namespace shell
