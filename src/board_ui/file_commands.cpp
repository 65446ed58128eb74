// The save and load commands of the analyser and the server.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/pgn_reader.h"
#include "files/safe_write.h"
#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/game_operations.h"
#include "game/position_export.h"
#include "game/save_rules.h"
#include "net/server_role.h"

namespace board_ui {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TForm1::Button3Click()
{
    if (m_state.GameMode == resources::GameMode::Server)
        ServerSave();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        AnalyserSave();
}

void TForm1::Button6Click()
{
    // A load while a transfer runs would start a second one inside the first.
    if (m_state.GameMode == resources::GameMode::Server && InputOpen())
        ServerContinuationLoad();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        AnalyserLoad();
}

void TForm1::AnalyserSave()
{
    if (!m_state.game.history || !m_services.fileDialog)
        return;
    // The header dialog's changes go into the file only; the game keeps its header.
    files::GameHeader header = m_state.game.gameHeader;
    bool comment = false;
    if (m_state.game.MoveWasMade) {
        const QRect anchor = AnchorRect(Anchor::Save);
        comment = m_services.yesNoPopup
            && m_services.yesNoPopup->AskYesNo(
                *this, FromUtf8(files::AddCommentQuestion), anchor.y(), anchor.x());
        if (comment && m_services.gameHeaderDialog)
            m_services.gameHeaderDialog(header);
    }
    const std::string bytes = game::AnalyserSaveBytes(m_state, header, comment);
    const rules::GameHistory& history = *m_state.game.history;
    const auto path = m_services.fileDialog(
        files::AnalyserSaveDialog(m_services.programDirectory, history.Size()), true);
    if (!path)
        return;
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        Label4->setText(FromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    if (m_services.launcherStatus)
        m_services.launcherStatus(FromUtf8(files::AnalyserSavedStatus(files::BareFileName(*path))));
    SetModalResult(platform::mrCancel);
}

void TForm1::AnalyserLoad()
{
    if (!m_services.fileDialog)
        return;
    const auto path
        = m_services.fileDialog(files::AnalyserOpenDialog(m_services.programDirectory), false);
    if (!path)
        return;
    // Every attempt starts clean: an old message would seem to speak of this file.
    Label4->clear();
    auto read = files::ReadAnalyserLoad(*path);
    if (!read) {
        // The label wraps or shrinks a long reason within its room.
        Label4->setText(FromUtf8(files::LoadRefusalMessage(read.failure)));
        return;
    }
    m_core.game.TakeLoadedAnalyserFile(*read);
    setWindowTitle(QString::fromStdString(*path));
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    RenderMoveList();
    if (read->content == files::FileContent::Game) {
        for (QWidget* hidden : std::initializer_list<QWidget*> { Image3, Button6, Button7 })
            hidden->hide();
        m_solver->SetButtonShown(false);
        Button3->show();
        Button11->show();
        setWindowTitle(QStringLiteral("ELEMZÉS - ") + QString::fromStdString(*path));
    }
    RedrawBoard();
    ReplayMoveList();
}

void TForm1::PozcimentseAltS1Click()
{
    if (!m_state.demo.On || !m_state.game.history)
        return;
    const game::ExportCheck check = m_core.game.CheckShownPositionForExport();
    if (!check.selectable) {
        Label4->setText(QStringLiteral("Nem szelektálható állás"));
        return;
    }
    const QRect anchor = AnchorRect(Anchor::Exit);
    const bool carryFlags = m_services.yesNoPopup
        && m_services.yesNoPopup->AskYesNo(
            *this, QStringLiteral("Flageket átörökíteni? "), anchor.y(), anchor.x());
    const std::string bytes = game::ExportedPositionBytes(m_state, check, carryFlags);
    const auto path = m_services.fileDialog ? m_services.fileDialog(
                          files::SelectedPositionSaveDialog(m_services.programDirectory), true)
                                            : std::nullopt;
    if (!path)
        return;
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        Label4->setText(FromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    Label_info->setText(FromUtf8(files::ExportSavedStatus(files::BareFileName(*path))));
}

bool TForm1::WriteNetworkGame(std::uint8_t resultCode)
{
    if (!m_state.game.history || !m_services.fileDialog)
        return false;
    const auto path = m_services.fileDialog(
        files::NetworkSaveDialog(m_services.programDirectory, m_state.game.history->Size()), true);
    if (!path)
        return false;
    if (const auto failure
        = files::WriteFileSafely(*path, game::NetworkGameBytes(m_state, resultCode))) {
        WriteLogLine(FromUtf8(files::HungarianMessage(failure->code)) + QStringLiteral(": ")
            + QString::fromStdString(*path));
        return false;
    }
    m_core.game.TakeSavedFileName(files::BareFileName(*path));
    return true;
}

void TForm1::SendSaveNotice()
{
    const net::GameSaved notice = net::SaveNotice(m_state);
    const QString savedName = QString::fromStdString(m_state.net.SavedFileName);
    WriteLogLine(QStringLiteral("Elmentve: ") + savedName);
    WriteLogLine(QStringLiteral("KILÉPÉS: Jobb felső X gomb"));
    Button3->setEnabled(false);
    m_core.game.ExpectClosing();
    if (sendToPartner)
        sendToPartner(notice);
}

void TForm1::ServerSave()
{
    if (m_state.game.history)
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    TimerLepjel->stop();
    auto saved = [this] {
        SendSaveNotice();
        SetModalResult(platform::mrCancel);
    };
    switch (m_core.game.BeginServerSave()) {
    case game::ServerSaveCase::NotStarted:
        return;
    case game::ServerSaveCase::RunningGame:
        if (WriteNetworkGame(0)) {
            TimerSajat->stop();
            TimerPartner->stop();
            m_core.game.CloseInput();
            saved();
        }
        return;
    case game::ServerSaveCase::EndedGame:
        if (WriteNetworkGame(m_state.game.history->Current().result))
            return saved();
        WriteLogLine(QString::fromStdString(m_core.game.DeclinedEndedGameSave()));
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

void TForm1::CancelContinuation()
{
    m_core.game.CancelContinuation();
    RenderMoveList();
    RedrawBoard();
    ReplayMoveList();
    m_core.game.DropResultText();
    const QString server = QString::fromStdString(game::ColourInitial(m_state.net.serverColour));
    const QString client = QString::fromStdString(game::ColourInitial(m_state.net.clientColour));
    DrawLeftPlayerPanel(
        server, QString::fromStdString(m_state.net.serverName), 0, QStringLiteral("00:00:00"));
    DrawRightPlayerPanel(
        client, QString::fromStdString(m_state.net.clientName), 0, QStringLiteral("00:00:00"));
    DrawCapturedTables();
    WriteLogLine(QStringLiteral("Visszatöltés ignorálva"));
    if (sendToPartner)
        sendToPartner(net::ContinuationColourReset(m_state));
    Button1->setEnabled(true);
}

void TForm1::ServerContinuationLoad()
{
    m_network->SetStartEnabled(true);
    Button1->setEnabled(false);
    const auto path = m_services.fileDialog
        ? m_services.fileDialog(files::ContinuationOpenDialog(m_services.programDirectory), false)
        : std::nullopt;
    if (!path)
        return CancelContinuation();
    auto bytes = files::LoadFileBytes(*path);
    auto leading
        = bytes ? files::ReadLeadingRecord(*bytes) : decltype(files::ReadLeadingRecord("")) {};
    m_core.game.ClearCapturedPieces();
    DrawCapturedTables();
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
    m_core.game.TakeContinuationGame(info, *game);
    RenderMoveList();
    RedrawBoard();
    ReplayMoveList();
    auto notContinuable = [this] {
        QFont plain = Label3->font();
        plain.setBold(false);
        Label3->setFont(plain);
        Label3->setText(QStringLiteral("A JÁTSZMA NEM FOLYTATHATÓ"));
    };
    if (info.resultCode != 0) {
        notContinuable();
        m_network->SetStartEnabled(false);
    }
    if (transferGame) {
        transferGame(*bytes, files::BareFileName(*path));
        // The transfer is paced by the client's acknowledgements; it ends with the last one,
        // when the client goes, or after a minute without an end.
        PumpUntil(
            [this] {
                return m_state.net.TransferDone || (partnerConnected && !partnerConnected());
            },
            std::chrono::minutes(1));
        m_core.game.EndTransferWait();
        // The transfer kept Start and the loads shut; with the client still there they open
        // again, Start only for a game that can go on.
        const bool partner = partnerConnected && partnerConnected();
        m_network->SetStartEnabled(partner && info.resultCode == 0);
        Button6->setEnabled(partner);
    }
    WriteLogLine(QString::fromStdString(files::ContinuationPlayersLine(info)));
    if (info.resultCode != 0)
        notContinuable();
    m_core.game.SettleContinuation(info.resultCode == 0);
    DrawLeftPlayerPanel(QString::fromStdString(game::ColourInitial(m_state.net.serverColour)),
        QString::fromStdString(m_state.net.serverName), 0,
        QString::fromStdString(files::TextFieldReader(info.serverClock)));
    DrawRightPlayerPanel(QString::fromStdString(game::ColourInitial(m_state.net.clientColour)),
        QString::fromStdString(m_state.net.clientName), 0,
        QString::fromStdString(files::TextFieldReader(info.clientClock)));
    ShowCapturedTables();
}

} // namespace board_ui
