#include "board_ui/solver_info.h"

#include "platform/canvas.h"

namespace board_ui {

TForm8::TForm8(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Mattker_infók"));
    SetClientSize(480, 500);
    setModal(false);
    Memo1 = new platform::Memo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, 480, 500);
    Memo1->setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
}

void TForm8::ShowSolverInfo(
    const QWidget& mainWindow, const std::string& caption, const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    Memo1->SetLines(text);
    setWindowTitle(QString::fromStdString(caption));
    SetPlace(mainWindow.x() - 70, mainWindow.y() + 270);
    show();
    raise();
}

} // namespace board_ui
