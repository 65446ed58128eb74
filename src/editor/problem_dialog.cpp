/*
 * Asks for a puzzle's move count, its description and, on request, its genre in a yellow speech
 * bubble whose tail points at "Tovább". Run paints the bubble, fills the fields, places the window
 * and shows it until it closes with mrOk. While it runs, m_n, m_description and m_genre point at
 * the caller's variables, and OnPicturePressed writes into them through these pointers. The genre
 * overload shows the combo box and sets m_genre around a call to the plain Run, so only that
 * overload stores a genre.
 */
#include "editor/problem_dialog.h"

#include "board_ui/dialogs.h"

#include <algorithm>

namespace editor {

namespace colors = platform::colors;

namespace {

QLineEdit* CreamField(QWidget* parent, const QRect& bounds)
{
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    field->setGeometry(bounds);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colors::Cream);
    palette.setColor(QPalette::Text, colors::Black);
    field->setPalette(palette);
    return field;
}

} // namespace

TForm7::TForm7(QWidget* parent)
    : platform::BubbleForm(QSize(300, 200), QRect(0, 0, 300, 200), parent)
{
    setObjectName(QStringLiteral("TForm7"));
    Image1->onMouseDown = [this](Qt::MouseButton, int x, int y) { OnPicturePressed(x, y); };
    moveCountEdit = CreamField(this, { 80, 16, 19, 19 });
    moveCountEdit->setObjectName(QStringLiteral("Edit1"));
    descriptionEdit = CreamField(this, { 80, 48, 201, 19 });
    descriptionEdit->setObjectName(QStringLiteral("Edit2"));
    genreChoice = new QComboBox(this);
    genreChoice->setObjectName(QStringLiteral("ComboBox1"));
    genreChoice->setGeometry(180, 14, 110, 22);
    // Run and OnPicturePressed convert between item index and genre by a cast, so the items must
    // follow the enum's order.
    for (const auto genre : { game::ProblemGenre::Direct, game::ProblemGenre::Help,
             game::ProblemGenre::Self, game::ProblemGenre::Reflex }) {
        const std::string_view name = game::ProblemGenreName(genre);
        genreChoice->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Shown only when Run asks the genre.
    genreChoice->hide();
}

void TForm7::Run(const QWidget& mainWindow, const QRect& tovabbButton, int& n, QString& description,
    game::ProblemGenre& genre)
{
    // A new puzzle (n is 0) starts on the first item, the direct mate.
    genreChoice->setCurrentIndex(n != 0 ? static_cast<int>(genre) : 0);
    genreChoice->show();
    m_genre = &genre;
    Run(mainWindow, tovabbButton, n, description);
    m_genre = nullptr;
    genreChoice->hide();
}

void TForm7::Run(const QWidget& mainWindow, const QRect& tovabbButton, int& n, QString& description)
{
    auto& c = Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, 300, 200);
    c.penColor = colors::Red;
    c.brushColor = colors::Yellow;
    c.RoundRect(0, 0, 300, 120, 25, 25);
    c.penColor = colors::Black;
    c.brushColor = colors::Cream;
    c.RoundRect(80, 80, 99, 99, 5, 5);
    c.font = { QStringLiteral("Arial"), 8, true, colors::Black };
    c.TextOut(82, 82, QStringLiteral("Ok"));
    c.brushColor = colors::Yellow;
    c.TextOut(10, 20, QStringLiteral("Lépésszám"));
    c.TextOut(110, 20, QStringLiteral("(1-9 lehet)"));
    c.TextOut(10, 48, QStringLiteral("Leírás"));
    c.TextOut(122, 82, QStringLiteral("Az értékeket AKTUALIZÁLNI!!"));
    c.penColor = colors::Red;
    c.Polygon({ QPoint(200, 119), QPoint(250, 119), QPoint(299, 199) });
    c.penColor = colors::Yellow;
    c.MoveTo(200, 119);
    c.LineTo(250, 119);
    SetShapeFromPicture(c.Image());
    // With n at 0 the fields get the defaults "2" and "matt 2 lépésben" instead of the caller's
    // values.
    moveCountEdit->setText(n != 0 ? QString::number(n) : QStringLiteral("2"));
    descriptionEdit->setText(n != 0 ? description : QStringLiteral("matt 2 lépésben"));
    const QPoint origin = board_ui::ClientOrigin(mainWindow);
    // The tail's tip at (299,199) lands 5 pixels right of and below the button's top-left corner:
    // left is button.left - 294, and adding 299 gives button.left + 5.
    SetPlace(origin.x() + tovabbButton.left() - 300 + 6, origin.y() + tovabbButton.top() - 200 + 6);
    m_n = &n;
    m_description = &description;
    // Any result but mrOk shows the dialog again, so it ends only through the Ok box with a valid
    // count.
    while (ShowModal() != platform::mrOk) { }
    m_n = nullptr;
    m_description = nullptr;
}

void TForm7::OnPicturePressed(int x, int y)
{
    int result = platform::mrCancel;
    const QString count = moveCountEdit->text();
    // Only a single digit 1-9 counts. "12" or "0" leaves the caller's values untouched and keeps
    // the cancel result.
    if (count.size() == 1 && count[0] >= QLatin1Char('1') && count[0] <= QLatin1Char('9') && m_n
        && m_description) {
        *m_n = count[0].digitValue();
        *m_description = descriptionEdit->text().left(80);
        if (m_genre)
            *m_genre = static_cast<game::ProblemGenre>(std::clamp(
                genreChoice->currentIndex(), 0, static_cast<int>(game::ProblemGenre::Reflex)));
        // Only a press inside the Ok box, x and y both 81-98, gives mrOk.
        if (x > 80 && x < 99 && y > 80 && y < 99)
            result = platform::mrOk;
    }
    SetModalResult(result);
}

} // namespace editor
