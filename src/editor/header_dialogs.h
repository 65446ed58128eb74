#pragma once

// The header dialogs drawn as speech bubbles: the puzzle comment dialog (TForm10), the game
// header dialog (TForm11) and the header information window (TForm12).

#include "files/game_header.h"
#include "platform/form.h"
#include "platform/image_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>

namespace editor {

// Modal result that asks the caller to show the dialog again.
constexpr int RepeatResult = 10;

// Tells whether a comment line keeps the limit: fewer than 44 characters, and the text without
// a leading "?" at most 295 pixels wide in the comment box's font ("Arial" 10 bold).
bool CommentLineFits(const QString& text);

// The bubble both editing dialogs share: three comment lines, a title, the limit hint, the
// message line and the "Fejléc OK" box. It has no cancel: Escape and the close request do nothing.
class CommentBubbleForm : public platform::BubbleForm {
public:
    // Sets the header that OnOkClicked writes to (ShowModalFor sets it too).
    void StoreInto(files::GameHeader& header) { m_header = &header; }
    // Checks and stores the fields; a press on ImageOK or its caption calls it.
    virtual void OnOkClicked() = 0;

    platform::ImageControl* ImageOK;
    QLineEdit* infsor1;
    QLineEdit* infsor2;
    QLineEdit* infsor3;
    QLabel* messageLabel; // Label9
    QLabel* titleLabel; // Label10
    QLabel* limitHintLabel; // Label11

protected:
    struct Geometry {
        int height; // client height
        int bubbleBottom; // the rounded box ends here
        int tipY; // the tail's tip; its x is width - 125
        QPoint okBox; // "Fejléc OK"
        QPoint message; // messageLabel
    };
    CommentBubbleForm(const Geometry& geometry, QWidget* parent);

    // The caption of the "Fejléc OK" box.
    QLabel* OkLabel() const { return m_okLabel; }
    // Fills the comment lines 1-3 from the header.
    void FillCommentLines(const files::GameHeader& header);
    // Paints the bubble, the tail and the OK box, and shapes the window to them.
    void DrawBubble();
    QPoint TailTip() const;
    // Runs the dialog modally at a screen place, writing into the header.
    int RunAt(QPoint place, files::GameHeader& header);
    // Stores comment lines 1-3 and compacts them, ending with 1; a line that had to be shortened
    // ends the dialog with the repeat result instead.
    void StoreCommentLinesAndClose(files::GameHeader& header);

    void reject() override;

    files::GameHeader* m_header = nullptr;

private:
    Geometry m_geometry;
    QLabel* m_okLabel;
};

// TForm10: the puzzle comment dialog (client 481x297).
class TForm10 : public CommentBubbleForm {
public:
    explicit TForm10(QWidget* parent = nullptr);

    // Puts comment lines 1-3 of the header into the three fields.
    void Fill(const files::GameHeader& header);
    // Draws the bubble, places the tail's tip 5 pixels into the "Tovább" button (its rectangle in
    // main-window client pixels) and runs the dialog; returns 1 or the repeat result 10.
    int ShowModalFor(
        const QWidget& mainWindow, const QRect& tovabbButton, files::GameHeader& header);
    // Stores the three lines (the handler of ImageOK and LabelOK).
    void OnOkClicked() override;

    QLabel* LabelOK;
};

// TForm11: the game header dialog (client 481x357): names, clocks and three comment lines.
class TForm11 : public CommentBubbleForm {
public:
    explicit TForm11(QWidget* parent = nullptr);

    // Puts the names, the clocks and comment lines 1-3 of the header into the fields.
    void Fill(const files::GameHeader& header);
    // Draws the bubble, points the tail at the top right of the "Mentés" button (main-window
    // client pixels) and runs the dialog; returns 1 or the repeat result 10.
    int ShowModalFor(
        const QWidget& mainWindow, const QRect& mentesButton, files::GameHeader& header);
    // Checks and stores names, clocks and lines (the handler of ImageOK and Label_OK).
    void OnOkClicked() override;

    QLineEdit* ServerNev;
    QLineEdit* KliensNev;
    QLineEdit* ServerOra;
    QLineEdit* KliensOra;
    QLabel* Label_OK;
};

// TForm12: the header information window (514x260, caption "Form12  Head_info").
class TForm12 : public platform::BubbleForm {
public:
    explicit TForm12(QWidget* parent = nullptr);

    // Shows the header 350 pixels below and 210 right of the main window's client origin, modally.
    void ShowHeaderInfo(const QWidget& mainWindow, const files::GameHeader& header);
    // Puts the header's lines, names and clocks into the value labels.
    void Fill(const files::GameHeader& header);
    // Closes the window with the cancel result.
    void OnCancelClicked();

    platform::ImageControl* ImageCancel;
    QLabel* commentLine1; // Label5
    QLabel* commentLine2; // Label6
    QLabel* commentLine3; // Label7
    QLabel* serverNameLabel; // Label11
    QLabel* clientNameLabel; // Label12
    QLabel* serverClockLabel; // Label13
    QLabel* clientClockLabel; // Label14

private:
    void Draw();
};

} // namespace editor
