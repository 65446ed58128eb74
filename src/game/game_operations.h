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

// A result the side to move declares.
enum class Declaration { Resign, Draw };

// Whether the analyser works on a game (not on a puzzle or in the editor): demo mode, the
// header and resignation are offered, and the engines may judge it.
bool AnalysingGame(const ModeRunState& state);
// Whether the side to move can declare a result now (the game is running).
bool MayDeclareResult(const ModeRunState& state);
// Whether the side to move, being in check, may only resign.
bool OnlyResignationAllowed(const ModeRunState& state);

// What starting demo mode did.
struct DemoStart {
    bool started = false;
    ReplayOutcome replay;
    // The game has moves: its first page is shown at the last position.
    bool hasMoves = false;
};

// What a demo step did.
enum class DemoStep {
    Ignored,
    AtEnd, // " Nincs továbblépés"
    AtStart, // " Nincs visszalépés"
    Shown,
};
enum class DemoDirection { Back, Forward };
// The node the board shows: the demo's node in demo mode, else the current one.
const rules::PositionNode& ShownNode(const ModeRunState& state);

// The colours of server and client from the orientation: white at the bottom is the server.
void SetColours(ModeRunState& state);

// The move a press on the move list shows again: the analyser's own last move, or in the
// network modes the partner's while it is his turn to wait, else the own; nothing when none.
const LastMoveRecord* LastMoveToShow(const ModeRunState& state);

} // namespace game
