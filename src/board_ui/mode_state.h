#pragma once

// Everything one mode run changes, grouped by subsystem. Default member values are the
// values every mode run starts from, so a reset is an assignment of fresh structs.

#include "rules/game_history.h"
#include "shell/event_log.h"
#include "shell/game_mode.h"
#include "shell/sound_events.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace board_ui {

// Work phases of a mode run.
enum WorkPhaseCode : std::uint8_t { NoPhase = 0, PositionEditing = 1, Analysis = 2, NetworkPlay = 3 };

// How the end of a network game stands for closing the window.
enum ExitStateCode : std::uint8_t { GameRunning = 0, ServerMaySave = 1, ClosingExpected = 2 };

struct BoardState {
    std::uint8_t WhiteAtBottom = 1;
    std::uint8_t MoveHintsOn = 0;
    std::uint8_t AnalysisMode = 0;
    std::uint8_t DemoMode = 0;
};

struct InputState {
    std::uint8_t MayMove = 1;
    std::uint8_t FirstMovePending = 1;
    std::uint8_t PieceLifted = 0;
    // Show the partner's arriving move with an arrow.
    std::uint8_t ShowMoveArrow = 1;
};

struct GameState {
    std::optional<rules::GameHistory> history;
    // The 228-byte header of the game: names 20+20, clocks 8+8, four comment lines of 43.
    std::array<std::uint8_t, 228> gameHeader {};
    std::array<std::uint8_t, 20> capturedPieceTable {};
    QString MoveText;
    QString ResultText;
};

struct PuzzleState {
    int ProblemMoveCount = 0;
    QString description;
    int solverLevelCount = 0;
};

struct EditorState {
    std::uint8_t PositionEdited = 0;
    std::int8_t PieceInHand = 0;
    std::int8_t forcedSideToMove = 0;
};

struct NetworkState {
    QString serverColourLetter = QStringLiteral("V");
    QString clientColourLetter = QStringLiteral("S");
    QString clockText = QStringLiteral("00:00:00");
    QString serverName;
    QString clientName;
};

struct ModeRunState {
    shell::GameMode GameMode = shell::GameMode::None;
    std::uint8_t WorkPhase = NoPhase;
    std::uint8_t ExitState = GameRunning;
    std::uint8_t frameInfo = 1;
    shell::ModeSoundFlags ModeSoundFlags;
    BoardState board;
    InputState input;
    GameState game;
    PuzzleState puzzle;
    EditorState editor;
    NetworkState net;
    // The network modes' event log; absent in the analyser.
    std::optional<shell::EventLogBuffer> log;
    // The analyser's scratch stream (demo mode, solver); absent in the network modes.
    std::optional<std::string> ScratchStream;
};

} // namespace board_ui
