// The server's save and continuation: the network save dialog, the save notice, and a saved
// game loaded to go on with and sent to the client.

#include "board_ui/network_play.h"
#include "board_ui/player_panels.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "game/save_rules.h"

namespace board_ui {

std::optional<std::string> NetworkPlay::WriteNetworkGame(std::uint8_t resultCode)
{
    if (!m_state.game.history || !m_setup.fileDialog)
        return std::nullopt;
    const auto path = m_setup.fileDialog(
        files::NetworkSaveDialog(m_setup.programDirectory(), m_state.game.history->Size()), true);
    if (!path)
        return std::nullopt;
    if (const auto failure
        = files::WriteFileSafely(*path, game::NetworkGameBytes(m_state, resultCode))) {
        WriteLogLine(QString::fromUtf8(files::HungarianMessage(failure->code))
            + QStringLiteral(": ") + QString::fromStdString(*path));
        return std::nullopt;
    }
    return files::BareFileName(*path);
}

void NetworkPlay::SaveGame()
{
    if (!m_serverRole)
        return;
    if (m_state.game.history)
        m_setup.views.showCurrent(game::DisplayMode::RedrawOnly);
    m_setup.moveArrowTimer->stop();
    auto saved = [this](const std::string& name, bool running) {
        Perform(m_serverRole->GameSaved(name, running));
        m_setup.views.closeWindow();
    };
    std::optional<std::string> name;
    switch (m_core.BeginServerSave()) {
    case game::ServerSaveCase::NotStarted:
        return;
    case game::ServerSaveCase::RunningGame:
        if ((name = WriteNetworkGame(0)))
            saved(*name, true);
        return;
    case game::ServerSaveCase::EndedGame:
        if ((name = WriteNetworkGame(m_state.game.history->Current().result)))
            return saved(*name, false);
        WriteLogLine(QString::fromStdString(m_core.DeclinedEndedGameSave()));
        return;
    case game::ServerSaveCase::DrawnGame:
        // A drawn game must be saved: the dialog comes back until the file is written.
        while (!(name = WriteNetworkGame(0)))
            WriteLogLine(QStringLiteral("Játszma mentése KÖTELEZŐ"));
        return saved(*name, false);
    }
}

void NetworkPlay::LoadContinuation()
{
    // A load while a transfer runs would start a second one beside the first.
    if (!m_serverRole || m_serverRole->TransferRunning())
        return;
    Perform(m_serverRole->OpenContinuationLoad());
    const auto path = m_setup.fileDialog
        ? m_setup.fileDialog(files::ContinuationOpenDialog(m_setup.programDirectory()), false)
        : std::nullopt;
    if (!path) {
        const net::Actions dropped = m_serverRole->DropContinuation(m_setup.stop);
        // The prepared game is drawn before the role's verdict and players go over it.
        ShowRelistedGame(game::DisplayMode::SideLabel);
        return Perform(dropped);
    }
    const auto bytes = files::LoadFileBytes(*path);
    Perform(m_serverRole->TakeContinuationFile(
        *path, bytes ? std::optional<std::string>(*bytes) : std::nullopt));
    if (!m_serverRole->ContinuationWaiting())
        return;
    ShowRelistedGame(std::nullopt);
    // The client's acknowledgements pace the transfer; the role settles the game at its end.
    Perform(m_serverRole->ContinueSavedGame());
}

void NetworkPlay::ShowRelistedGame(std::optional<game::DisplayMode> current)
{
    m_setup.views.redrawBoard();
    m_setup.views.renderMoveList();
    if (!m_state.game.history)
        return;
    if (current)
        m_setup.views.showCurrent(*current);
    else
        m_setup.views.replayMoveList();
}

} // namespace board_ui
