/*
 * Builds two modeless windows that sit beside the main window. TForm8 shows a snapshot of text
 * lines in a monospaced memo at a fixed offset from the main window. SolutionTreeWindow fills a
 * tree widget either with a key's moves, threats, defences and replies, or with a flat list of
 * lines. It then places itself next to the main window, kept whole on that window's screen. Each
 * tree item stores, as raw bytes, the packed moves that lead to it from the start position, and a
 * click turns them back into moves for onLineClicked.
 */
#include "board_ui/solver_info.h"

#include "platform/canvas.h"

#include <QByteArray>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace board_ui {

TForm8::TForm8(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Mattker_infók"));
    SetClientSize(480, 500);
    setModal(false);
    infoMemo = new platform::Memo(this);
    infoMemo->setObjectName(QStringLiteral("Memo1"));
    infoMemo->setGeometry(0, 0, 480, 500);
    infoMemo->setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
}

void TForm8::ShowSolverInfo(
    const QWidget& mainWindow, const std::string& caption, const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    infoMemo->SetLines(text);
    setWindowTitle(QString::fromStdString(caption));
    // The place is only offset from the main window's position and is not held to the screen,
    // unlike the tree window's.
    SetPlace(mainWindow.x() - 70, mainWindow.y() + 270);
    show();
    raise();
}

namespace {

// The window's frame as the main window's shows it: the size of `window` with its frame.
QSize FramedSize(const QWidget& window, const QWidget& mainWindow)
{
    // The main window's frame thickness (frame size minus client size) is added to this window's
    // client size, as if both frames were alike. For example, 420x500 with a main frame adding
    // 16x39 gives 436x539.
    return window.size() + (mainWindow.frameGeometry().size() - mainWindow.size());
}

// Moves `window` to `place`, or as near to it as keeps the window whole on the main
// window's screen.
void PlaceOnScreen(QWidget& window, const QWidget& mainWindow, QPoint place)
{
    const QScreen* screen = mainWindow.screen();
    if (!screen) {
        window.move(place);
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize size = FramedSize(window, mainWindow);
    // Each coordinate is held between the screen's first pixel and the last start at which the
    // framed size still fits; right()+1 is the exclusive edge. For example, with a room of 0..1919
    // and a width of 436, x 1700 becomes min(1700, 1484) = 1484. A window wider than the room is
    // put at the left edge by the max.
    place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - size.width())));
    place.setY(std::max(room.top(), std::min(place.y(), room.bottom() + 1 - size.height())));
    window.move(place);
}

// A line's moves kept in its item, four bytes each.
constexpr int LineRole = Qt::UserRole;

QByteArray LineBytes(const std::vector<rules::PackedMove>& line)
{
    // The bytes are the moves' own object representation, which LineOf copies back the same way.
    return QByteArray(reinterpret_cast<const char*>(line.data()),
        static_cast<qsizetype>(line.size() * sizeof(rules::PackedMove)));
}

std::vector<rules::PackedMove> LineOf(const QTreeWidgetItem& item)
{
    const QByteArray bytes = item.data(0, LineRole).toByteArray();
    // The count is the byte size divided by the move size, so an item without data gives an empty
    // line and any trailing partial bytes are dropped.
    std::vector<rules::PackedMove> line(
        static_cast<std::size_t>(bytes.size()) / sizeof(rules::PackedMove));
    // The copy is skipped for an empty vector, whose data() may be null.
    if (!line.empty())
        std::memcpy(line.data(), bytes.constData(), line.size() * sizeof(rules::PackedMove));
    return line;
}

QTreeWidgetItem* AddLine(QTreeWidgetItem* parent, QTreeWidget& view, const std::string& text,
    const std::vector<rules::PackedMove>& line)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&view);
    item->setText(0, QString::fromStdString(text));
    // The tooltip repeats the whole text, for lines wider than the view.
    item->setToolTip(0, item->text(0));
    item->setData(0, LineRole, LineBytes(line));
    return item;
}

} // namespace

SolutionTreeWindow::SolutionTreeWindow(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("SolutionTreeWindow"));
    setWindowTitle(QStringLiteral("Megoldásfa"));
    // The user may widen the window for long lines.
    resize(420, 500);
    setMinimumSize(200, 150);
    setSizeGripEnabled(true);
    setModal(false);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeView1);
    TreeView1->setHeaderHidden(true);
    // A long line is read whole by scrolling sideways, never cut off with an ellipsis.
    TreeView1->setTextElideMode(Qt::ElideNone);
    TreeView1->header()->setStretchLastSection(false);
    // With no stretch and resize-to-contents, the column is as wide as its longest line, which is
    // what brings up the sideways scroll bar.
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TreeView1->setFont(
        platform::MakeQFont({ QStringLiteral("Courier"), 10, false, platform::colors::Black }));
    // A threat's line or a plain listed line hands an empty vector.
    QObject::connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && onLineClicked)
            onLineClicked(LineOf(*item));
    });
}

// `line` holds the moves from the start position up to the one before `move`; nullopt marks a
// branch that cannot be replayed on the board, and then every item below stores no moves.
void SolutionTreeWindow::AddAttacker(QTreeWidgetItem* parent, const solver::TreeMove& move,
    const char* mark, std::optional<std::vector<rules::PackedMove>> line)
{
    if (line)
        line->push_back(move.move);
    const std::vector<rules::PackedMove> none;
    QTreeWidgetItem* item = AddLine(parent, *TreeView1,
        solver::AttackerLineText(move, mark, solver::HungarianTreeWords), line ? *line : none);
    // A threat is played after a pass: not a line of the board.
    if (!move.threat.empty() && !solver::AllMateAtOnce(move.threat)) {
        // Threats are listed only when at least one of them does not mate at once. They get no
        // mark and nullopt, so their whole subtree stores no moves.
        for (const solver::TreeMove& threat : move.threat)
            AddAttacker(item, threat, "", std::nullopt);
    }
    for (const solver::TreeDefence& defence : move.defences) {
        // Each defence starts from its own copy of the line, so sibling defences never see each
        // other's moves.
        std::optional<std::vector<rules::PackedMove>> defended = line;
        if (defended)
            defended->push_back(defence.move);
        QTreeWidgetItem* defenceItem = AddLine(item, *TreeView1,
            solver::DefenceLineText(defence, move.number, solver::HungarianTreeWords),
            defended ? *defended : none);
        // When every reply mates at once, no reply items are added under the defence.
        if (!solver::AllMateAtOnce(defence.replies)) {
            for (const solver::TreeMove& reply : defence.replies)
                AddAttacker(defenceItem, reply, "", defended);
        }
    }
}

void SolutionTreeWindow::ShowTree(
    const QWidget& mainWindow, const solver::TreeMove& key, const std::string& note)
{
    TreeView1->clear();
    // The key is marked "!" and starts from an empty line, so its item stores just the key move.
    AddAttacker(nullptr, key, "!", std::vector<rules::PackedMove> {});
    if (!note.empty())
        AddLine(nullptr, *TreeView1, note, {});
    // The key and its defences; what follows a defence stays folded until asked for.
    TreeView1->collapseAll();
    // Only the key's item is unfolded, which shows its threats and defences but nothing deeper.
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0))
        first->setExpanded(true);
    ShowBesideMain(mainWindow);
}

void SolutionTreeWindow::ShowLines(
    const QWidget& mainWindow, const std::vector<std::string>& lines, std::size_t chosen)
{
    TreeView1->clear();
    for (const std::string& line : lines)
        AddLine(nullptr, *TreeView1, line, {});
    // An out-of-range `chosen` gets a null item, and then nothing is selected.
    if (QTreeWidgetItem* item = TreeView1->topLevelItem(static_cast<int>(chosen)))
        TreeView1->setCurrentItem(item);
    ShowBesideMain(mainWindow);
}

void SolutionTreeWindow::ShowBesideMain(const QWidget& mainWindow)
{
    // Right of the main window; left of it when the screen has no room on the right.
    const QRect main = mainWindow.frameGeometry();
    const int width = FramedSize(*this, mainWindow).width();
    // The window goes 8 pixels right of the main frame's right edge, level with its top.
    QPoint place(main.right() + 1 + 8, main.top());
    if (const QScreen* screen = mainWindow.screen()) {
        const QRect room = screen->availableGeometry();
        // The window moves to the left side only when the right side overflows and the left side
        // fits; otherwise the right place stays and PlaceOnScreen pulls it back. For example, with
        // the main frame at 100..1500, a width of 436 and the screen ending at 1919: 1509+436 >
        // 1920 and 100-8-436 < 0, so it stays right and is clamped to x 1484.
        if (place.x() + width > room.right() + 1 && main.left() - 8 - width >= room.left())
            place.setX(main.left() - 8 - width);
    }
    PlaceOnScreen(*this, mainWindow, place);
    show();
    raise();
}

} // namespace board_ui
