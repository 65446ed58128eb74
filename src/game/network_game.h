#pragma once

// The network game's changes of the mode run's state, as the roles make them: the game
// prepared before Start, the colours exchanged, the game started, the turn given and taken,
// the agreed names, the mate watch and the end of the run. The session itself (partner, login,
// transfer) stays in the roles.

#include "files/game_file_reader.h"
#include "game/mode_run_state.h"

#include <string>

namespace game {

// A new game from the initial position, shown from the server's side (`serverWhite`), kept as
// the game Start begins; nothing moves before Start.
void PrepareNewGame(ModeRunState& state, bool serverWhite);
// Server, before Start: the players exchange colours; the prepared game is shown anew.
void SwapColours(ModeRunState& state);
// Server's Start of the prepared game: it comes back as prepared, with no captures.
void RestorePreparedGame(ModeRunState& state);
// Server's Start of a continued game: the list is built afresh, the clocks take the file's.
void RelistContinuedGame(ModeRunState& state, int serverSeconds, int clientSeconds);
// Client, after the login: a new game in which it plays black; nothing moves before Start.
void PrepareClientGame(ModeRunState& state);
// Client: a new game as the server assigned the colours (`clientWhite`); the client's clock is
// at zero, and after a reset the captured pieces go.
void TakeAssignedColour(ModeRunState& state, bool clientWhite, bool reset);
// Client's Start of a new game: the initial position, no captures, both clocks at zero.
void ResetForNewGame(ModeRunState& state);
// Client: the game the server transferred, with its players' clocks and colours.
void TakeTransferredGame(ModeRunState& state, const files::GameFile& file);
void TakeTransferredClocks(ModeRunState& state, int clientSeconds);
// Client: the own clock of a continued game, as the file gave it.
void TakeOwnClock(ModeRunState& state, int clientSeconds);
// Client: a new connection starts with an empty list.
void ClearMoveList(ModeRunState& state);
// A game that cannot go on keeps no result text of its replay.
void DropResultText(ModeRunState& state);
// The game runs from now on.
void StartGame(ModeRunState& state);

// The turn passes to the local player (the board and the result command open) or away from
// him (both close).
void OpenTurn(ModeRunState& state);
void CloseTurn(ModeRunState& state);
// The last moves are no longer shown from the list.
void ForgetLastMoves(ModeRunState& state);
// The client shows the server's clock as the text it last received.
void TakeServerClockText(ModeRunState& state, const std::string& clock);

// The nicknames both sides agreed on.
void AgreeNames(ModeRunState& state, const std::string& server, const std::string& client);
// The mate-in-3 watch is on or off on both sides.
void SwitchMateWatch(ModeRunState& state, bool on);
// The server saved the game under `savedName`: the list ends with the save.
void TakeSaveNotice(ModeRunState& state, const std::string& savedName);

} // namespace game
