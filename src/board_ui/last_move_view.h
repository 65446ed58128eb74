#pragma once

// The last move shown again on the board: while the move list is held down the moved piece
// stands back on its square with the arrow of its move, and the board returns on release. The
// network game draws its partner's move arrow for a moment with the same timer ("TimerLepjel");
// a press on the board ends that moment early.

#include "board_ui/board_view.h"
#include "game/mode_run_state.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace board_ui {

class LastMoveView {
public:
    // `showCurrent` draws the current position afresh (the arrow gone).
    LastMoveView(QWidget& window, const game::ModeRunState& state, BoardView& board,
        std::function<void()> showCurrent);

    // The timer the network game starts after drawing its partner's move arrow.
    QTimer* ArrowTimer() const { return m_timer; }
    void OnListPressed(Qt::MouseButton button);
    void OnListReleased();
    // A press on the board while the partner's arrow shows: the arrow goes and the press is
    // used up (true).
    bool DismissArrow();
    // A new mode run: no arrow is waiting to go.
    void Stop() { m_timer->stop(); }

private:
    void Show(const game::LastMoveRecord& record);

    const game::ModeRunState& m_state;
    BoardView& m_board;
    std::function<void()> m_showCurrent;
    QTimer* m_timer;
};

} // namespace board_ui
