/*
 * Replays the last move on the board while the move list is held down, and returns to the current
 * position through the `showCurrent` callback. `Show` draws the pieces as they stood before the
 * move, then the move's arrow. One single-shot 100 ms timer, owned by the window, redraws the
 * current position when it fires. A press on the list stops it, and `DismissArrow` lets a board
 * press end it early.
 */
#include "board_ui/last_move_view.h"

#include "board_ui/main_window.h"
#include "game/game_operations.h"

namespace board_ui {

LastMoveView::LastMoveView(QWidget& window, const game::ModeRunState& state, BoardView& board,
    std::function<void()> showCurrent)
    : m_state(state)
    , m_board(board)
    , m_showCurrent(std::move(showCurrent))
    , m_timer(new QTimer(&window))
{
    m_timer->setObjectName(QString::fromLatin1(ControlNames::moveArrowTimer));
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);
    // The timeout redraws only while a game history exists; if it fires after the history is gone,
    // nothing happens.
    QObject::connect(m_timer, &QTimer::timeout, &window, [this] {
        if (m_state.game.history)
            m_showCurrent();
    });
}

void LastMoveView::Show(const game::LastMoveRecord& r)
{
    // The orientation is read once and passed to every draw, so all squares of one replay map the
    // same way.
    const int wab = m_state.board.WhiteAtBottom;
    switch (r.kind) {
    case game::LastMoveKind::Ordinary:
        // The moved piece goes back on its origin square, and whatever `capturedPiece` holds goes
        // back on the target.
        m_board.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        m_board.DrawPieceOnSquare(r.capturedPiece, r.to, wab);
        break;
    case game::LastMoveKind::Castling:
        m_board.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        // The mover's rook is put back on `extraSquare`, and both squares the castling filled are
        // emptied.
        m_board.DrawPieceOnSquare(r.mover * rules::Rook, r.extraSquare, wab);
        m_board.DrawPieceOnSquare(0, r.to, wab);
        m_board.DrawPieceOnSquare(0, r.rookTarget, wab);
        break;
    case game::LastMoveKind::EnPassant:
        m_board.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        m_board.DrawPieceOnSquare(-5 * r.mover, r.extraSquare, wab);
        m_board.DrawPieceOnSquare(0, r.to, wab);
        break;
    // No last move: nothing is drawn, not even the arrow.
    case game::LastMoveKind::None:
        return;
    }
    m_board.DrawMoveArrow(r.from, r.to, wab);
}

void LastMoveView::OnListPressed(Qt::MouseButton button)
{
    if (m_state.demo.On)
        return;
    // Stopped before the button test, so any press cancels a pending timeout that would otherwise
    // redraw over the replay.
    m_timer->stop();
    if (button != Qt::LeftButton)
        return;
    if (const game::LastMoveRecord* shown = game::LastMoveToShow(m_state))
        Show(*shown);
}

void LastMoveView::OnListReleased()
{
    if (m_state.demo.On || !game::LastMoveToShow(m_state))
        return;
    m_showCurrent();
    m_timer->stop();
}

bool LastMoveView::DismissArrow()
{
    // The press is left unused (false) unless the timer is pending, the mode is not Analyser and a
    // history exists.
    if (!m_timer->isActive() || m_state.GameMode == resources::GameMode::Analyser
        || !m_state.game.history)
        return false;
    m_timer->stop();
    m_showCurrent();
    return true;
}

} // namespace board_ui
