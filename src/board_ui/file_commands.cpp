// The save and load commands of the analyser and the server.

#include "board_ui/captured_pieces.h"
#include "board_ui/clock_text.h"
#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace board_ui {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TForm1::Button3Click()
{
    if (state.GameMode == shell::GameMode::Server)
        ServerSave();
    else if (state.GameMode == shell::GameMode::Analyser && state.input.PieceLifted == 0)
        AnalyserSave();
}

void TForm1::Button6Click()
{
    if (state.GameMode == shell::GameMode::Server)
        ServerContinuationLoad();
    else if (state.GameMode == shell::GameMode::Analyser && state.input.PieceLifted == 0)
        AnalyserLoad();
}

void TForm1::AnalyserSave()
{
    if (!state.game.history || !m_services.fileDialog)
        return;
    files::GameHeader& header = state.game.gameHeader;
    const files::GameHeader backup = header;
    if (Demo1->menuAction()->isEnabled()) {
        const bool comment = m_services.yesNoPopup
            && m_services.yesNoPopup->AskYesNo(*this, FromUtf8(files::AddCommentQuestion), Button3->y(), Button3->x());
        if (comment && m_services.gameHeaderDialog)
            m_services.gameHeaderDialog(header);
        else if (!comment)
            files::ClearCommentLines(header);
    } else {
        files::PrepareStartPositionHeader(header);
    }
    const rules::GameHistory& history = *state.game.history;
    files::SaveFields fields;
    fields.header = header;
    fields.whiteAtBottom = state.board.WhiteAtBottom;
    fields.resultCode = history.Current().result;
    fields.captured = state.game.capturedPieceTable;
    const std::string bytes = files::BuildAnalysedGameFile(fields, history);
    header = backup;
    const auto path = m_services.fileDialog(files::AnalyserSaveDialog(m_services.programDirectory, history.Size()), true);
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
    const auto path = m_services.fileDialog(files::AnalyserOpenDialog(m_services.programDirectory), false);
    if (!path)
        return;
    auto read = files::QuickReadAnalyserFileByName(*path);
    if (!read) {
        // Another program's file is passed over in silence; a damaged one is named.
        if (read.failure.code != files::FileError::NotThisSystem)
            Label4->setText(FromUtf8(files::HungarianMessage(read.failure.code)));
        return;
    }
    const files::GameFile& file = read->file;
    setWindowTitle(QString::fromStdString(*path));
    files::TakeQuickReadHeader(state.game.gameHeader, file);
    state.game.loadedInfo = file.info;
    state.board.WhiteAtBottom = file.info.whiteAtBottom == 0 ? 0 : 1;
    state.game.capturedPieceTable = file.captured;
    state.game.PendingCapture = TableReplaced;
    if (read->content == files::FileContent::Puzzle) {
        state.puzzle.ProblemMoveCount = file.problemMoveCount;
        state.puzzle.description = QString::fromStdString(file.descriptionUtf8);
    }
    state.ModeSoundFlags.Set(shell::GameMode::Analyser, 1);
    m_sounds->RefreshSoundOn(state.ModeSoundFlags);
    Memo1->Clear();
    if (read->content == files::FileContent::Game) {
        state.WorkPhase = Analysis;
        for (QWidget* hidden : std::initializer_list<QWidget*> { Image3, Button6, Button7, Button5 })
            hidden->hide();
        Button3->show();
        Button11->show();
        setWindowTitle(QStringLiteral("ELEMZÉS - ") + QString::fromStdString(*path));
        Demo1->menuAction()->setEnabled(true);
        state.game.history.emplace(files::HistoryOf(file));
    } else {
        state.game.history.emplace(file.positions.front());
        state.editor.PositionEdited = 0;
    }
    state.input.FirstMovePending = 1;
    state.input.ownLastMove.kind = 0;
    RedrawBoard();
    ReplayMoveList();
}

bool TForm1::WriteNetworkGame(std::uint8_t resultCode)
{
    if (!state.game.history || !m_services.fileDialog)
        return false;
    const rules::GameHistory& history = *state.game.history;
    const auto path = m_services.fileDialog(files::NetworkSaveDialog(m_services.programDirectory, history.Size()), true);
    if (!path)
        return false;
    files::SaveFields fields;
    fields.header = state.game.gameHeader;
    files::PrepareNetworkHeader(fields.header, state.net.serverName.toStdString(), state.net.clientName.toStdString(),
        FormatClock(state.net.serverClockSeconds), FormatClock(state.net.clientClockSeconds), history.Size() == 1);
    fields.whiteAtBottom = state.board.WhiteAtBottom;
    fields.resultCode = resultCode;
    fields.captured = state.game.capturedPieceTable;
    if (const auto failure = files::WriteFileSafely(*path, files::BuildNetworkGameFile(fields, history))) {
        WriteLogLine(FromUtf8(files::HungarianMessage(failure->code)) + QStringLiteral(": ")
            + QString::fromStdString(*path));
        return false;
    }
    state.net.SavedFileName = QString::fromStdString(files::BareFileName(*path));
    return true;
}

void TForm1::SendSaveNotice()
{
    const int result = state.game.history ? state.game.history->Current().result : 0;
    const QString code = QString(QChar(static_cast<char16_t>(0x40 + (result >> 4)))) + QChar(static_cast<char16_t>(0x40 + (result & 15)));
    const QString message = QStringLiteral("Z3") + state.net.serverColourLetter + code
        + QString::fromStdString(FormatClock(state.net.serverClockSeconds)) + state.net.SavedFileName;
    WriteLogLine(QStringLiteral("Elmentve: ") + state.net.SavedFileName);
    WriteLogLine(QStringLiteral("KILÉPÉS: Jobb felső X gomb"));
    Button3->setEnabled(false);
    state.ExitState = ClosingExpected;
    if (sendToPartner)
        sendToPartner(message);
}

void TForm1::ServerSave()
{
    if (state.game.history)
        ShowPosition(2, state.game.history->Current());
    TimerLepjel->stop();
    if (!state.net.GameStarted || !state.game.history)
        return;
    rules::PositionNode& current = state.game.history->Current();
    auto saved = [this] {
        SendSaveNotice();
        SetModalResult(platform::mrCancel);
    };
    if (current.result == 0) {
        if (WriteNetworkGame(0)) {
            TimerSajat->stop();
            TimerPartner->stop();
            state.input.MayMove = 0;
            saved();
        }
        return;
    }
    // A declared draw is stored as a game that can be continued later.
    if (current.result == rules::ResultCode::DrawWhiteToMove || current.result == rules::ResultCode::DrawBlackToMove)
        current.result = 0;
    if (WriteNetworkGame(current.result))
        return saved();
    if (current.result != 0) {
        if (state.ExitState == ClosingExpected) {
            WriteLogLine(QStringLiteral("Várakozás a Jobb felső X-re"));
        } else {
            state.ExitState = ServerMaySave;
            WriteLogLine(QStringLiteral("VÉGE - SERVER elmentheti a játszmát"));
        }
        return;
    }
    do
        WriteLogLine(QStringLiteral("Játszma mentése KÖTELEZŐ"));
    while (!WriteNetworkGame(0));
    saved();
}

void TForm1::CancelContinuation()
{
    state.game.history.reset();
    Memo1->Clear();
    if (state.net.StartSnapshot) {
        state.game.history.emplace(*state.net.StartSnapshot);
        state.board.WhiteAtBottom = state.net.startSnapshotWhiteAtBottom;
    }
    state.net.ContinuationState = 0;
    state.game.gameHeader = {};
    const bool white = state.board.WhiteAtBottom == 1;
    state.net.serverColourLetter = white ? QStringLiteral("V") : QStringLiteral("S");
    state.net.clientColourLetter = white ? QStringLiteral("S") : QStringLiteral("V");
    RedrawBoard();
    ReplayMoveList();
    state.game.ResultText.clear();
    DrawLeftPlayerPanel(state.net.serverColourLetter, state.net.serverName, 0, QStringLiteral("00:00:00"));
    DrawRightPlayerPanel(state.net.clientColourLetter, state.net.clientName, 0, QStringLiteral("00:00:00"));
    state.game.capturedPieceTable = {};
    DrawCapturedTables();
    state.net.serverClockSeconds = 0;
    WriteLogLine(QStringLiteral("Visszatöltés ignorálva"));
    if (sendToPartner)
        sendToPartner(QStringLiteral("SVT") + state.net.clientColourLetter);
    Button1->setEnabled(true);
}

void TForm1::ServerContinuationLoad()
{
    Start->setEnabled(true);
    Button1->setEnabled(false);
    const auto path = m_services.fileDialog
        ? m_services.fileDialog(files::ContinuationOpenDialog(m_services.programDirectory), false)
        : std::nullopt;
    if (!path)
        return CancelContinuation();
    auto bytes = files::LoadFileBytes(*path);
    auto leading = bytes ? files::ReadLeadingRecord(*bytes) : decltype(files::ReadLeadingRecord("")) {};
    state.game.capturedPieceTable = {};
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
    files::TakeNamesAndClocks(state.game.gameHeader, info);
    files::TakeCommentRecords(state.game.gameHeader, *game);
    state.game.loadedInfo = info;
    state.board.WhiteAtBottom = info.whiteAtBottom == 0 ? 0 : 1;
    state.game.history.emplace(files::HistoryOf(*game));
    state.game.capturedPieceTable = game->captured;
    Memo1->Clear();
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
        Start->setEnabled(false);
    }
    if (transferGame) {
        transferGame(*bytes);
        WaitForFlag(state.net.TransferDone);
    }
    state.net.ContinuationState = 1;
    WriteLogLine(QString::fromStdString(files::ContinuationPlayersLine(info)));
    if (info.resultCode != 0) {
        notContinuable();
        state.net.ContinuationState = 2;
    }
    const bool white = state.board.WhiteAtBottom == 1;
    state.net.serverColourLetter = white ? QStringLiteral("V") : QStringLiteral("S");
    state.net.clientColourLetter = white ? QStringLiteral("S") : QStringLiteral("V");
    DrawLeftPlayerPanel(state.net.serverColourLetter, state.net.serverName, 0,
        QString::fromStdString(files::TextFieldReader(info.serverClock)));
    DrawRightPlayerPanel(state.net.clientColourLetter, state.net.clientName, 0,
        QString::fromStdString(files::TextFieldReader(info.clientClock)));
    state.game.PendingCapture = TableReplaced;
    ShowCapturedTables();
}

void TForm1::WaitForFlag(bool& flag)
{
    while (!flag)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    flag = false;
}

} // namespace board_ui
