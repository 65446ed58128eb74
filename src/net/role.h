#pragma once

// What the server role and the client role share: the reader in front of the dispatcher, the
// clocks, the moves and results both sides send and receive, and the chat. Each event reads
// the mode run's shared state and changes it only through the network game's writer, keeps
// the session (partner, login, transfer, turn stamps) as the role's own, and returns the
// actions the window must carry out.

#include "game/mode_run_state.h"
#include "game/network_game.h"
#include "net/actions.h"
#include "net/messages.h"
#include "net/reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace net {

// Milliseconds of a steady clock; the window passes the real one, tests their own.
using NowMs = std::function<std::int64_t()>;

// How long a message that came in part may wait for its rest, and how long a message that
// may still grow waits before it is taken as it stands.
inline constexpr int IncompleteWaitMs = 1000;
inline constexpr int AmbiguousWaitMs = 250;
inline constexpr int ClockTimerMs = 900;
inline constexpr int MoveArrowMs = 500;
inline constexpr int LoginWatchdogMs = 3000;
// How long the client waits for the server's answer to its login before it gives up.
inline constexpr int LoginAnswerMs = 5000;
// The status line of a transferred game that has ended.
inline constexpr const char* NotContinuableText = "A JÁTSZMA NEM FOLYTATHATÓ";
// How long the server waits for the client to take a transferred game.
inline constexpr int TransferWaitMs = 60000;

class Role {
public:
    virtual ~Role() = default;
    Role(const Role&) = delete;
    Role& operator=(const Role&) = delete;

    // The local player's move was made and shown (the board's onOwnMoveMade).
    Actions OwnMoveMade();
    // The mate watch played the local side's move: sent like the player's own, without the
    // pending sound and keeping the info line, logged as the machine's.
    Actions MachineMoveMade();
    // The local player resigned or declared a draw (the board's onResultDeclared).
    Actions OwnResultDeclared();
    // Enter in the chat line.
    Actions ChatEnter(const std::string& text);
    // The mate watch played no move: the local player has the turn.
    Actions GiveTurn();
    // A timer of the window fired (Login is the server's).
    virtual Actions TimerFired(Timer timer);

    // Whether the partner can be sent to now.
    virtual bool PartnerPresent() const = 0;
    // Both nicknames are known and agreed (server), or the server agreed them (client).
    bool LoggedIn() const { return m_loginDone; }

protected:
    Role(game::NetworkGame& game, bool server, NowMs now);

    // Cuts received bytes into messages and dispatches each.
    void Receive(std::string_view bytes);
    // Forgets what the reader kept back (the connection ended).
    void ResetReader();
    // Handles one parsed message of the partner.
    virtual void Handle(const Message& message, std::string_view wire) = 0;

    // Collecting the actions of one event.
    template <class A> void Out(A action) { m_out.emplace_back(std::move(action)); }
    Actions Take();
    void Log(std::string text, bool fileOnly = false);
    void Send(const Message& message);
    void Ignored(std::string_view wire);

    // The sides as the state names them.
    Colour OwnColour() const;
    Colour PartnerColour() const;
    int OwnSide() const;
    int PartnerSide() const;
    game::NetworkSide OwnEnd() const;
    game::NetworkSide PartnerEnd() const;
    int OwnSeconds() const;
    int PartnerSeconds() const;
    const std::string& OwnName() const;
    const std::string& PartnerName() const;
    Panel OwnPanel() const { return m_server ? Panel::Left : Panel::Right; }
    Panel PartnerPanel() const { return m_server ? Panel::Right : Panel::Left; }
    std::string PartnerClockText() const;

    // Whole seconds since a stamp, the fraction dropped.
    int SecondsSince(std::int64_t stamp) const;
    // Takes a clock field of the partner: its seconds, or 0 (logged) when malformed.
    int TakePartnerClock(const std::string& clock);
    // The partner's total as a message carried it.
    void SetPartnerClock(const std::string& clock);

    void DrawOwnPanel(bool active);
    void DrawPartnerPanel(bool active);
    // The local player's turn begins at Start / the partner's turn begins.
    void BeginOwnTurnAtStart();
    void BeginPartnerTurnAtStart();
    // "k(score): ", the two thinking times and the line that offers the save.
    void ScoreLines(const std::string& first, int code, bool withSec);
    // The status line for the current position: the side to move, or "VÉGE" once the game has
    // ended.
    void ShowTurn();

    // Whether a partner's move or result may come now: the game runs and it is his turn.
    bool PartnersTurn() const;
    void HandleMove(const Move& move, std::string_view wire);
    void HandleResult(const ResultDeclared& result, std::string_view wire);
    void HandleChat(const Chat& chat);

    // The writer of the shared state, and the state as the role reads it.
    game::NetworkGame& m_game;
    const game::ModeRunState& m_state;
    bool m_server;
    NowMs m_now;
    Reader m_reader;
    // The server's own game-ending move waits for the client's confirmation.
    bool m_awaitingConfirmation = false;
    bool m_loginDone = false;
    // Milliseconds of the role's clock when each side's turn began.
    std::int64_t m_ownTurnStart = 0;
    std::int64_t m_partnerTurnStart = 0;

private:
    Actions SendOwnMove(bool machine);
    void Dispatch(const Frame& frame);
    void UpdateReassemblyTimer();

    Actions m_out;
    Reader::Pending m_timerFor = Reader::Pending::None;
};

// Text from the wire made fit for a line: control characters become "?".
std::string Printable(std::string text);

// A nickname as the roles take it: "NickName" when empty or starting with a blank, at most
// 20 characters.
std::string Nickname(const std::string& text);

} // namespace net
