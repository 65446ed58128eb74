#include "platform/form.h"

#include "platform/image_control.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QPainter>

namespace platform {

QBitmap ShapeOf(const QImage& picture)
{
    // In the mono image the white pixels are the set ones; as a bitmap, set pixels are cut away.
    const QImage white = picture.convertToFormat(QImage::Format_RGB32)
                             .createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor);
    return QBitmap::fromImage(white);
}

Form::Form(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::SetClientSize(int width, int height) { setFixedSize(width, height); }

BubbleForm::BubbleForm(QSize clientSize, QRect picture, QWidget* parent)
    : Form(parent)
{
    MakeSpeechBubble();
    SetClientSize(clientSize.width(), clientSize.height());
    // The picture first, so that every control lies above it.
    Image1 = new ImageControl(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->SetBounds(picture.x(), picture.y(), picture.width(), picture.height());
    Image1->SetTransparent(true);
}

void Form::SetPlace(int left, int top) { move(left, top); }

void Form::SetBorderless(bool on) { setWindowFlag(Qt::FramelessWindowHint, on); }

void Form::SetShapeFromImage(const QImage& picture) { setMask(ShapeOf(picture)); }

void Form::MakeSpeechBubble()
{
    // The shape comes from a window mask, which needs no compositor; a translucent window
    // would show black where nothing composes it.
    SetBorderless(true);
}

void Form::SetShapeFromPicture(const QImage& picture, QPoint offset)
{
    QImage whole(size(), QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.drawImage(offset, picture);
    painter.end();
    SetShapeFromImage(whole);
}

int Form::ShowModal() { return exec(); }

void Form::SetModalResult(int result) { done(result); }

void Form::closeEvent(QCloseEvent* event)
{
    if (onClose)
        onClose();
    QDialog::closeEvent(event);
}

void Form::reject()
{
    // The close box ends a modal run with the cancel result.
    done(mrCancel);
}

} // namespace platform
