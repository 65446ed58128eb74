#pragma once

// The board of the main window ("Image1", with the file letters' bar "Image5" over its lower
// margin): squares, margins, coordinates, status caption, corner icons, frames and the pieces
// of a position, with white or black at the bottom.

#include "platform/canvas.h"
#include "platform/image_control.h"
#include "rules/position.h"

#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace resources {
class PieceImageSet;
}

namespace board_ui {

// What the board's margins show besides the squares.
struct BoardLook {
    int whiteAtBottom = 1;
    int moveHintsOn = 0;
    int soundOn = 0;
    int analysisMode = 0;
    int workPhase = 0;
    bool networkMode = false;
    int problemMoveCount = 0;
    bool demoMode = false;
    QString puzzleTitle;
};

// Display column and row (0 = left, 0 = top) of a square.
struct DisplayCell {
    int column;
    int row;
};
DisplayCell CellOf(int file, int rank, int whiteAtBottom);

// The square under a board pixel (file, rank), or nothing outside the playing area.
std::optional<std::pair<int, int>> PixelToSquare(int x, int y, int whiteAtBottom);

// Picture number 1..24 of a piece on a square of the given colour.
int BoardPictureNumber(int pieceCode, bool lightSquare);

// How a caption fits the strip above the board: the font size and its one or two lines.
struct CaptionFit {
    int size = 10;
    QStringList lines;
};
// Fits `text` into `room` pixels of width and `height` of height: the base size on one line
// when it fits, else smaller, and on two lines split at a blank near the middle when one line
// would need a font below `minSingle`. `extent` measures a text at a point size.
CaptionFit FitCaption(const QString& text, int baseSize, int room, int height,
    const std::function<QSize(const QString&, int size)>& extent, int minSingle = 7);

// How much of a line's ink rises above the font's ascent (the accents of capitals): the room a
// line needs above its text cell to show whole.
int RiseAboveAscent(const QFontMetrics& metrics, const QString& text);

// The extent a caption line needs at a point size of `font`: its text cell, and the rise of
// its accents above it.
QSize CaptionLineExtent(platform::CanvasFont font, const QString& text, int size);

// The teal-dot hint icon, drawn rather than read from the pack.
QImage MakeHintIcon();

// Where a corner icon of the board is drawn, and the square cleared when it goes.
struct CornerPlace {
    int drawX, drawY;
    int left, top, right, bottom;
};

class BoardView {
public:
    // Makes the board and the letters' bar on `window`.
    explicit BoardView(QWidget& window);

    // Presses and releases on the board, in board pixels.
    void SetMouseHandlers(std::function<void(Qt::MouseButton, int x, int y)> down,
        std::function<void(Qt::MouseButton, int x, int y)> up);

    void SetImages(const resources::PieceImageSet* images) { m_images = images; }
    void SetHintIcon(const QImage& icon) { m_hintIcon = icon; }

    void RedrawBoard(const BoardLook& look);
    void DrawSquare(int file, int rank, int whiteAtBottom);
    void DrawRankDigits(int whiteAtBottom);
    void DrawFileLetters(int whiteAtBottom);
    // Paints a square with the piece the position holds there; returns that piece code.
    int DrawPositionSquare(
        const rules::PositionNode& position, int file, int rank, int whiteAtBottom);
    // Paints a square with the given piece (0: empty).
    void DrawPieceOnSquare(int pieceCode, rules::SquareCode square, int whiteAtBottom);
    // All 64 squares of a position.
    void DrawPosition(const rules::PositionNode& position, int whiteAtBottom);
    // The teal arrow of a move over the squares.
    void DrawMoveArrow(rules::SquareCode from, rules::SquareCode to, int whiteAtBottom);
    // The red frame on a lifted piece's square, with hint dots on its targets when asked.
    void DrawPickUpFrame(int file, int rank, int whiteAtBottom, bool hintsOn,
        const std::vector<rules::SquareCode>& targets);
    // The corner icons a click switches: shown, or their corner wiped.
    void ShowAnalysisIcon(bool on);
    void ShowSoundIcon(bool on);
    void ShowHintsIcon(bool on);
    // The board picture, for parts that lay something over it.
    QWidget* Board() const;

private:
    void ShowCornerIcon(const QImage* icon, const CornerPlace& place);

    // The layers of RedrawBoard, in painting order.
    void DrawEmptySquares(const BoardLook& look);
    void DrawCoordinates(const BoardLook& look);
    void DrawCaption(const BoardLook& look);
    void DrawCornerIcons(const BoardLook& look);
    void DrawFrames();
    void DrawCornerTicks(const BoardLook& look);
    void DrawPicture(int pieceCode, int file, int rank, int whiteAtBottom);

    platform::ImageControl* boardImage; // Image1
    platform::ImageControl* fileLetterBar; // Image5
    platform::Canvas& m_board;
    platform::Canvas& m_fileBar;
    const resources::PieceImageSet* m_images = nullptr;
    QImage m_hintIcon;
};

} // namespace board_ui
