/*
 * Runs demo mode over the core's game, with every drawing going through the DemoViews callbacks
 * while the core keeps the demo state. Start asks the core to start, frames the window, draws the
 * comment box, silences sounds and shows the current position. Step and ShowNode move through the
 * history by way of the core and redraw board, position and move list. End undoes the frame,
 * rewinds and rebuilds the list.
 */
#include "board_ui/demo_mode.h"

#include "board_ui/main_window.h"
#include "files/game_header.h"
#include "game/game_operations.h"

#include <algorithm>
#include <span>

namespace board_ui {

namespace colors = platform::colors;

DemoMode::DemoMode(QWidget& window, game::GameCore& core, DemoViews views)
    : m_core(core)
    , m_views(std::move(views))
    , commentBox(new platform::ImageControl(&window))
{
    commentBox->setObjectName(QString::fromLatin1(ControlNames::commentBox));
    commentBox->SetBounds(80, 490, 321, 97);
    commentBox->hide();
}

void DemoMode::HideCommentBox() { commentBox->hide(); }

void DemoMode::DrawCommentBox(std::size_t lineWidth)
{
    commentBox->show();
    auto& c = commentBox->canvas();
    c.brushColor = colors::BtnFace;
    c.penColor = colors::BtnShadow;
    c.Rectangle(0, 0, 321, 97);
    c.Rectangle(1, 1, 320, 96);
    c.font = { QStringLiteral("Arial"), 10, true, colors::Teal };
    const auto& header = m_core.State().game.gameHeader;
    // Counts the leading comment lines present, at most four; the first absent line ends the
    // count.
    int k = 0;
    while (k < 4 && files::CommentLinePresent(header, static_cast<std::size_t>(k)))
        ++k;
    if (k == 0)
        return;
    // Spreads k lines of 16 pixels evenly over the box's 97-pixel height: for k = 2 the gap is (97
    // - 32) / 3 = 21, so the lines start at y 21 and 37.
    const int top = (97 - 16 * k) / (k + 1);
    for (int i = 0; i < k; ++i) {
        const auto& field = header.commentLines[static_cast<std::size_t>(i)];
        QString line = QString::fromStdString(files::TextFieldReader(
            std::span(field).first(std::min(lineWidth, files::CommentLineWidth))));
        int x = 13;
        // A leading '?' is dropped and the rest is centred in the 295 pixels right of the 13-pixel
        // margin, so width 195 gives x = 50 + 13 = 63; a line wider than 295 stays at the margin.
        if (line.startsWith(QLatin1Char('?'))) {
            line.remove(0, 1);
            const int width = c.TextExtent(line).width();
            x = width > 295 ? 13 : (295 - width) / 2 + 13;
        }
        c.TextOut(x, top + 16 * i, line);
    }
}

void DemoMode::Start()
{
    const game::DemoStart start = m_core.StartDemo(m_views.stop);
    // When the core refuses the start nothing on the window changes.
    if (!start.started)
        return;
    const game::ModeRunState& state = m_core.State();
    m_views.showFrame(true);
    DrawCommentBox(files::CommentLineWidth);
    m_views.setSounds(true);
    m_views.renderMoveList();
    m_views.showPosition(game::DisplayMode::SideLabel, state.game.history->Current());
    if (start.replay.ended)
        m_views.setStatus(QStringLiteral("VÉGE"), false);
    if (start.hasMoves)
        ShowNode(state.game.history->CurrentIndex());
}

void DemoMode::ShowNode(std::size_t index)
{
    const bool noMove = m_core.ShowDemoNode(index);
    m_views.redrawBoard();
    m_views.showPosition(game::DisplayMode::SideLabel, game::ShownNode(m_core.State()));
    if (noMove) {
        m_views.clearStatus();
        m_views.setInfo(QStringLiteral(" Nincs lépés"));
    }
    m_views.renderMoveList();
}

void DemoMode::Step(game::DemoDirection direction)
{
    switch (m_core.StepDemo(direction)) {
    case game::DemoStep::Ignored:
        return;
    case game::DemoStep::AtEnd:
        m_views.setInfo(QStringLiteral(" Nincs továbblépés"));
        return;
    case game::DemoStep::AtStart:
        m_views.setInfo(QStringLiteral(" Nincs visszalépés"));
        return;
    case game::DemoStep::Shown:
        m_views.setInfo(QString());
        ShowNode(m_core.State().demo.DemoNode);
        return;
    }
}

void DemoMode::End()
{
    m_core.EndDemo();
    m_views.showFrame(false);
    commentBox->hide();
    m_views.redrawBoard();
    const game::ModeRunState& state = m_core.State();
    // The history may be absent here, so the position and the replayed list are drawn only when it
    // exists; the rewind comes before the list is rendered.
    if (state.game.history)
        m_views.showPosition(game::DisplayMode::RedrawOnly, state.game.history->Current());
    m_core.RewindAfterDemo();
    m_views.renderMoveList();
    if (state.game.history)
        m_views.replayMoveList();
    m_views.setSounds(false);
}

} // namespace board_ui
