#include "board_ui/move_list.h"

#include "board_ui/window_controls.h"
#include "platform/canvas.h"

#include <QMouseEvent>

namespace board_ui {

MoveList::MoveList(QWidget& window)
    : Memo1(MakeControl<platform::Memo>(&window, "Memo1", 482, 16, 170, 450))
{
    Memo1->setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
    // A full move line stays on its line beside the scroll bar; only longer texts wrap.
    Memo1->FitColumns(20);
    // Should a line still wrap (another font, another style), it breaks between moves.
    Memo1->KeepMovesWhole();
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->viewport()->installEventFilter(this);
}

void MoveList::Show(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    Memo1->SetLines(text);
}

void MoveList::Clear() { Memo1->Clear(); }

void MoveList::ForwardKeysTo(QObject* filter) { Memo1->installEventFilter(filter); }

bool MoveList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && onPress)
            onPress(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseButtonRelease && onRelease)
            onRelease(static_cast<QMouseEvent*>(event)->button());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace board_ui
