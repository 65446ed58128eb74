// The controls of each mode run: the layout every run starts from, the mode's own layout,
// and what the board shows when a mode starts or the editor hands over to analysis.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "files/game_header.h"

namespace board_ui {

namespace colors = platform::colors;

namespace {

// Sets one visibility on every widget in the list, so a layout step can show or hide a group of
// controls in one call.
void SetShown(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

} // namespace

// Brings the window's controls back to the layout every mode run starts from. ApplyModeLayout's
// cases only hide, disable, move or relabel controls and never show one again, so they depend on
// this reset running before them.
void TForm1::ResetControls()
{
    m_players->ForgetClockExtent();
    // Network play's SetInfoText makes the info line bold; the font goes back to plain here so the
    // next mode does not inherit it.
    QFont plain = infoLine->font();
    plain.setBold(false);
    infoLine->setFont(plain);
    for (platform::Label* label : { infoLine, statusLine, messageLine })
        label->clear();
    SetShown({ flipButton, saveButton, loadButton, continueButton, takeBackButton, editorOverlay },
        true);
    m_capturedTables->SetShown(true);
    m_networkPlay->ResetControls();
    m_players->SetShown(true);
    m_solver->SetButtonShown(true);
    exitButton->hide();
    m_demo->HideCommentBox();
    // The server layout disables flip, save and load, so they are enabled again here together with
    // take-back.
    for (QWidget* on :
        std::initializer_list<QWidget*> { flipButton, saveButton, loadButton, takeBackButton })
        on->setEnabled(true);
    // The server layout moves this button to (249, 595) and gives it another label; both go back
    // to their defaults here.
    loadButton->move(303, 522);
    loadButton->setText(QStringLiteral("Betöltés"));
    // The server moves "Mentés"; put it back so no mode inherits another's layout.
    saveButton->move(384, 595);
    // ShowEditorStart makes the overlay transparent and paints on it, so it is made opaque again
    // for the other modes.
    editorOverlay->SetTransparent(false);
    m_lastMove->Stop();
    headerEditItem->setEnabled(false);
    // The yes/no popup is optional among the services and is reset only when it exists.
    if (m_services.yesNoPopup)
        m_services.yesNoPopup->ResetTail();
}

// The network panel's part is applied first, then the window's own buttons. The player panels and
// the move list are emptied and the flag controls refreshed for every mode, None included.
void TForm1::ApplyModeLayout(resources::GameMode mode)
{
    m_networkPlay->ApplyModeLayout(mode);
    switch (mode) {
    case resources::GameMode::Analyser:
        m_players->SetShown(false);
        break;
    case resources::GameMode::Server:
        saveButton->setEnabled(false);
        // Save moves to (333, 595) and load to (249, 595) with its other label; ResetControls puts
        // both back.
        saveButton->move(333, 595);
        flipButton->setEnabled(false);
        loadButton->setEnabled(false);
        loadButton->move(249, 595);
        loadButton->setText(QStringLiteral("Visszatöltés"));
        break;
    case resources::GameMode::Client:
        SetShown({ flipButton, saveButton, loadButton }, false);
        break;
    case resources::GameMode::None:
        break;
    }
    m_players->Clear();
    m_moveList->Clear();
    RefreshFlagControls();
}

// Dereferences the game history, so a history must exist. The board and position are drawn first.
// The overlay then turns transparent and gets a white 450 by 580 rectangle from its top-left
// corner, and the piece palette is drawn over it.
void TForm1::ShowEditorStart()
{
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    editorOverlay->SetTransparent(true);
    auto& overlay = editorOverlay->canvas();
    overlay.penColor = colors::White;
    overlay.brushColor = colors::White;
    overlay.Rectangle(0, 0, 450, 580);
    m_capturedTables->SetShown(false);
    DrawPalette();
    SetShown({ saveButton, takeBackButton }, false);
    m_solver->SetButtonShown(false);
    statusLine->clear();
}

void TForm1::ShowNetworkStart()
{
    m_networkPlay->ClearLog();
    RedrawBoard();
    statusLine->clear();
    // Take-back, continue and the editor overlay are hidden, and the captured-piece tables are
    // shown empty for the new game.
    SetShown({ takeBackButton, continueButton, editorOverlay }, false);
    m_solver->SetButtonShown(false);
    m_capturedTables->SetShown(true);
    m_capturedTables->Clear();
}

// A run counts as a puzzle when ProblemMoveCount is nonzero. With a count of 3, the caption gets
// "REJTVÉNYFEJTÉS - ", save is hidden, the solver button is shown and the comment box is drawn one
// narrower than files::CommentLineWidth. With a count of 0, the caption gets "ELEMZÉS - ", save is
// shown and the solver button is hidden.
void TForm1::ShowAnalysisStart()
{
    RenderMoveList();
    editorOverlay->hide();
    const bool puzzle = m_state.puzzle.ProblemMoveCount != 0;
    m_caption.word = puzzle ? QStringLiteral("REJTVÉNYFEJTÉS - ") : QStringLiteral("ELEMZÉS - ");
    setWindowTitle(m_caption.Text());
    saveButton->setVisible(!puzzle);
    m_solver->SetButtonShown(puzzle);
    if (puzzle)
        m_demo->DrawCommentBox(files::CommentLineWidth - 1);
    SetShown({ loadButton, continueButton }, false);
    takeBackButton->show();
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    // The board and the current position are drawn last, after every control change.
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
}

// Any anchor other than Save and Continue, Exit included, yields the exit button's geometry.
QRect TForm1::AnchorRect(Anchor anchor) const
{
    switch (anchor) {
    case Anchor::Save:
        return saveButton->geometry();
    case Anchor::Continue:
        return continueButton->geometry();
    case Anchor::Exit:
        break;
    }
    return exitButton->geometry();
}

// Replaces the whole caption with `subject` and a cleared edited flag. MarkCaptionEdited later
// changes only the flag; both retitle the window through m_caption.Text().
void TForm1::SetCaption(const QString& subject)
{
    m_caption = { QString(), subject, false };
    setWindowTitle(m_caption.Text());
}

void TForm1::MarkCaptionEdited()
{
    m_caption.edited = true;
    setWindowTitle(m_caption.Text());
}

} // namespace board_ui
