#pragma once

// The analyser's position editor: placing pieces from the palette below the board, and
// "Tovább", which checks the position, asks who moves, whether it is a puzzle, the castling
// rights and en-passant captures, offers to save it, and enters analysis.

#include "board_ui/editor_input.h"
#include "game/game_core.h"
#include "game/mode_run_state.h"
#include "rules/position.h"
#include "rules/validation.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace board_ui {
class TForm1;
class PictureDialog;
}

namespace editor {

class TForm7;
class TForm10;

// The palette cell under a point of the overlay: 1-12 pieces, 0 the empty square.
std::optional<int> PaletteCellAt(int x, int y);
// The piece a palette cell puts down.
int PieceOfCell(int cell);
// The cell's rectangle on the overlay.
QRect PaletteCellRect(int cell);

class PositionEditor : public board_ui::EditorInput {
public:
    PositionEditor(board_ui::TForm1& main, game::GameCore& core, TForm7& problemDialog,
        TForm10& commentDialog, board_ui::PictureDialog& flagsWindow,
        board_ui::PictureDialog& errorWindow);

    // Hit test of the palette; frames the hit cell in red.
    std::optional<int> HitPalette(int x, int y);
    // A piece taken from the palette and put on the board.
    void OnPalettePressed(int x, int y) override;
    void OnPaletteReleased(int x, int y) override;
    // "Tovább".
    void OnContinueClicked() override;
    // Ctrl+V: a FEN from the clipboard replaces the board; what it says besides the board
    // answers the questions of "Tovább".
    void PasteFen(const QString& text) override;
    // Runs the legality check on the current position and prepares its record; the check's code.
    int PrepareSetUpPosition(rules::LegalityReport& report);
    void FinishSetUp();
    // The small window with the legality check's verdict.
    void ShowPositionError(int code);
    // The small window with the castling, en-passant and result bytes.
    void ShowPositionFlags() override;

private:
    bool Ask(const QString& question);
    bool AskQuestionsAndSave(const rules::LegalityReport& report);

    board_ui::TForm1& m_main;
    game::GameCore& m_core;
    const game::ModeRunState& m_state;
    // Where the piece from the palette was pressed: a release there places nothing.
    QPoint m_pressPixel;
    TForm7& m_problemDialog;
    TForm10& m_commentDialog;
    board_ui::PictureDialog& m_flagsWindow;
    board_ui::PictureDialog& m_errorWindow;
};

} // namespace editor
