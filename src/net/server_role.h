#pragma once

// The server's side of a network game: one partner, logged in under an agreed nickname,
// the game prepared, flipped or continued with a transfer, started, and every message of
// the client answered.

#include "files/game_file_reader.h"
#include "net/role.h"

#include <optional>
#include <string>
#include <string_view>

namespace net {

// How the sending of a saved game to the client stands.
enum class TransferStage {
    Idle, // none was asked for
    Waiting, // the start was sent; the client's first acknowledgement is awaited
    Receiving, // the client takes the records
    Done, // the client acknowledged the end
    Failed, // nobody to send to, the client went, or the wait ran out
};

class ServerRole : public Role {
public:
    ServerRole(game::NetworkGame& game, NowMs now);

    // Socket events; `connection` is the window's handle of one connection. `count` is the
    // number of live connections the server socket holds, this one included; `remaining` the
    // number still live once this one has gone.
    Actions ClientConnect(int connection, const std::string& address, int count);
    Actions ClientRead(int connection, std::string_view bytes);
    Actions ClientDisconnect(int connection, const std::string& address, int remaining);
    Actions ClientError(int connection, const std::string& address, int errorCode, int eventNumber);

    // "Login" with the text of the nickname box and the socket's local address.
    Actions LoginClick(const std::string& nicknameBox, const std::string& localAddress);
    // "Start".
    Actions StartClick();
    // "Fordítás V/S" before the start: the players exchange colours.
    Actions ColourFlip();
    // Sends a saved game (its file bytes and bare name) to the client, paced by his
    // acknowledgements; it ends with the last one, when he goes, or after TransferWaitMs (at
    // once without a partner).
    Actions BeginTransfer(const std::string& fileBytes, const std::string& bareName);
    // The server's continuation of a saved game ("Visszatöltés").
    // The file is being chosen: Start is open and the colours stay as they are.
    Actions OpenContinuationLoad();
    // The chosen file (`path`; its bytes, or nothing when it could not be read): the captured
    // pieces of the game before it go and the load is logged. A saved game becomes the state's
    // game and waits for ContinueSavedGame; anything else is logged and changes nothing more.
    Actions TakeContinuationFile(const std::string& path, const std::optional<std::string>& bytes);
    // Whether a game taken from a file waits to be sent to the client.
    bool ContinuationWaiting() const { return m_waiting.has_value(); }
    // The waiting game goes to the client; when the transfer has ended it is settled as
    // continuable or not, and Start and the load open again while the client is there.
    Actions ContinueSavedGame();
    // No file was chosen: the prepared game returns with its players at zero, the client is
    // told the colours it has, and they may be exchanged again.
    Actions DropContinuation(const rules::StopProgram& stop);
    // The game was written under `bareName`: the client is told and the window closes next;
    // a running game stops its clocks and the board first.
    Actions GameSaved(const std::string& bareName, bool running);
    // Alt+K with the address of the socket's first connection and the connection count.
    Actions Disqualify(const std::string& firstConnectionAddress, int count);
    // The mate watch was switched on or off.
    Actions MateWatchSwitched(bool on);

    Actions TimerFired(Timer timer) override;
    bool PartnerPresent() const override;
    // A reconnect was refused because a game had been agreed.
    bool ReconnectRefused() const { return m_reconnectRefused; }
    // Whether a saved game is being sent to the client, and how the last one stands.
    bool TransferRunning() const { return m_transfer.has_value(); }
    TransferStage Stage() const { return m_stage; }
    // The connection of the partner the messages go to; nothing without one.
    std::optional<int> PartnerConnection() const;

private:
    void Handle(const Message& message, std::string_view wire) override;
    void OnLogin(const Login& login, std::string_view wire);
    void AgreeNicknames();
    void GameSetUp();
    void OnAck(std::string_view wire);
    void OnAckEnd(std::string_view wire);
    void OnConfirmed(const GameEndConfirmed& confirmed, std::string_view wire);
    void PartnerGone(const std::string& address, int remaining);
    void EndTransfer(TransferStage end);
    // The actions of an event, with the continuation settled last when its transfer ended.
    Actions TakeSettled();
    void SettleContinuation(const files::LoadedGameInfo& info);

    // The one partner: his connection and address, when he came, and how far he got.
    struct Partner {
        int connection = 0;
        std::string address;
        std::int64_t connectTime = 0;
        // The nickname of his login, until both are agreed.
        std::string nickname;
        bool loggedIn = false;
        // Closed by the watchdog or Alt+K; its disconnect is still to come.
        bool dropping = false;
    };
    std::optional<Partner> m_partner;
    bool m_ownLoggedIn = false;
    std::string m_ownAddress;
    std::string m_ownName;
    // The address Alt+K dropped, and the flags its disconnect and later ones read.
    std::string m_disqualifiedAddress;
    bool m_expectedDisconnect = false;
    bool m_reconnectRefused = false;
    bool m_lineBreak = false;

    struct Sending {
        std::string bytes;
        std::size_t offset = 0;
        std::string name;
        bool endSent = false;
    };
    std::optional<Sending> m_transfer;
    TransferStage m_stage = TransferStage::Idle;
    // The continued game whose transfer is under way, settled when it ends.
    std::optional<files::LoadedGameInfo> m_continuation;
    // A game taken from a file, not yet sent.
    struct WaitingGame {
        files::LoadedGameInfo info;
        std::string bytes;
        std::string bareName;
    };
    std::optional<WaitingGame> m_waiting;
    bool m_settleDue = false;
};

// The server's save notice: its colour, the game's result, its clock and the saved file's name.
GameSaved SaveNotice(const game::ModeRunState& state);
// The colours back as they were when the server drops the continuation: the client's colour.
ColourReset ContinuationColourReset(const game::ModeRunState& state);

} // namespace net
