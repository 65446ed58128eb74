#pragma once

// The game's commands besides moves: take-back, resignation and draw, replaying the list,
// demo mode, and taking over a loaded game. Each changes the mode run's state and tells what
// happened; the window draws the result.

#include "files/game_file_reader.h"
#include "game/mode_run_state.h"
#include "rules/notation.h"
#include "rules/validation.h"

#include <string>

namespace game {

// What a take-back did.
enum class TakeBackReport {
    Ignored, // a piece is lifted or there is no game
    NoEarlierPosition, // the list says "Nincs BACKpoz"; the first position is open again
    TookBack,
};

// Takes the last move back: its list line, its capture, the positions after it.
TakeBackReport TakeBack(ModeRunState& state, const rules::StopProgram& stop);

// A result the side to move declares.
enum class Declaration { Resign, Draw };

// Whether the side to move can declare a result now (the game is running).
bool MayDeclareResult(const ModeRunState& state);
// Whether the side to move, being in check, may only resign.
bool OnlyResignationAllowed(const ModeRunState& state);
// Ends the game at the current position: whatever followed it is gone, the result code and
// text are set and the result line ends the list.
void DeclareResult(ModeRunState& state, Declaration declaration);

// Rebuilds the list from the first position; the last position becomes current.
ReplayOutcome ReplayHistory(ModeRunState& state, const rules::StopProgram& stop);

// What starting demo mode did.
struct DemoStart {
    bool started = false;
    ReplayOutcome replay;
    // The game has moves: its first page is shown at the last position.
    bool hasMoves = false;
};
// Enters demo mode: the game is replayed under the demo heading, sound off, no moves by hand.
DemoStart StartDemo(ModeRunState& state, const rules::StopProgram& stop);

// What a demo step did.
enum class DemoStep {
    Ignored,
    AtEnd, // " Nincs továbblépés"
    AtStart, // " Nincs visszalépés"
    Shown,
};
enum class DemoDirection { Back, Forward };
// One node back or forward in demo mode. A step past the end says so once and is then ignored
// until a step the other way.
DemoStep StepDemo(ModeRunState& state, DemoDirection direction);
// Shows the node at `index` in demo mode: the list holds its page; true when the page says
// there is no move.
bool ShowDemoNode(ModeRunState& state, std::size_t index);
// Leaves demo mode: moves by hand again, the orientation from before the demo.
void EndDemo(ModeRunState& state);
// The node the board shows: the demo's node in demo mode, else the current one.
const rules::PositionNode& ShownNode(const ModeRunState& state);

// Prepares the edited position for the legality check: the check's report and captured
// pieces, the forced side, the king squares; rights, en-passant square and result cleared.
// The check's code (0 legal).
int PrepareSetUpPosition(ModeRunState& state, rules::LegalityReport& report);
// The editor hands its position over to analysis (or to puzzle solving).
void EnterAnalysis(ModeRunState& state);

// Takes over a file the analyser loaded: a game enters analysis, a start position or a
// puzzle waits in the editor.
void TakeLoadedAnalyserFile(ModeRunState& state, const files::AnalyserFile& read);

// Takes over a game the server loaded to continue it.
void TakeContinuationGame(
    ModeRunState& state, const files::LoadedGameInfo& info, const files::GameFile& game);
// Drops a continuation: the prepared new game returns.
void CancelContinuation(ModeRunState& state);
// The colours of server and client from the orientation: white at the bottom is the server.
void SetColours(ModeRunState& state);
// The loaded game is taken: whether it can go on, the colours its players had, its captured
// pieces shown anew.
void SettleContinuation(ModeRunState& state, bool continuable);
// The server wrote the game under `bareName`; the save notice names it.
void TakeSavedFileName(ModeRunState& state, const std::string& bareName);
// The save was announced; the window closes next.
void ExpectClosing(ModeRunState& state);

// Whether showing a position clears the message line; a message kept once survives one
// showing (the flag is used up here).
bool ConsumeMessageClearing(ModeRunState& state);

// The move a press on the move list shows again: the analyser's own last move, or in the
// network modes the partner's while it is his turn to wait, else the own; nothing when none.
const LastMoveRecord* LastMoveToShow(const ModeRunState& state);

// Counts the pending capture into the table; true when the tables must be drawn again, with
// `localWhite` telling whether the local player plays white (his captures go left).
bool TakePendingCapture(ModeRunState& state, bool& localWhite);

} // namespace game
