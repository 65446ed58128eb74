/*
 * Carries out the analyser's three file commands against the mode run's state, and reaches
 * dialogs, popups and the launcher only through the services it was given. A command returns
 * quietly when a service it needs or the game history is missing, or when the file dialog gives no
 * path. A failed write puts the error text on the message line and leaves the window as it was.
 * Saving the game and saving the shown position both build their bytes before asking for a path.
 * Loading first hands a successfully read file to the core and then to the window's showLoaded
 * callback.
 */
#include "board_ui/analyser_files.h"

#include "board_ui/dialogs.h"
#include "files/game_file_writer.h"
#include "files/pgn_reader.h"
#include "files/safe_write.h"
#include "game/position_export.h"
#include "game/save_rules.h"

namespace board_ui {

// Only the setup is moved in; the window, core and services are held by reference, so they must
// outlive this object.
AnalyserFiles::AnalyserFiles(
    QWidget& window, game::GameCore& core, MainWindowServices& services, AnalyserFilesSetup setup)
    : m_window(window)
    , m_core(core)
    , m_state(core.State())
    , m_services(services)
    , m_setup(std::move(setup))
{
}

void AnalyserFiles::SaveGame()
{
    // Without a history there is nothing to save, and without a file dialog no path can be chosen.
    if (!m_state.game.history || !m_services.fileDialog)
        return;
    // The header dialog's changes go into the file only; the game keeps its header.
    files::GameHeader header = m_state.game.gameHeader;
    bool comment = false;
    // The comment question is asked only after a move was made; otherwise the file gets no comment
    // and the game's own header.
    if (m_state.game.MoveWasMade) {
        const QRect anchor = m_setup.saveAnchor();
        // A missing popup counts as a no, so the header dialog does not open either.
        comment = m_services.yesNoPopup
            && m_services.yesNoPopup->AskYesNo(
                m_window, QString::fromUtf8(files::AddCommentQuestion), anchor.y(), anchor.x());
        if (comment && m_services.gameHeaderDialog)
            m_services.gameHeaderDialog(header);
    }
    // The bytes are built before the save dialog opens, so the header dialog's edits are already
    // in them.
    const std::string bytes = game::AnalyserSaveBytes(m_state, header, comment);
    const rules::GameHistory& history = *m_state.game.history;
    const auto path = m_services.fileDialog(
        files::AnalyserSaveDialog(m_services.programDirectory, history.Size()), true);
    if (!path)
        return;
    // WriteFileSafely returns a failure only when the write did not succeed; its code becomes the
    // message line's text, and the window stays open.
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        m_setup.messageLine->setText(QString::fromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    if (m_services.launcherStatus)
        m_services.launcherStatus(
            QString::fromUtf8(files::AnalyserSavedStatus(files::BareFileName(*path))));
    // The window closes only after a successful write; the launcher status is set first, when that
    // service exists.
    m_setup.closeWindow();
}

void AnalyserFiles::Load()
{
    if (!m_services.fileDialog)
        return;
    const auto path
        = m_services.fileDialog(files::AnalyserOpenDialog(m_services.programDirectory), false);
    if (!path)
        return;
    // Every attempt starts clean: an old message would seem to speak of this file.
    m_setup.messageLine->clear();
    // read tests false on failure and then carries the reason in read.failure; on success it
    // dereferences to the loaded file.
    auto read = files::ReadAnalyserLoad(*path);
    if (!read) {
        // The label wraps or shrinks a long reason within its room.
        m_setup.messageLine->setText(QString::fromUtf8(files::LoadRefusalMessage(read.failure)));
        return;
    }
    // The core takes the file over before the window is told, so the caption and view change only
    // once the core holds the file.
    m_core.TakeLoadedAnalyserFile(*read, *path);
    m_setup.showLoaded(read->content, *path);
}

void AnalyserFiles::SaveShownPosition()
{
    // Outside demo mode, or without a history, nothing happens, and no message is shown either.
    if (!m_state.demo.On || !m_state.game.history)
        return;
    const game::ExportCheck check = m_core.CheckShownPositionForExport();
    // A position the core marks as not selectable stops the command before any question or dialog.
    if (!check.selectable) {
        m_setup.messageLine->setText(QStringLiteral("Nem szelektálható állás"));
        return;
    }
    const QRect anchor = m_setup.exitAnchor();
    // As in SaveGame, a missing popup means the flags are not carried over.
    const bool carryFlags = m_services.yesNoPopup
        && m_services.yesNoPopup->AskYesNo(
            m_window, QStringLiteral("Flageket átörökíteni? "), anchor.y(), anchor.x());
    const std::string bytes = game::ExportedPositionBytes(m_state, check, carryFlags);
    // Without a file dialog the path is empty, and the command ends quietly after the question has
    // already been asked.
    const auto path = m_services.fileDialog ? m_services.fileDialog(
                          files::SelectedPositionSaveDialog(m_services.programDirectory), true)
                                            : std::nullopt;
    if (!path)
        return;
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        m_setup.messageLine->setText(QString::fromUtf8(files::HungarianMessage(failure->code)));
        return;
    }
    // Success goes to the info line rather than the message line, and unlike SaveGame the window
    // stays open.
    m_setup.infoLine->setText(
        QString::fromUtf8(files::ExportSavedStatus(files::BareFileName(*path))));
}

} // namespace board_ui
