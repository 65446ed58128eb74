/*
 * Draws the two captured-piece tables from the game state's capturedPieceTable. Clear paints both
 * as white boxes. ShowPendingCapture waits until the core hands over a pending capture, then
 * redraws each table from one half of that array, and whether the local player is white decides
 * which half goes on the left. The tables draw on the core's state and own no copy of it.
 */
#include "board_ui/captured_tables.h"

#include "board_ui/main_window.h"
#include "resources/piece_images.h"

namespace board_ui {

namespace colors = platform::colors;

CapturedTables::CapturedTables(
    QWidget& window, game::GameCore& core, const resources::PieceImageSet* images)
    : m_core(core)
    , m_images(images)
    , leftTable(new platform::ImageControl(&window))
    , rightTable(new platform::ImageControl(&window))
{
    leftTable->setObjectName(QString::fromLatin1(ControlNames::leftCapturedTable));
    leftTable->SetBounds(16, 490, 42, 125);
    rightTable->setObjectName(QString::fromLatin1(ControlNames::rightCapturedTable));
    rightTable->SetBounds(424, 490, 42, 125);
}

void CapturedTables::SetShown(bool shown)
{
    leftTable->setVisible(shown);
    rightTable->setVisible(shown);
}

void CapturedTables::Clear()
{
    for (platform::ImageControl* table : { leftTable, rightTable }) {
        table->SetTransparent(false);
        auto& c = table->canvas();
        c.penColor = colors::BtnShadow;
        c.brushColor = colors::White;
        c.Rectangle(0, 0, 42, 125);
    }
}

void CapturedTables::DrawHalf(platform::ImageControl* table, int half)
{
    auto& c = table->canvas();
    c.font = { QStringLiteral("Arial"), 10, true, colors::DkShadow3D };
    const auto& t = m_core.State().game.capturedPieceTable;
    const std::size_t base = half == 0 ? 0 : 10;
    // Each half holds up to five kinds at base..base+4 with their counts five places on, at
    // base+5..base+9; the first zero kind ends the list. Rows stand 25 pixels apart, so five rows
    // fill the 125-pixel table.
    for (std::size_t i = 0; i < 5 && t[base + i] != 0; ++i) {
        const int kind = t[base + i];
        if (m_images)
            c.Draw(2, 25 * static_cast<int>(i),
                half == 0 ? m_images->CapturedWhite(kind) : m_images->CapturedBlack(kind));
        c.TextOut(26, 25 * static_cast<int>(i) + 5, QString::number(t[base + i + 5]));
    }
}

void CapturedTables::ShowPendingCapture()
{
    bool localWhite = false;
    if (!m_core.TakePendingCapture(localWhite))
        return;
    // A local white player gets half 1 on the left and half 0 on the right; a black one the
    // reverse.
    DrawHalf(leftTable, localWhite ? 1 : 0);
    DrawHalf(rightTable, localWhite ? 0 : 1);
}

} // namespace board_ui
