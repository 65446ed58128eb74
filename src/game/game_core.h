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
#include "game/state_writer.h"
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
    ProblemGenre genre = ProblemGenre::Direct;
};

class GameCore : public StateWriter {
public:
    using StateWriter::StateWriter;

    // The mode run: every mode starts from fresh state in its first phase (the analyser in
    // the position editor, the network modes in play), with the frame info as the settings
    // keep it; the analyser from the empty board, the network modes with a log and closed
    // input.
    void Reset(resources::GameMode mode, bool frameInfo);
    void StartAnalyserBoard();
    // A network mode run begins: its log is opened and nobody moves before the game starts.
    void StartNetworkRun();
    // A network mode run ends: its log leaves the state, to be saved.
    std::optional<resources::EventLogBuffer> TakeNetworkLog();
    void AppendLog(const std::string& time, const std::string& message);

    // The user's switches: the frame info, and the board's corner switches.
    enum class Switch { FrameInfo, AnalysisMode, MoveHints, Sound };
    void Toggle(Switch which);
    // Flips the board when a move could be made; true when it did.
    bool FlipForPlay();
    // Flips the shown demo position; true when demo mode is on.
    bool FlipInDemo();

    // Moves by hand and by the machine.
    // Picks the piece on `square` (file, rank; nothing: outside the playing area) up when the
    // player may move and the position allows it.
    PickUpReport PickUp(std::optional<std::pair<int, int>> square);
    // Puts the lifted piece down on `square` (file, rank). `promotion` is the player's choice when
    // the move asks for one; without it a promotion comes back as NeedsPromotion and nothing
    // changes. A made move steps the history, writes its notation and result into the list, counts
    // its capture and judges a puzzle attempt.
    // While a solution runs a made move only steps the history and writes MoveText.
    MoveReport PutDown(std::optional<std::pair<int, int>> square,
        std::optional<PromotionChoice> promotion = std::nullopt);
    // Plays a move the machine chose for the local side (the mate watch) as the board would have
    // made it; `kind` is the kind standing on `to` afterwards (the new piece of a promotion).
    // Refused when the rules do not allow it.
    MoveReport PlayMachineMove(rules::SquareCode from, rules::SquareCode to, int kind);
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
    void TakeLoadedAnalyserFile(const files::AnalyserFile& read, const std::string& path);
    // Checks the shown position: legal, and not ended by mate or stalemate (a resignation or an
    // agreed draw may be exported). Clears the move and result texts as the check does; the game's
    // captured-piece table stays as it was.
    ExportCheck CheckShownPositionForExport();
    // Classifies the current position for the server's save; a declared draw becomes a game that
    // can be continued (result 0).
    ServerSaveCase BeginServerSave();
    // The log line when the save of an ended game was not made, and the exit state it leads to.
    std::string DeclinedEndedGameSave();
    // A search or wait holds the board while it keeps the window alive, and lets it go.
    void HoldInput() { ++m_state.input.Holds; }
    void ReleaseInput()
    {
        if (m_state.input.Holds > 0)
            --m_state.input.Holds;
    }

    // The position editor.
    // Puts the pasted board into the editor's position and keeps the answers for "Tovább".
    void TakePastedPosition(const PastedPosition& pasted);
    // Prepares the edited position for the legality check: the check's report and captured
    // pieces, the forced side, the king squares; rights, en-passant square and result cleared.
    // The check's code (0 legal).
    int PrepareSetUpPosition(rules::LegalityReport& report);
    // Ends a set-up: a pasted FEN's half-move clock becomes the game's start clock (a set-up
    // without a paste starts from 0), and the answers are used up.
    void FinishPastedSetUp();
    // The editor hands its position over to analysis (or to puzzle solving).
    void EnterAnalysis();
    // A palette press: the piece taken into the hand, or nothing lifted off the palette.
    void LiftFromPalette(std::optional<int> piece);
    // The piece in hand put on a square of the edited position; the hand is empty again.
    void PlaceInHand(int file, int rank);
    void TakeSetUp(const SetUpAnswers& answers);
    void ClearCommentLines();
    // The move list shows `lines`: the solutions of a problem of another genre than the
    // direct mate, which has no solution run of its own.
    void ListSolutionLines(MoveLines lines);

    // A game against the machine: the players' names and thinking times into the game's
    // header (the user as the server's side, the machine as the client's), and the board
    // turned so the user's colour is at the bottom.
    void NamePlayers(const std::string& serverName, const std::string& clientName,
        int serverSeconds, int clientSeconds);
    void Orient(bool whiteAtBottom);
};

} // namespace game
