// Walking through a game: take-back, board flip, the last move on the list, demo mode.

#include "board_ui/main_window.h"
#include "game/game_operations.h"
#include "resources/piece_images.h"

#include <algorithm>
#include <span>

namespace board_ui {

namespace colors = platform::colors;

void TForm1::OnTakeBackClicked()
{
    if (!InputOpen())
        return;
    const game::TakeBackReport report
        = m_core.game.TakeBack([this](const std::string& m) { Stop(m); });
    if (report == game::TakeBackReport::Ignored)
        return;
    messageLine->clear();
    RenderMoveList();
    if (report == game::TakeBackReport::NoEarlierPosition) {
        SetStatus(QString::fromStdString(
                      game::SideToMoveText(m_state.game.history->Current().sideToMove)),
            true);
        RefreshFlagControls();
        return;
    }
    ShowPosition(game::DisplayMode::SideLabel, m_state.game.history->Current());
}

void TForm1::OnFlipClicked()
{
    // Before the start the server's flip exchanges the players' colours.
    if (m_networkPlay->FlipColours())
        return;
    if (!m_state.game.history)
        return;
    if (m_core.game.FlipForPlay()) {
        RedrawBoard();
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    }
    if (m_core.game.FlipInDemo()) {
        RedrawBoard();
        ShowPosition(game::DisplayMode::RedrawOnly, game::ShownNode(m_state));
    }
}

void TForm1::ShowLastMove(const game::LastMoveRecord& r)
{
    BoardView& view = boardView();
    const int wab = m_state.board.WhiteAtBottom;
    switch (r.kind) {
    case game::LastMoveKind::Ordinary:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.capturedPiece, r.to, wab);
        break;
    case game::LastMoveKind::Castling:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.mover * rules::Rook, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        view.DrawPieceOnSquare(0, r.rookTarget, wab);
        break;
    case game::LastMoveKind::EnPassant:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(-5 * r.mover, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        break;
    case game::LastMoveKind::None:
        return;
    }
    DrawMoveArrow(r.from, r.to);
}

void TForm1::OnMoveListPressed(Qt::MouseButton button)
{
    if (m_state.demo.On)
        return;
    moveArrowTimer->stop();
    if (button != Qt::LeftButton)
        return;
    if (const game::LastMoveRecord* shown = game::LastMoveToShow(m_state))
        ShowLastMove(*shown);
}

void TForm1::OnMoveListReleased(Qt::MouseButton)
{
    if (m_state.demo.On || !game::LastMoveToShow(m_state))
        return;
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    moveArrowTimer->stop();
}

void TForm1::OnMoveArrowTimeout()
{
    if (m_state.game.history)
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    moveArrowTimer->stop();
}

bool TForm1::DemoModeOn() const { return m_state.demo.On; }

void TForm1::DrawCommentBox(std::size_t lineWidth)
{
    commentBox->show();
    auto& c = commentBox->canvas();
    c.brushColor = colors::BtnFace;
    c.penColor = colors::BtnShadow;
    c.Rectangle(0, 0, 321, 97);
    c.Rectangle(1, 1, 320, 96);
    c.font = { QStringLiteral("Arial"), 10, true, colors::Teal };
    const auto& header = m_state.game.gameHeader;
    int k = 0;
    while (k < 4 && files::CommentLinePresent(header, static_cast<std::size_t>(k)))
        ++k;
    if (k == 0)
        return;
    const int top = (97 - 16 * k) / (k + 1);
    for (int i = 0; i < k; ++i) {
        const auto& field = header.commentLines[static_cast<std::size_t>(i)];
        QString line = QString::fromStdString(files::TextFieldReader(
            std::span(field).first(std::min(lineWidth, files::CommentLineWidth))));
        int x = 13;
        if (line.startsWith(QLatin1Char('?'))) {
            line.remove(0, 1);
            const int width = c.TextExtent(line).width();
            x = width > 295 ? 13 : (295 - width) / 2 + 13;
        }
        c.TextOut(x, top + 16 * i, line);
    }
}

void TForm1::StartDemoMode()
{
    const game::DemoStart start = m_core.game.StartDemo([this](const std::string& m) { Stop(m); });
    if (!start.started)
        return;
    exitButton->show();
    takeBackButton->setEnabled(false);
    saveButton->setEnabled(false);
    DrawCommentBox(files::CommentLineWidth);
    m_caption.word = QStringLiteral("DEMO - ");
    setWindowTitle(m_caption.Text());
    QFont bold = infoLine->font();
    bold.setBold(true);
    infoLine->setFont(bold);
    m_sounds->SetSoundOn(0);
    RenderMoveList();
    ShowPosition(game::DisplayMode::SideLabel, m_state.game.history->Current());
    if (start.replay.ended)
        SetStatus(QStringLiteral("VÉGE"), false);
    if (start.hasMoves)
        ShowDemoNode(m_state.game.history->CurrentIndex());
}

void TForm1::ShowDemoNode(std::size_t index)
{
    const bool noMove = m_core.game.ShowDemoNode(index);
    RedrawBoard();
    ShowPosition(game::DisplayMode::SideLabel, game::ShownNode(m_state));
    if (noMove) {
        statusLine->clear();
        infoLine->setText(QStringLiteral(" Nincs lépés"));
    }
    RenderMoveList();
}

void TForm1::DemoStepForward() { StepDemo(game::DemoDirection::Forward); }

void TForm1::DemoStepBack() { StepDemo(game::DemoDirection::Back); }

void TForm1::StepDemo(game::DemoDirection direction)
{
    switch (m_core.game.StepDemo(direction)) {
    case game::DemoStep::Ignored:
        return;
    case game::DemoStep::AtEnd:
        infoLine->setText(QStringLiteral(" Nincs továbblépés"));
        return;
    case game::DemoStep::AtStart:
        infoLine->setText(QStringLiteral(" Nincs visszalépés"));
        return;
    case game::DemoStep::Shown:
        infoLine->clear();
        ShowDemoNode(m_state.demo.DemoNode);
        return;
    }
}

void TForm1::EndDemoMode()
{
    m_core.game.EndDemo();
    exitButton->hide();
    takeBackButton->setEnabled(true);
    saveButton->setEnabled(true);
    commentBox->hide();
    m_caption.word = QStringLiteral("ELEMZÉS - ");
    setWindowTitle(m_caption.Text());
    QFont plain = infoLine->font();
    plain.setBold(false);
    infoLine->setFont(plain);
    infoLine->clear();
    RedrawBoard();
    if (m_state.game.history)
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    m_core.game.RewindAfterDemo();
    RenderMoveList();
    if (m_state.game.history)
        ReplayMoveList();
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    if (m_sounds->SoundOn() && m_services.images)
        m_boardView->ShowSoundIcon(true);
}

} // namespace board_ui
