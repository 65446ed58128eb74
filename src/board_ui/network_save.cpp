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

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool NetworkPlay::WriteNetworkGame(std::uint8_t resultCode)
{
    if (!m_state.game.history || !m_setup.fileDialog)
        return false;
    const auto path = m_setup.fileDialog(
        files::NetworkSaveDialog(m_setup.programDirectory(), m_state.game.history->Size()), true);
    if (!path)
        return false;
    if (const auto failure
        = files::WriteFileSafely(*path, game::NetworkGameBytes(m_state, resultCode))) {
        WriteLogLine(FromUtf8(files::HungarianMessage(failure->code)) + QStringLiteral(": ")
            + QString::fromStdString(*path));
        return false;
    }
    m_core.TakeSavedFileName(files::BareFileName(*path));
    return true;
}

void NetworkPlay::SendSaveNotice()
{
    const net::GameSaved notice = net::SaveNotice(m_state);
    const QString savedName = QString::fromStdString(m_state.net.SavedFileName);
    WriteLogLine(QStringLiteral("Elmentve: ") + savedName);
    WriteLogLine(QStringLiteral("KILÉPÉS: Jobb felső X gomb"));
    m_setup.saveButton->setEnabled(false);
    m_core.ExpectClosing();
    if (m_serverRole)
        Perform(m_serverRole->SendToPartner(notice));
}

void NetworkPlay::SaveGame()
{
    if (m_state.game.history)
        m_setup.views.showCurrent(game::DisplayMode::RedrawOnly);
    m_setup.moveArrowTimer->stop();
    auto saved = [this] {
        SendSaveNotice();
        m_setup.views.closeWindow();
    };
    switch (m_core.BeginServerSave()) {
    case game::ServerSaveCase::NotStarted:
        return;
    case game::ServerSaveCase::RunningGame:
        if (WriteNetworkGame(0)) {
            TimerSajat->stop();
            TimerPartner->stop();
            m_core.CloseInput();
            saved();
        }
        return;
    case game::ServerSaveCase::EndedGame:
        if (WriteNetworkGame(m_state.game.history->Current().result))
            return saved();
        WriteLogLine(QString::fromStdString(m_core.DeclinedEndedGameSave()));
        return;
    case game::ServerSaveCase::DrawnGame:
        // A drawn game must be saved: the dialog comes back until the file is written.
        if (!WriteNetworkGame(0)) {
            do
                WriteLogLine(QStringLiteral("Játszma mentése KÖTELEZŐ"));
            while (!WriteNetworkGame(0));
        }
        return saved();
    }
}

void NetworkPlay::DrawPlayerPanels(const QString& serverClock, const QString& clientClock)
{
    m_setup.players->Draw(net::Panel::Left,
        QString::fromStdString(game::ColourInitial(m_state.net.serverColour)),
        QString::fromStdString(m_state.net.serverName), false, serverClock);
    m_setup.players->Draw(net::Panel::Right,
        QString::fromStdString(game::ColourInitial(m_state.net.clientColour)),
        QString::fromStdString(m_state.net.clientName), false, clientClock);
}

void NetworkPlay::CancelContinuation()
{
    m_core.CancelContinuation();
    m_setup.views.renderMoveList();
    m_setup.views.redrawBoard();
    m_setup.views.replayMoveList();
    m_core.DropResultText();
    DrawPlayerPanels(QStringLiteral("00:00:00"), QStringLiteral("00:00:00"));
    m_setup.views.clearCapturedTables();
    WriteLogLine(QStringLiteral("Visszatöltés ignorálva"));
    if (m_serverRole)
        Perform(m_serverRole->SendToPartner(net::ContinuationColourReset(m_state)));
    m_setup.flipButton->setEnabled(true);
}

void NetworkPlay::ShowNotContinuable()
{
    m_setup.views.setStatus(QStringLiteral("A JÁTSZMA NEM FOLYTATHATÓ"), false);
}

void NetworkPlay::LoadContinuation()
{
    m_panel->SetStartEnabled(true);
    m_setup.flipButton->setEnabled(false);
    const auto path = m_setup.fileDialog
        ? m_setup.fileDialog(files::ContinuationOpenDialog(m_setup.programDirectory()), false)
        : std::nullopt;
    if (!path)
        return CancelContinuation();
    auto bytes = files::LoadFileBytes(*path);
    auto leading
        = bytes ? files::ReadLeadingRecord(*bytes) : decltype(files::ReadLeadingRecord("")) {};
    m_core.ClearCapturedPieces();
    m_setup.views.clearCapturedTables();
    WriteLogLine(QStringLiteral("Visszatöltve: ") + QString::fromStdString(*path));
    if (!leading || leading->fileKind != files::KindGame) {
        WriteLogLine(FromUtf8(files::NotLanxLogLine));
        return;
    }
    auto game = files::ReadGameFromStream(*bytes);
    if (!game) {
        // A damaged file changes nothing: the prepared game stays.
        WriteLogLine(FromUtf8(files::HungarianMessage(game.failure.code)));
        return;
    }
    const files::LoadedGameInfo& info = leading->info;
    m_core.TakeContinuationGame(info, *game);
    m_setup.views.renderMoveList();
    m_setup.views.redrawBoard();
    m_setup.views.replayMoveList();
    if (info.resultCode != 0) {
        ShowNotContinuable();
        m_panel->SetStartEnabled(false);
    }
    if (m_serverRole) {
        Perform(m_serverRole->BeginTransfer(*bytes, files::BareFileName(*path)));
        // The transfer is paced by the client's acknowledgements; it ends with the last one,
        // when the client goes, or after a minute without an end.
        m_setup.pumpUntil(
            [this] {
                return m_state.net.TransferDone || !m_serverRole || !m_serverRole->PartnerPresent();
            },
            std::chrono::minutes(1));
        m_core.EndTransferWait();
        // The transfer kept Start and the loads shut; with the client still there they open
        // again, Start only for a game that can go on.
        const bool partner = m_serverRole && m_serverRole->PartnerPresent();
        m_panel->SetStartEnabled(partner && info.resultCode == 0);
        m_setup.loadButton->setEnabled(partner);
    }
    WriteLogLine(QString::fromStdString(files::ContinuationPlayersLine(info)));
    if (info.resultCode != 0)
        ShowNotContinuable();
    m_core.SettleContinuation(info.resultCode == 0);
    DrawPlayerPanels(QString::fromStdString(files::TextFieldReader(info.serverClock)),
        QString::fromStdString(files::TextFieldReader(info.clientClock)));
    m_setup.views.showCapturedTables();
}

} // namespace board_ui
