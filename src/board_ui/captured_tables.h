#pragma once

// The captured-piece tables left and right below the board in the network modes: each lists
// the kinds a player has taken, with their counts; the local player's captures stand on the left.

#include "game/game_core.h"
#include "platform/image_control.h"

#include <QWidget>

namespace resources {
class PieceImageSet;
}

namespace board_ui {

class CapturedTables {
public:
    // Makes both tables ("Del_Tab_Bal", "Del_Tab_Jobb") on `window`.
    CapturedTables(QWidget& window, game::GameCore& core, const resources::PieceImageSet* images);

    void SetShown(bool shown);
    // Both tables, empty.
    void Clear();
    // Counts the pending capture and draws both tables; nothing when no capture is pending.
    void ShowPendingCapture();

private:
    void DrawHalf(platform::ImageControl* table, int half);

    game::GameCore& m_core;
    const resources::PieceImageSet* m_images;
    platform::ImageControl* leftTable;
    platform::ImageControl* rightTable;
};

} // namespace board_ui
