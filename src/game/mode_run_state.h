#pragma once

// Everything one mode run changes, grouped by subsystem. Default member values are the
// values every mode run starts from, so a reset is an assignment of fresh structs. The windows,
// the network roles and the solution run only read it; it changes only through the game
// layer's writers: the game core (the windows'), the network game (the roles') and the puzzle
// run (the solution run's).

#include "files/game_header.h"
#include "game/demo_list.h"
#include "game/move_list.h"
#include "game/player_colour.h"
#include "resources/event_log.h"
#include "resources/game_mode.h"
#include "resources/sound_events.h"
#include "rules/game_history.h"
#include "rules/legal_moves.h"
#include "rules/move_buffer.h"
#include "rules/validation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Work phases of a mode run.
enum WorkPhaseCode : std::uint8_t {
    NoPhase = 0,
    PositionEditing = 1,
    Analysis = 2,
    NetworkPlay = 3
};

// What the server's Start begins.
enum class ContinuationState : std::uint8_t {
    NewGame, // the prepared new game
    Continued, // a loaded game goes on
    NotContinuable, // the loaded game has ended and cannot go on
};

// How the end of a network game stands for closing the window.
enum ExitStateCode : std::uint8_t { GameRunning = 0, ServerMaySave = 1, ClosingExpected = 2 };

struct BoardState {
    bool WhiteAtBottom = true;
    bool MoveHintsOn = false;
    bool AnalysisMode = false;
};

// The square a piece was picked up on.
struct PressPoint {
    int file = 0;
    int rank = 0;
};

// How a move is undone on the board to show it again.
enum class LastMoveKind : std::uint8_t { None, Ordinary, Castling, EnPassant };

// A move as it must be undone on the board to show it again; Ordinary covers captures.
struct LastMoveRecord {
    LastMoveKind kind = LastMoveKind::None;
    int mover = 0;
    rules::SquareCode from = 0;
    int fromPiece = 0;
    // Castling: the rook's corner; en passant: the captured pawn's square.
    rules::SquareCode extraSquare = 0;
    // Ordinary: the piece captured on `to` (0 none).
    int capturedPiece = 0;
    rules::SquareCode rookTarget = 0;
    rules::SquareCode to = 0;
    int piece = 0;
};

struct InputState {
    // Whether the board takes the local player's move (his turn, no search of the solution).
    bool MayMove = true;
    // The searches and waits under way that keep the window alive: while any runs, the board
    // takes neither a move nor a command.
    int Holds = 0;
    bool FirstMovePending = true;
    bool PieceLifted = false;
    // Show the partner's arriving move with an arrow.
    bool MoveArrowOption = true;
    bool KeepMessageOnce = false;
    bool SolutionRunning = false;
    bool ResultCommandAllowed = false;
    PressPoint pressPoint;
    int MovingPiece = 0;
    rules::MoveBuffer moveBuffer {};
    LastMoveRecord ownLastMove;
    LastMoveRecord partnerLastMove;
};

struct DemoState {
    bool On = false;
    std::size_t DemoNode = 0;
    DemoList list;
    bool AtDemoEnd = false;
    bool AtDemoStart = false;
    bool DemoSavedOrientation = true;
};

struct GameState {
    std::optional<rules::GameHistory> history;
    files::GameHeader gameHeader {};
    files::LoadedGameInfo loadedInfo {};
    rules::CapturedPieceTable capturedPieceTable {};
    int PendingCapture = 0;
    std::string MoveText;
    std::string ResultText;
    // What the move list shows, one entry a line.
    MoveLines moveList;
    // The file the analyser loaded the game or puzzle from; empty when none was loaded.
    std::string sourceFile;
    // A move was made or a game was loaded in analysis: demo mode and the game save are offered.
    bool MoveWasMade = false;
};

// What a puzzle asks: a direct mate, or a help-, self- or reflex-mate. Puzzle files hold
// direct mates only; the others live as long as the mode run.
enum class ProblemGenre : std::uint8_t { Direct, Help, Self, Reflex };

// The genre as Hungarian problemists name it.
constexpr std::string_view ProblemGenreName(ProblemGenre genre)
{
    switch (genre) {
    case ProblemGenre::Help:
        return "segítőmatt";
    case ProblemGenre::Self:
        return "önmatt";
    case ProblemGenre::Reflex:
        return "reflexmatt";
    case ProblemGenre::Direct:
        break;
    }
    return "direkt matt";
}

// The puzzle of an analyser mode run: as it was set, and as its solution run finds it.
struct PuzzleState {
    int ProblemMoveCount = 0; // N; lowered when the solution finds a shorter mate
    ProblemGenre genre = ProblemGenre::Direct;
    int AttackerSide = 1;
    int ProblemLevel = 0;
    std::string description;
    // The solution run's findings, fresh at every run.
    int statedMoveCount = 0; // N as it was set
    // The start position's move number: black's first attacking move keeps it.
    int startMoveNumber = 1;
    bool analysisRun = false; // the run's copy of AnalysisMode
    rules::MoveList KeyMoveList {}; // cursor 1 while collecting, -1 when complete
    int SelectedKey = 0;
    // The move-list line marked "=" as the selected key's, once the key list is complete.
    std::optional<std::size_t> keyLine;
    bool ProvisionalMateLine = false;
    std::int64_t lastSearchSeconds = 0;
    std::string statementError; // "HIBÁS KITŰZÉS - Matt d lépésben" once found
    // The re-solve hint is shown: the next press of "Megoldás" solves again.
    bool resolveHintShown = false;
};

// What a pasted FEN gave besides the board; each answers a question "Tovább" would ask.
struct PastedAnswers {
    std::optional<int> sideToMove;
    // White short, white long, black short, black long.
    std::optional<std::array<std::uint8_t, 4>> castling;
    // The en-passant square (0: the FEN said there is none).
    std::optional<rules::SquareCode> epSquare;
    // The FEN's counters, which no question asks: the clock becomes the game's start clock.
    long halfMoveClock = 0;
    std::optional<long> fullMove;
};

struct EditorState {
    bool PositionEdited = false;
    std::int8_t PieceInHand = 0;
    std::int8_t forcedSideToMove = 0;
    std::optional<PastedAnswers> pasted;
};

struct NetworkState {
    Colour serverColour = Colour::White;
    Colour clientColour = Colour::Black;
    std::string clockText = "00:00:00";
    std::string serverName;
    std::string clientName;
    bool GameStarted = false;
    ContinuationState continuation = ContinuationState::NewGame;
    std::string SavedFileName;
    int serverClockSeconds = 0;
    int clientClockSeconds = 0;
    // The prepared new game's first position and its orientation, kept until Start.
    std::optional<rules::PositionNode> StartSnapshot;
    bool startSnapshotWhiteAtBottom = true;
    bool MateWatch = false;
};

struct ModeRunState {
    resources::GameMode GameMode = resources::GameMode::None;
    WorkPhaseCode WorkPhase = NoPhase;
    ExitStateCode ExitState = GameRunning;
    bool frameInfo = true;
    resources::ModeSoundFlags ModeSoundFlags;
    BoardState board;
    InputState input;
    DemoState demo;
    GameState game;
    PuzzleState puzzle;
    EditorState editor;
    NetworkState net;
    // The network modes' event log; absent in the analyser.
    std::optional<resources::EventLogBuffer> log;
};

// Opens or closes the board to moves and commands: the game, the network roles and the
// solution run decide when; the windows only read `input.MayMove`.
inline void OpenInput(ModeRunState& state) { state.input.MayMove = true; }
inline void CloseInput(ModeRunState& state) { state.input.MayMove = false; }
// Whether no search or wait holds the board.
inline bool InputFree(const ModeRunState& state) { return state.input.Holds == 0; }

} // namespace game
