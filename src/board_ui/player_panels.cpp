/*
 * Draws the two players' name and clock panels on one bar image, the left panel at x 0 and the
 * right at x 210. MeasureClock must run before Draw: its measured clock text sizes each clock's
 * frame. DrawClock then rewrites only a clock's text between full draws.
 */
#include "board_ui/player_panels.h"

namespace board_ui {

namespace colors = platform::colors;

namespace {

struct PanelPlace {
    int nameX;
    int frameX;
};

PanelPlace PlaceOf(net::Panel side)
{
    return side == net::Panel::Left ? PanelPlace { 0, 131 } : PanelPlace { 210, 340 };
}

} // namespace

PlayerPanels::PlayerPanels(QWidget& window)
    : playersBar(new platform::ImageControl(&window))
{
    playersBar->setObjectName(QStringLiteral("Image4"));
    playersBar->SetBounds(41, 18, 400, 22);
}

void PlayerPanels::SetShown(bool shown) { playersBar->setVisible(shown); }

void PlayerPanels::Clear()
{
    auto& bar = playersBar->canvas();
    bar.penColor = colors::BtnFace;
    bar.brushColor = colors::BtnFace;
    bar.Rectangle(0, 0, 446, 22);
}

void PlayerPanels::MeasureClock(const QString& clock)
{
    auto& c = playersBar->canvas();
    c.font = { QStringLiteral("Arial"), 10, true, colors::DkShadow3D };
    // The padded text's extent sets the frame width in Draw; the bold Arial set here stays on the
    // canvas for Draw's text.
    m_clockExtent = c.TextExtent(QStringLiteral(" ") + clock + QStringLiteral(" "));
}

void PlayerPanels::Draw(net::Panel side, const QString& colourLetter, const QString& name,
    bool running, const QString& clock)
{
    const PanelPlace place = PlaceOf(side);
    auto& c = playersBar->canvas();
    // "V" gives dark text on white; any other letter gives white text on dark.
    const bool white = colourLetter == QStringLiteral("V");
    c.font.color = white ? colors::DkShadow3D : colors::White;
    c.brushColor = white ? colors::White : colors::DkShadow3D;
    c.TextOut(place.nameX, 3, name);
    c.font.color = colors::DkShadow3D;
    c.brushColor = colors::BtnFace;
    // Only a running clock gets a black outline; the other's is drawn in the background colour,
    // wiping any earlier outline.
    c.penColor = running ? colors::Black : colors::BtnFace;
    // For example, an extent of 60×16 on the left gives a rectangle from (131,2) to (193,20).
    c.Rectangle(
        place.frameX, 2, place.frameX + 2 + m_clockExtent.width(), 4 + m_clockExtent.height());
    c.TextOut(place.frameX + 1, 3, QStringLiteral(" ") + clock + QStringLiteral(" "));
}

void PlayerPanels::DrawClock(net::Panel side, const QString& text)
{
    auto& c = playersBar->canvas();
    c.font.color = colors::DkShadow3D;
    c.brushColor = colors::BtnFace;
    // The text is written where Draw writes its clock, so the frame and the name stay as Draw left
    // them.
    c.TextOut(PlaceOf(side).frameX + 1, 3, text);
}

} // namespace board_ui
