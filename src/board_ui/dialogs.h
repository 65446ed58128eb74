#pragma once

// The main window's small dialogs: the promotion picker, the resign/draw dialog, the yes/no
// speech bubble and the two picture windows that close on a click.

#include "game/game_operations.h"
#include "game/move_attempt.h"
#include "platform/form.h"
#include "platform/image_control.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace resources {
class PieceImageSet;
}

namespace board_ui {

// Where a dialog's origin lies: the main window's client origin on the screen.
QPoint ClientOrigin(const QWidget& mainWindow);

// Placement of the promotion picker for a promotion square in display column c, in the top
// or bottom display row: the window's offset from the client origin and the pointer triangle.
struct PickerPlacement {
    QPoint window;
    std::array<QPoint, 3> triangle;
};
PickerPlacement PromotionPlacement(int column, bool topRow);

// TForm2: a yellow strip of rook, bishop, queen and knight with an empty cancel cell.
class TForm2 : public platform::BubbleForm {
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the strip for a promotion on display column c / top or bottom row; returns the chosen
    // piece or Cancel.
    game::PromotionChoice PickPromotion(const QWidget& mainWindow,
        const resources::PieceImageSet* images, bool white, int column, bool topRow);
    // The picker's release at image x.
    void OnPictureReleased(int x);

private:
    game::PromotionChoice m_choice = game::PromotionChoice::Cancel;
};

// TForm3: "Feladom" / "Döntetlen" with a remark.
class TForm3 : public platform::Form {
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The player's declaration, or nothing when the dialog was closed or the draw is not allowed
    // (`onlyResign`: the side is in check, the remark says so and the draw button cancels).
    std::optional<game::Declaration> AskResignOrDraw(
        const QWidget& mainWindow, bool whiteToMove, bool onlyResign);

    // "Button1", "Button2", "Label1".
    QPushButton* resignButton;
    QPushButton* drawButton;
    QLabel* onlyResignRemark;

private:
    bool m_onlyResign = false;
};

// Layout of a yes/no bubble for a question of text size (cx, cy).
struct BubbleLayout {
    int h;
    int textWidth;
    int width, height;
    QPoint yesOrigin, noOrigin;
    QPoint tail[3];
};
BubbleLayout YesNoLayout(int cx, int cy, int tailToggle);

// TForm4: the yes/no speech bubble.
class TForm4 : public platform::BubbleForm {
public:
    explicit TForm4(QWidget* parent = nullptr);

    // Asks until "I" or "N" is hit; top/left: the asking button in main-window client pixels.
    bool AskYesNo(const QWidget& mainWindow, const QString& question, int top, int left);
    void OnPicturePressed(int x, int y);
    // Forgets the tail shape (every mode start).
    void ResetTail() { m_tailToggle = 0; }
    int TailToggle() const { return m_tailToggle; }
    // The question being asked (or asked last).
    const QString& Question() const { return m_question; }

private:
    BubbleLayout m_layout {};
    int m_tailToggle = 0;
    QString m_question;
};

// TForm5 / TForm6: picture windows that any click closes.
class PictureDialog : public platform::Form {
public:
    PictureDialog(const char* name, QWidget* parent = nullptr);
    void OnPicturePressed() { SetModalResult(platform::mrCancel); }

    platform::ImageControl* Image1;
};

} // namespace board_ui
