// What the network modes add to the board: the move arrow.

#include "board_ui/main_window.h"

namespace board_ui {

void TForm1::DrawMoveArrow(rules::SquareCode from, rules::SquareCode to)
{
    m_boardView->DrawMoveArrow(from, to, m_state.board.WhiteAtBottom);
}

} // namespace board_ui
