#pragma once

// Fixed-size windows placed in screen pixels, shown modally (with a modal result) or
// modelessly, and borderless "speech bubble" forms whose white parts are see-through.

#include <QBitmap>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace platform {

class ImageControl;

// The window shape of a picture: its non-white pixels.
QBitmap ShapeOf(const QImage& picture);

// Modal results as the forms report them.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class Form : public QDialog {
public:
    explicit Form(QWidget* parent = nullptr);

    // Client area size; the window cannot be resized by the user.
    void SetClientSize(int width, int height);
    // Places the window's top-left corner at screen pixels.
    void SetPlace(int left, int top);
    // Removes the frame (speech-bubble forms).
    void SetBorderless(bool on);
    // Lets only the non-white pixels of the picture take part in the window's shape.
    void SetShapeFromImage(const QImage& picture);
    // A frameless form whose white parts are see-through (the speech bubbles).
    void MakeSpeechBubble();
    // Shapes the form to the non-white pixels of a picture drawn at `offset` in it.
    void SetShapeFromPicture(const QImage& picture, QPoint offset = {});

    // Runs the form modally and returns its modal result; every modal loop goes through here.
    int ShowModal();
    // Ends a modal run with a result.
    void SetModalResult(int result);

    // Called when the window is about to close by its close box or by Close.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// A speech bubble of a client size with its see-through picture Image1 laid over `picture`,
// in which the bubble is drawn.
class BubbleForm : public Form {
public:
    BubbleForm(QSize clientSize, QRect picture, QWidget* parent = nullptr);

    ImageControl* Image1;
};

} // namespace platform
