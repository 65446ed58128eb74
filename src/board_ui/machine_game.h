#pragma once

// A game against the machine in the analyser ("Játék a gép ellen"): the machine sits at one
// side of the board, its engine (the one of the engine settings) is spoken to without waiting,
// both players' thinking times count up in the players' bar, and the game ends as games end.
// A fault of the engine leaves the game as it stands; the user restarts the machine or plays on
// alone.

#include "board_ui/player_panels.h"
#include "engine/machine_player.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "game/players.h"
#include "platform/engine_channel.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace board_ui {

// What the user chose in the dialog.
struct MachineGameChoice {
    enum class Side { White, Black, Random } side = Side::White;
    int level = 3;
};

// The dialog: the user's colour and the machine's level; nothing when cancelled.
std::optional<MachineGameChoice> AskMachineGame(QWidget& parent, const MachineGameChoice& preset);

struct MachineGameSetup {
    // The engine settings file beside the program's settings.
    std::string settingsFile;
    std::function<std::string()> searchPath;
    // The user's nickname from the settings.
    std::function<std::string()> nickname;
    // Plays the machine's legal move on the board and shows it as any move; false if refused.
    std::function<bool(rules::PackedMove)> playMove;
    // The side to move declares the result; shown with its verdict and sound.
    std::function<void(game::Declaration)> declare;
    // One ply taken back and shown.
    std::function<void()> takeBackPly;
    std::function<void(const QString&)> showMessage;
    // The engine panel and the graph are switched off for the game (no help unasked); while
    // either is on (from its menu item too) the game waits.
    std::function<void()> hideEngines;
    std::function<bool()> analysing;
    PlayerPanels* players = nullptr;
};

class MachineGame final : public game::Player {
public:
    MachineGame(QWidget& window, game::GameCore& core, game::Seats& seats, MachineGameSetup setup);
    ~MachineGame() override;

    bool TakesBoardInput() const override { return false; }

    // The menu entry: asks the colours and the level (a game saved against the machine, or
    // one paused, offers its own) and starts or continues the game from the shown position.
    void Ask();
    // What the dialog offers: the game's own colours and level when it was played against
    // the machine (paused, or saved and loaded), else the last choice.
    MachineGameChoice Preset() const;
    void Start(const MachineGameChoice& choice);
    // The machine sits at the board (also after the game's end, for a take-back).
    bool Seated() const { return m_seated; }
    bool Thinking() const { return m_player && m_player->Thinking(); }
    // A move was made on the board: the game's end is judged, or the machine is asked.
    void MoveMade();
    // "Visszalépés": the machine's answer and the user's move together.
    void TakeBack();
    // The user offers a draw: whether the machine takes it (a line says its answer).
    bool AcceptsDraw();
    // The user declared a result: the game is over.
    void Ended();
    // Analysis turned on (the game waits, the person moves for both) or the mode run ends.
    void Pause();
    void End();

    int Seconds(game::Colour colour) const
    {
        return colour == game::Colour::White ? m_whiteSeconds : m_blackSeconds;
    }
    game::Colour MachineColour() const { return m_machineColour; }
    int Level() const { return m_level; }

private:
    bool MachineToMove() const;
    bool GameOver() const;
    void StartEngine();
    void Send(const std::vector<std::string>& lines);
    void Take(const engine::MachinePlayer::Event& event);
    void AskForMove();
    void Fault(engine::EngineProblem problem);
    void StopEngine();
    void Tick();
    void DrawPanels();
    void WriteHeader();
    // After any move: the end of the game, or the machine's turn.
    void Continue();
    std::string UserName() const;
    std::string MachineName() const;

    QWidget& m_window;
    game::GameCore& m_core;
    const game::ModeRunState& m_state;
    game::Seats& m_seats;
    MachineGameSetup m_setup;
    std::unique_ptr<engine::MachinePlayer> m_player;
    std::unique_ptr<platform::ChildChannel> m_channel;
    std::unique_ptr<platform::ChildChannel> m_retiring;
    QTimer m_silence;
    QTimer m_clock;
    std::string m_engineName;
    bool m_seated = false;
    bool m_ready = false;
    game::Colour m_machineColour = game::Colour::Black;
    int m_level = 3;
    int m_whiteSeconds = 0;
    int m_blackSeconds = 0;
};

} // namespace board_ui
