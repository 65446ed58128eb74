// The save and load commands of the analyser; the server's go to the network part.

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

namespace board_ui {

namespace {

// A string_view need not end in a null character, so the size is passed explicitly.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TForm1::OnSaveClicked()
{
    // In server mode the network side saves; in the analyser, a save is refused while a piece is
    // lifted; other modes do nothing.
    if (m_state.GameMode == resources::GameMode::Server)
        m_networkPlay->SaveGame();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        AnalyserSave();
}

void TForm1::OnLoadClicked()
{
    if (m_state.GameMode == resources::GameMode::Server)
        m_networkPlay->LoadContinuation();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        AnalyserLoad();
}

void TForm1::AnalyserSave()
{
    // Without a history there is nothing to save, and without a file dialog no path can be asked
    // for.
    if (!m_state.game.history || !m_services.fileDialog)
        return;
    // The header dialog's changes go into the file only; the game keeps its header.
    files::GameHeader header = m_state.game.gameHeader;
    bool comment = false;
    // The comment question comes only after a move was made, and the header dialog only after a
    // yes.
    if (m_state.game.MoveWasMade) {
        const QRect anchor = AnchorRect(Anchor::Save);
        comment = m_services.yesNoPopup
            && m_services.yesNoPopup->AskYesNo(
                *this, FromUtf8(files::AddCommentQuestion), anchor.y(), anchor.x());
        if (comment && m_services.gameHeaderDialog)
            m_services.gameHeaderDialog(header);
    }
    // The bytes are built before the path is asked for, so cancelling the dialog writes nothing.
    const std::string bytes = game::AnalyserSaveBytes(m_state, header, comment);
    const rules::GameHistory& history = *m_state.game.history;
    const auto path = m_services.fileDialog(
        files::AnalyserSaveDialog(m_services.programDirectory, history.Size()), true);
    if (!path)
        return;
    // A write failure shows its code's message and skips the status and the modal result.
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        messageLine->setText(FromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    if (m_services.launcherStatus)
        m_services.launcherStatus(FromUtf8(files::AnalyserSavedStatus(files::BareFileName(*path))));
    // Reached only after a successful write.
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
    messageLine->clear();
    // A refusal leaves the current game as it was and shows its reason.
    auto read = files::ReadAnalyserLoad(*path);
    if (!read) {
        // The label wraps or shrinks a long reason within its room.
        messageLine->setText(FromUtf8(files::LoadRefusalMessage(read.failure)));
        return;
    }
    m_core.game.TakeLoadedAnalyserFile(*read);
    SetCaption(QString::fromStdString(*path));
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    RenderMoveList();
    // Only a game file switches the window to its analysis look; any other content keeps the
    // current buttons and caption word.
    if (read->content == files::FileContent::Game) {
        for (QWidget* hidden :
            std::initializer_list<QWidget*> { editorOverlay, loadButton, continueButton })
            hidden->hide();
        m_solver->SetButtonShown(false);
        saveButton->show();
        takeBackButton->show();
        m_caption.word = QStringLiteral("ELEMZÉS - ");
        setWindowTitle(m_caption.Text());
    }
    // Board and move list are redrawn and replayed for every successful load.
    RedrawBoard();
    ReplayMoveList();
}

void TForm1::SaveShownPosition()
{
    // Works only in demo mode with a history present.
    if (!m_state.demo.On || !m_state.game.history)
        return;
    // A position that fails the export check stops here, before any question or dialog.
    const game::ExportCheck check = m_core.game.CheckShownPositionForExport();
    if (!check.selectable) {
        messageLine->setText(QStringLiteral("Nem szelektálható állás"));
        return;
    }
    const QRect anchor = AnchorRect(Anchor::Exit);
    const bool carryFlags = m_services.yesNoPopup
        && m_services.yesNoPopup->AskYesNo(
            *this, QStringLiteral("Flageket átörökíteni? "), anchor.y(), anchor.x());
    const std::string bytes = game::ExportedPositionBytes(m_state, check, carryFlags);
    // Without a file dialog the path stays empty and the export ends quietly.
    const auto path = m_services.fileDialog ? m_services.fileDialog(
                          files::SelectedPositionSaveDialog(m_services.programDirectory), true)
                                            : std::nullopt;
    if (!path)
        return;
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        messageLine->setText(FromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    // Success goes to the info line, while failures go to the message line.
    infoLine->setText(FromUtf8(files::ExportSavedStatus(files::BareFileName(*path))));
}

} // namespace board_ui
