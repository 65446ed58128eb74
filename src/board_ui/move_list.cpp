#include "board_ui/move_list.h"

#include "board_ui/window_controls.h"
#include "platform/canvas.h"

#include <QMouseEvent>

namespace board_ui {

MoveList::MoveList(QWidget& window)
    : listMemo(MakeControl<platform::Memo>(&window, "Memo1", 482, 16, 170, 450))
{
    listMemo->setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
    // A full move line stays on its line beside the scroll bar; only longer texts wrap.
    listMemo->FitColumns(20);
    // Should a line still wrap (another font, another style), it breaks between moves.
    listMemo->KeepMovesWhole();
    listMemo->setFocusPolicy(Qt::NoFocus);
    listMemo->viewport()->installEventFilter(this);
}

void MoveList::Show(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    listMemo->SetLines(text);
}

void MoveList::Clear() { listMemo->Clear(); }

void MoveList::ForwardKeysTo(QObject* filter) { listMemo->installEventFilter(filter); }

bool MoveList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == listMemo->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && onPress)
            onPress(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseButtonRelease && onRelease)
            onRelease(static_cast<QMouseEvent*>(event)->button());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace board_ui
