#pragma once

// The players' bar above the board in the network modes: each player's name in his colour
// and his clock, the running clock framed.

#include "net/actions.h"
#include "platform/image_control.h"

#include <QSize>
#include <QString>
#include <QWidget>

namespace board_ui {

class PlayerPanels {
public:
    // Makes the bar ("Image4") on `window`.
    explicit PlayerPanels(QWidget& window);

    void SetShown(bool shown);
    // The bar in the window's face colour, no names.
    void Clear();
    // Forgets the clock's measure, as every mode run starts.
    void ForgetClockExtent() { m_clockExtent = QSize(0, 0); }
    // Measures " clock " in the bar's font, as a game start does; the frames take that size.
    void MeasureClock(const QString& clock);
    // A player's name on his colour ("V" white) and his clock, framed when it runs.
    void Draw(net::Panel side, const QString& colourLetter, const QString& name, bool running,
        const QString& clock);
    // Only the clock's text.
    void DrawClock(net::Panel side, const QString& text);

private:
    platform::ImageControl* playersBar; // Image4
    // Size of " hh:mm:ss " in the bar's font.
    QSize m_clockExtent { 0, 0 };
};

} // namespace board_ui
