#pragma once

// The client's side of a network game: connect and log in, take the colour the server
// assigns or the game it transfers, start when the server starts, and answer the server's
// moves, results and save.

#include "net/role.h"

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The event number of a socket error raised while connecting.
constexpr int ConnectEvent = 3;

// What a failed connect means for the user, in one Hungarian line (a refused connection: no
// server at that address; an unreachable network); empty for any other error.
std::string_view ConnectFailureText(int errorCode, int eventNumber);

class ClientRole : public Role {
public:
    // What the next Start begins.
    enum class Ready {
        NotYet,
        TransferredGame, // a transferred game can go on
        TransferredEnded, // the transferred game has ended and cannot go on
        NewGame,
    };

    ClientRole(game::NetworkGame& game, NowMs now);

    // The connect switch was ticked (with the server address given) or cleared.
    Actions OnlineClick(bool ticked, const std::string& serverAddress);
    // Socket events. `active`: the socket still counts as open in its connect event.
    Actions Connected(const std::string& localAddress, bool active, const std::string& nicknameBox);
    Actions Read(std::string_view bytes);
    Actions Disconnected();
    Actions Error(int errorCode, int eventNumber);

    // The login deadline (Timer::Login) gives up on a server that never answers.
    Actions TimerFired(Timer timer) override;
    bool PartnerPresent() const override { return m_connected; }
    Ready ReadyFor() const { return m_ready; }

private:
    void Handle(const Message& message, std::string_view wire) override;
    void OnNames(const std::string& serverNickname, bool clashed, std::string_view wire);
    void PrepareAfterLogin();
    void OnColour(Colour clientColour, bool reset, std::string_view wire);
    void OnStart(std::string_view wire);
    void OnTransferStart(std::string_view wire);
    void OnTransferRecord(const TransferRecord& record, std::string_view wire);
    void OnTransferEnd(const TransferEnd& end, std::string_view wire);
    void ReportTransferredGame(const std::string& fileName);
    void OnSaved(const GameSaved& saved, std::string_view wire);
    void OnMateWatch(bool on, std::string_view wire);
    // After login and before the start: colours, transfers and Start may come.
    bool Preparing() const;

    bool m_connected = false;
    // The login went unanswered and the connection is being closed for another try.
    bool m_retrying = false;
    std::string m_serverAddress = "localhost";
    // The game was saved by the server: nothing more happens in it.
    bool m_saved = false;
    std::optional<std::string> m_transfer;
    Ready m_ready = Ready::NotYet;
    // The own nickname, until the server agrees it.
    std::string m_ownName;
};

} // namespace net
