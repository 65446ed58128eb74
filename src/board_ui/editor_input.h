#pragma once

// The position editor's share of the main window's events: presses on the palette below the
// board, "Tovább", Alt+M and Ctrl+V. The editor lies above the window's layer; the program
// joins the two when it has made them.

#include <QString>

namespace board_ui {

class EditorInput {
public:
    virtual ~EditorInput() = default;

    // A left press and release on the palette overlay, in its pixels.
    virtual void OnPalettePressed(int x, int y) = 0;
    virtual void OnPaletteReleased(int x, int y) = 0;
    // "Tovább".
    virtual void OnContinueClicked() = 0;
    // Alt+M: the position's flags.
    virtual void ShowPositionFlags() = 0;
    // Ctrl+V with the clipboard's text.
    virtual void PasteFen(const QString& text) = 0;
};

} // namespace board_ui
