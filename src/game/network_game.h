#pragma once

// The network game's writer of the mode run's state, as the roles use it: the game prepared
// before Start, the colours exchanged, the game started, the turn given and taken, the moves
// and results both sides make, the clocks, the agreed names, the mate watch and the end of the
// run. The roles read the state through State() and change it only here; the session itself
// (partner, login, transfer) stays in the roles.

#include "files/game_file_reader.h"
#include "game/mode_run_state.h"
#include "game/move_list.h"
#include "game/network_move.h"
#include "game/state_writer.h"
#include "rules/notation.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The two ends of a network game, as a clock or a role belongs to one of them.
enum class NetworkSide : std::uint8_t { Server, Client };

class NetworkGame : public StateWriter {
public:
    using StateWriter::StateWriter;

    // The game before Start.
    // A new game from the initial position, shown from the server's side (`serverWhite`), kept
    // as the game Start begins; nothing moves before Start.
    void PrepareNewGame(bool serverWhite);
    // Server, before Start: the players exchange colours; the prepared game is shown anew.
    void SwapColours();
    // Server's Start of the prepared game: it comes back as prepared, with no captures.
    void RestorePreparedGame();
    // Server's Start of a continued game: the list is built afresh, the clocks take the file's.
    void RelistContinuedGame(int serverSeconds, int clientSeconds);
    // Server, "Visszatöltés": a file was chosen; the captured pieces of the game before it go,
    // whatever the file holds.
    void BeginContinuationLoad();
    // Server: takes over the game of the file it loaded to continue it.
    void TakeContinuationGame(const files::LoadedGameInfo& info, const files::GameFile& game);
    // Server: no file was chosen: the prepared new game returns, listed afresh with no result
    // text kept, its colours from its orientation, its captures and the server's clock gone.
    ReplayOutcome CancelContinuation(const rules::StopProgram& stop);
    // Server: the loaded game is taken: whether it can go on, the colours its players had, its
    // captured pieces shown anew.
    void SettleContinuation(bool continuable);
    // Client, after the login: a new game in which it plays black; nothing moves before Start.
    void PrepareClientGame();
    // Client: a new game as the server assigned the colours (`clientWhite`); the client's clock
    // is at zero, and after a reset the captured pieces go.
    void TakeAssignedColour(bool clientWhite, bool reset);
    // Client's Start of a new game: the initial position, no captures, both clocks at zero.
    void ResetForNewGame();
    // Client: the game the server transferred, listed anew.
    void TakeTransferredGame(const files::GameFile& file);
    // Client: the transferred game settled with the client's clock and the colours its
    // orientation gives; a game that has ended keeps no result text of its replay.
    void SettleTransferredGame(int clientSeconds, bool ended);
    // Client: a new connection starts with an empty list.
    void ClearMoveList();
    // The game runs from now on.
    void StartGame();

    // The turn.
    // The turn passes to the local player (the board and the result command open) or away from
    // him (both close).
    void OpenTurn();
    void CloseTurn();
    // The board alone opens or closes to moves (the result command stays as it is).
    void OpenBoard();
    void CloseBoard();
    // The last moves are no longer shown from the list.
    void ForgetLastMoves();

    // Moves and results.
    // Makes the partner's move from `from` to `to` with `piece` standing on `to` afterwards (for
    // a promotion the new piece; its sign is ignored) when it is a legal move of the current
    // position; otherwise nothing changes. A made move becomes current with the rules' verdict,
    // joins the list, leaves the partner's last-move record and counts its capture.
    std::optional<PartnerMoveReport> ApplyPartnerMove(
        rules::SquareCode from, rules::SquareCode to, int piece);
    // Takes the own move that led to the current position: fills the own last-move record and
    // counts its capture. Nothing when the current position has no predecessor.
    std::optional<OwnMove> TakeOwnNetworkMove();
    // Ends the game at the current position with the partner's declared result: what followed
    // is gone, the code and its text are stored and the text ends the list.
    void TakePartnerResult(std::uint8_t result);

    // The clocks.
    // A side's thinking time in seconds, as a message or the transferred file gave it.
    void TakeClock(NetworkSide side, int seconds);
    // The side's clock runs on by the seconds its turn took.
    void AddThinkingTime(NetworkSide side, int seconds);
    // The client shows the server's clock as the text it last received.
    void TakeServerClockText(const std::string& clock);

    // The session's outcomes.
    // The nicknames both sides agreed on.
    void AgreeNames(const std::string& server, const std::string& client);
    // The mate-in-3 watch is on or off on both sides.
    void SwitchMateWatch(bool on);
    // Server: the game was written under `bareName`, which the save notice names; the window
    // closes next, and a running game's board closes first.
    void TakeOwnSave(const std::string& bareName, bool running);
    // Client: the server saved the game under `savedName`: the list ends with the save.
    void TakeSaveNotice(const std::string& savedName);
    // The run cannot go on; the window closes next.
    void ExpectClosing();

private:
    // The game Start begins is the one now shown.
    void KeepAsPrepared();
    void DropCaptures();
    // The list line, the capture and the record of a move that just became current.
    void BookMove(
        const rules::PositionNode& before, const std::string& moveText, LastMoveRecord& record);
};

} // namespace game
