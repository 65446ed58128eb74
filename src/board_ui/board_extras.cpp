// What the network modes add to the board: the move arrow and the captured pieces.

#include "board_ui/main_window.h"
#include "game/captured_pieces.h"
#include "game/game_operations.h"
#include "resources/piece_images.h"

namespace board_ui {

namespace colors = platform::colors;

void TForm1::DrawMoveArrow(rules::SquareCode from, rules::SquareCode to)
{
    m_boardView->DrawMoveArrow(from, to, m_state.board.WhiteAtBottom);
}

void TForm1::DrawCapturedHalf(platform::ImageControl* table, int half)
{
    auto& c = table->canvas();
    c.font = { QStringLiteral("Arial"), 10, true, colors::DkShadow3D };
    const auto& t = m_state.game.capturedPieceTable;
    const std::size_t base = half == 0 ? 0 : 10;
    for (std::size_t i = 0; i < 5 && t[base + i] != 0; ++i) {
        const int kind = t[base + i];
        if (m_services.images)
            c.Draw(2, 25 * static_cast<int>(i),
                half == 0 ? m_services.images->CapturedWhite(kind)
                          : m_services.images->CapturedBlack(kind));
        c.TextOut(26, 25 * static_cast<int>(i) + 5, QString::number(t[base + i + 5]));
    }
}

void TForm1::ShowCapturedTables()
{
    bool localWhite = false;
    if (!m_core.game.TakePendingCapture(localWhite))
        return;
    DrawCapturedHalf(leftCapturedTable, localWhite ? 1 : 0);
    DrawCapturedHalf(rightCapturedTable, localWhite ? 0 : 1);
}

} // namespace board_ui
