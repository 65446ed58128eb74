#pragma once

// The one writer of a mode run's state for the windows. The windows read the state through a
// const reference and change it only through these operations; each returns what happened
// (or nothing when the change speaks for itself) and the window draws the result.

#include "files/game_file_reader.h"
#include "files/game_header.h"
#include "game/game_operations.h"
#include "game/mode_run_state.h"
#include "game/move_attempt.h"
#include "game/network_game.h"
#include "game/pasted_position.h"
#include "game/position_export.h"
#include "game/save_rules.h"
#include "resources/game_mode.h"
#include "rules/validation.h"

#include <optional>
#include <string>
#include <utility>

namespace game {

// What the position editor's questions settled, taken over in one step before the save.
struct SetUpAnswers {
    rules::PositionNode position;
    int problemMoveCount = 0;
    std::string description;
    files::GameHeader header;
};

class GameCore {
public:
    explicit GameCore(ModeRunState& state)
        : m_state(state)
    {
    }

    const ModeRunState& State() const { return m_state; }

    // The mode run: every mode starts from fresh state in its first phase (the analyser in
    // the position editor, the network modes in play), with the frame info as the settings
    // keep it; the analyser from the empty board, the network modes with a log and closed
    // input.
    void DropHistory() { m_state.game.history.reset(); }
    void Reset(resources::GameMode mode, bool frameInfo);
    void ToggleFrameInfo() { m_state.frameInfo = !m_state.frameInfo; }
    void StartAnalyserBoard();
    void OpenNetworkLog();
    void CloseNetworkLog() { m_state.log.reset(); }
    void AppendLog(const std::string& time, const std::string& message);

    // The board's switches.
    // Flips the board when a move could be made; true when it did.
    bool FlipForPlay();
    // Flips the shown demo position; true when demo mode is on.
    bool FlipInDemo();
    void ToggleAnalysisMode() { m_state.board.AnalysisMode = !m_state.board.AnalysisMode; }
    void ToggleMoveHints() { m_state.board.MoveHintsOn = !m_state.board.MoveHintsOn; }
    void ToggleSound() { m_state.ModeSoundFlags.Toggle(m_state.GameMode); }

    // Moves by hand and by the machine.
    PickUpReport PickUp(std::optional<std::pair<int, int>> square)
    {
        return game::PickUp(m_state, square);
    }
    MoveReport PutDown(std::optional<std::pair<int, int>> square,
        std::optional<PromotionChoice> promotion = std::nullopt)
    {
        return game::PutDown(m_state, square, promotion);
    }
    MoveReport PlayMachineMove(rules::SquareCode from, rules::SquareCode to, int kind)
    {
        return game::PlayMachineMove(m_state, from, to, kind);
    }
    // Whether showing a position clears the message line; a message kept once survives one
    // showing (the flag is used up here).
    bool ConsumeMessageClearing();
    // Counts the pending capture into the table; true when the tables must be drawn again, with
    // `localWhite` telling whether the local player plays white (his captures go left).
    bool TakePendingCapture(bool& localWhite);

    // The game's commands.
    // Takes the last move back: its list line, its capture, the positions after it.
    TakeBackReport TakeBack(const rules::StopProgram& stop);
    // Ends the game at the current position: whatever followed it is gone, the result code and
    // text are set and the result line ends the list.
    void DeclareResult(Declaration declaration);
    ReplayOutcome ReplayHistory(const rules::StopProgram& stop)
    {
        return game::ReplayHistory(m_state, stop);
    }

    // Demo mode.
    // Enters demo mode: the game is replayed under the demo heading, sound off, no moves by hand.
    DemoStart StartDemo(const rules::StopProgram& stop);
    // One node back or forward in demo mode. A step past the end says so once and is then ignored
    // until a step the other way.
    DemoStep StepDemo(DemoDirection direction);
    // Shows the node at `index` in demo mode: the list holds its page; true when the page says
    // there is no move.
    bool ShowDemoNode(std::size_t index);
    // Leaves demo mode: moves by hand again, the orientation from before the demo.
    void EndDemo();
    // After demo mode: the list emptied and the first position current, to be replayed.
    void RewindAfterDemo();

    // Files.
    // Takes over a file the analyser loaded: a game enters analysis, a start position or a
    // puzzle waits in the editor.
    void TakeLoadedAnalyserFile(const files::AnalyserFile& read);
    ExportCheck CheckShownPositionForExport() { return game::CheckShownPositionForExport(m_state); }
    ServerSaveCase BeginServerSave() { return game::BeginServerSave(m_state); }
    std::string DeclinedEndedGameSave() { return game::DeclinedEndedGameSave(m_state); }
    // Nobody moves: before a network game starts.
    void CloseInput() { game::CloseInput(m_state); }
    // A search or wait holds the board while it keeps the window alive, and lets it go.
    void HoldInput() { ++m_state.input.Holds; }
    void ReleaseInput()
    {
        if (m_state.input.Holds > 0)
            --m_state.input.Holds;
    }

    // The server's continuation of a saved game.
    // The prepared new game returns, listed afresh; a result text of its replay is not kept.
    ReplayOutcome CancelContinuation(const rules::StopProgram& stop)
    {
        game::CancelContinuation(m_state);
        const ReplayOutcome outcome = game::ReplayHistory(m_state, stop);
        game::DropResultText(m_state);
        return outcome;
    }
    // A continuation's file is read: the captured pieces of the game before it are gone.
    void ClearCapturedPieces() { m_state.game.capturedPieceTable = {}; }
    // Takes over a game the server loaded to continue it.
    void TakeContinuationGame(const files::LoadedGameInfo& info, const files::GameFile& game);

    // The position editor.
    void TakePastedPosition(const PastedPosition& pasted)
    {
        game::TakePastedPosition(m_state, pasted);
    }
    // Prepares the edited position for the legality check: the check's report and captured
    // pieces, the forced side, the king squares; rights, en-passant square and result cleared.
    // The check's code (0 legal).
    int PrepareSetUpPosition(rules::LegalityReport& report);
    void FinishPastedSetUp() { game::FinishPastedSetUp(m_state); }
    // The editor hands its position over to analysis (or to puzzle solving).
    void EnterAnalysis();
    // A palette press: the piece taken into the hand, or nothing lifted off the palette.
    void LiftFromPalette(std::optional<int> piece);
    // The piece in hand put on a square of the edited position; the hand is empty again.
    void PlaceInHand(int file, int rank);
    void TakeSetUp(const SetUpAnswers& answers);
    void ClearCommentLines();

private:
    ModeRunState& m_state;
};

} // namespace game
