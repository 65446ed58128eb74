// The controls of each mode run: the layout every run starts from, the mode's own layout,
// and what the board shows when a mode starts or the editor hands over to analysis.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "files/game_header.h"

namespace board_ui {

namespace colors = platform::colors;

namespace {

void SetShown(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

} // namespace

void TForm1::ResetControls()
{
    m_players->ForgetClockExtent();
    QFont plain = Label_info->font();
    plain.setBold(false);
    Label_info->setFont(plain);
    for (platform::Label* label : { Label_info, Label3, Label4 })
        label->clear();
    SetShown(
        { Button1, Button3, Button6, Button7, Button11, Image3, Del_Tab_Bal, Del_Tab_Jobb }, true);
    m_networkPlay->ResetControls();
    m_players->SetShown(true);
    m_solver->SetButtonShown(true);
    SetShown({ Button4, Demo_img }, false);
    for (QWidget* on : std::initializer_list<QWidget*> { Button1, Button3, Button6, Button11 })
        on->setEnabled(true);
    Button6->move(303, 522);
    Button6->setText(QStringLiteral("Betöltés"));
    // The server moves "Mentés"; put it back so no mode inherits another's layout.
    Button3->move(384, 595);
    Image3->SetTransparent(false);
    TimerLepjel->stop();
    FejlcmdostsAltF1->setEnabled(false);
    if (m_services.yesNoPopup)
        m_services.yesNoPopup->ResetTail();
}

void TForm1::ApplyModeLayout(resources::GameMode mode)
{
    m_networkPlay->ApplyModeLayout(mode);
    switch (mode) {
    case resources::GameMode::Analyser:
        m_players->SetShown(false);
        break;
    case resources::GameMode::Server:
        Button3->setEnabled(false);
        Button3->move(333, 595);
        Button1->setEnabled(false);
        Button6->setEnabled(false);
        Button6->move(249, 595);
        Button6->setText(QStringLiteral("Visszatöltés"));
        break;
    case resources::GameMode::Client:
        SetShown({ Button1, Button3, Button6 }, false);
        break;
    case resources::GameMode::None:
        break;
    }
    m_players->Clear();
    m_moveList->Clear();
    RefreshFlagControls();
}

void TForm1::ShowEditorStart()
{
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    Image3->SetTransparent(true);
    auto& overlay = Image3->canvas();
    overlay.penColor = colors::White;
    overlay.brushColor = colors::White;
    overlay.Rectangle(0, 0, 450, 580);
    SetShown({ Del_Tab_Bal, Del_Tab_Jobb }, false);
    DrawPalette();
    SetShown({ Button3, Button11 }, false);
    m_solver->SetButtonShown(false);
    Label3->clear();
}

void TForm1::ShowNetworkStart()
{
    m_networkPlay->ClearLog();
    RedrawBoard();
    Label3->clear();
    SetShown({ Button11, Button7, Image3 }, false);
    m_solver->SetButtonShown(false);
    SetShown({ Del_Tab_Bal, Del_Tab_Jobb }, true);
    DrawCapturedTables();
}

void TForm1::ShowAnalysisStart()
{
    RenderMoveList();
    Image3->hide();
    const bool puzzle = m_state.puzzle.ProblemMoveCount != 0;
    m_caption.word = puzzle ? QStringLiteral("REJTVÉNYFEJTÉS - ") : QStringLiteral("ELEMZÉS - ");
    setWindowTitle(m_caption.Text());
    Button3->setVisible(!puzzle);
    m_solver->SetButtonShown(puzzle);
    if (puzzle)
        DrawCommentBox(files::CommentLineWidth - 1);
    SetShown({ Button6, Button7 }, false);
    Button11->show();
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
}

QRect TForm1::AnchorRect(Anchor anchor) const
{
    switch (anchor) {
    case Anchor::Save:
        return Button3->geometry();
    case Anchor::Continue:
        return Button7->geometry();
    case Anchor::Exit:
        break;
    }
    return Button4->geometry();
}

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
