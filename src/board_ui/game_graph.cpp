/*
 * Runs an outside engine over each position of the loaded game at a fixed depth, turns the scores
 * into win percentages and move grades, draws them as a curve in GraphView and colours the graded
 * moves in the move list. Start takes a snapshot of the positions and stored moves and starts the
 * engine link. Next and OnReply then alternate: Next sends the search for m_index, and OnReply
 * stores the best score when that search ends, advances, and calls Next until every position is
 * scored. Finish, Fail, Cancel and Close all stop the engine through EndEngine, and Close also
 * drops the data. MovePlaces maps the list's text back to move indices, so both the marks and
 * clicks on the list find their moves.
 */
#include "board_ui/game_graph.h"

#include "board_ui/engine_panel.h"
#include "engine/analysis.h"
#include "engine/engine_problem.h"
#include "engine/engine_runner.h"
#include "engine/engine_settings.h"
#include "engine/game_review.h"
#include "files/pgn_writer.h"
#include "platform/canvas.h"
#include "rules/fen.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

namespace board_ui {

namespace {

// Good, and any value outside the listed cases, gets transparent, so neither a dot fill nor a list
// background shows for it.
QColor GradeColour(engine::MoveGrade grade)
{
    switch (grade) {
    case engine::MoveGrade::Inaccuracy:
        return { 0xF0, 0xD0, 0x40 };
    case engine::MoveGrade::Mistake:
        return { 0xF0, 0x90, 0x30 };
    case engine::MoveGrade::Blunder:
        return { 0xE0, 0x30, 0x30 };
    case engine::MoveGrade::Good:
        break;
    }
    return Qt::transparent;
}

// Passes the move list's clicks to the graph.
class ClickWatch : public QObject {
public:
    // The callback's bool result is ignored here: the event is never consumed.
    ClickWatch(QObject* parent, std::function<bool(const QPoint&)> onClick)
        : QObject(parent)
        , m_onClick(std::move(onClick))
    {
    }

protected:
    // Always returns false, so the list still handles the release itself and moves its cursor;
    // OnMoveListClick defers its own work to run after that handling.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                m_onClick(mouse->position().toPoint());
        }
        return false;
    }

private:
    std::function<bool(const QPoint&)> m_onClick;
};

// Width of each move's notation field in a list line: White's field starts at column 5 and Black's
// at column 13.
constexpr int NotationWidth = 7;

} // namespace

// A line counts only if it is at least 12 characters long, has a space or '>' in column 0 and a
// '.' in column 3, and shows the last two digits of a move number in columns 1–2; any other line
// is skipped.
std::vector<MoveListPlace> MovePlaces(const QStringList& lines, const rules::PositionNode& first)
{
    std::vector<MoveListPlace> places;
    const long firstNumber = rules::FullMoveOf(first);
    // When Black moves first, the first numbered line's White field belongs to no move of the
    // game.
    const bool blackFirst = rules::SideOf(first.sideToMove) == rules::Black;
    long number = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i];
        // Demo mode marks the shown move's line with '>' in its first column.
        const bool lead
            = text.size() >= 12 && (text[0] == QLatin1Char(' ') || text[0] == QLatin1Char('>'));
        if (!lead || text[3] != QLatin1Char('.'))
            continue;
        bool ok = false;
        const int shown = text.mid(1, 2).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // The list keeps only the last two digits: count on from the move before.
        if (number == 0) {
            // The first line found counts up from the game's first move number to the next number
            // with the same last two digits: a first number of 98 and a shown 03 give 98, 99, 100
            // … 103.
            number = firstNumber;
            while (number % 100 != shown)
                ++number;
        } else {
            // Later lines move forward by the distance modulo 100: with number 199 and shown 01,
            // (1 - 99 + 100) % 100 = 2 gives 201, and a repeated number adds 0.
            number += (shown - number % 100 + 100) % 100;
        }
        const long whiteMove = (number - firstNumber) * 2 - (blackFirst ? 1 : 0);
        if (!text.mid(5, NotationWidth).trimmed().isEmpty() && whiteMove >= 0)
            places.push_back({ i, 5, static_cast<std::size_t>(whiteMove) });
        // The Black field counts only when the line holds all of it; when whiteMove is -1 this is
        // move 0.
        if (text.size() >= 13 + NotationWidth && !text.mid(13, NotationWidth).trimmed().isEmpty())
            places.push_back({ i, 13, static_cast<std::size_t>(whiteMove + 1) });
    }
    return places;
}

GraphView::GraphView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void GraphView::SetData(
    std::vector<std::optional<double>> percents, std::vector<engine::MoveGrade> grades)
{
    m_percents = std::move(percents);
    m_grades = std::move(grades);
    update();
}

// Maps an index to x with a 2-pixel left margin over width - 5 pixels, so the last index lands at
// width - 3; with fewer than two points the divisor is 1 to avoid dividing by zero.
double GraphView::XOf(std::size_t index) const
{
    const std::size_t last = m_percents.size() > 1 ? m_percents.size() - 1 : 1;
    return 2 + (width() - 5) * static_cast<double>(index) / static_cast<double>(last);
}

// Inverts XOf and rounds to the nearest index, clamped to the valid range: at width 205 with 5
// positions the step is 50, so x = 80 gives 78 / 50 = 1.56, which becomes index 2.
std::size_t GraphView::IndexAt(int x) const
{
    if (m_percents.size() < 2)
        return 0;
    const double step = (width() - 5) / static_cast<double>(m_percents.size() - 1);
    const long index = std::lround((x - 2) / step);
    return static_cast<std::size_t>(
        std::clamp<long>(index, 0, static_cast<long>(m_percents.size()) - 1));
}

void GraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int h = height() - 1;
    painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
    // 0 % maps to the bottom row h and 100 % to the top row 0.
    const auto yOf = [h](double percent) { return h - h * percent / 100.0; };
    // White's share below the curve.
    QPolygonF area;
    area << QPointF(XOf(0), h);
    // Unscored positions are left out, so the curve joins the scored points on either side of
    // them.
    for (std::size_t i = 0; i < m_percents.size(); ++i)
        if (m_percents[i])
            area << QPointF(XOf(i), yOf(*m_percents[i]));
    // Closes the area down to the baseline under the last scored point.
    area << QPointF(area.back().x(), h);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    // With no scored position the polygon is only two baseline points, and nothing is drawn.
    if (area.size() > 2)
        painter.drawPolygon(area);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    painter.drawLine(QPointF(0, yOf(50)), QPointF(width(), yOf(50)));
    // Move m leads to position m + 1, so its dot sits on that position's point; a move whose
    // resulting position has no score gets no dot.
    for (std::size_t move = 0; move < m_grades.size() && move + 1 < m_percents.size(); ++move) {
        if (m_grades[move] == engine::MoveGrade::Good || !m_percents[move + 1])
            continue;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(GradeColour(m_grades[move]));
        painter.drawEllipse(QPointF(XOf(move + 1), yOf(*m_percents[move + 1])), 3.5, 3.5);
    }
}

void GraphView::mousePressEvent(QMouseEvent* event)
{
    // Picks need at least two positions, matching IndexAt's own range.
    if (event->button() == Qt::LeftButton && onPick && m_percents.size() > 1)
        onPick(IndexAt(event->position().toPoint().x()));
}

GameGraph::GameGraph(QWidget& window, GameGraphSetup setup)
    : m_setup(std::move(setup))
    , m_link(
          window, [this](const engine::UciDialogue::Reply& reply) { OnReply(reply); },
          [this](engine::EngineProblem problem) {
              // Engine problems reported by the link end the evaluation through Fail, with the
              // engine's name in the text.
              Fail(QString::fromStdString(engine::ProblemText(problem, m_link.Name())));
          })
{
    auto* frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("GameGraph"));
    frame->setFrameShape(QFrame::StyledPanel);
    // Placed in window coordinates and kept hidden until Start opens the column.
    frame->setGeometry(674, 258, EnginePanel::ColumnWidth - 12, 208);
    frame->hide();
    m_frame = frame;
    const QFont font
        = platform::MakeQFont({ QStringLiteral("Arial"), 9, false, platform::colors::Black });
    m_status = new QLabel(frame);
    m_status->setGeometry(8, 4, 150, 18);
    m_status->setFont(font);
    m_progress = new QProgressBar(frame);
    m_progress->setGeometry(8, 24, 150, 14);
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Mégse"), frame);
    m_cancel->setGeometry(168, 8, 70, 25);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setAutoDefault(false);
    // While a run is going the button cancels it and keeps the results; after that, Finish
    // relabels it, and it closes the column.
    QObject::connect(m_cancel, &QPushButton::clicked, frame, [this] {
        if (m_running)
            Cancel();
        else
            Close();
    });
    m_view = new GraphView(frame);
    m_view->setGeometry(6, 44, EnginePanel::ColumnWidth - 24, 158);
    m_view->onPick = [this](std::size_t index) {
        // Only indices inside the snapshot taken by Start are shown; after Close clears the
        // positions, picks do nothing.
        if (m_setup.showPosition && index < m_positions.size())
            m_setup.showPosition(index);
    };
    // A zero-delay single shot restarted on every textChanged collapses repeated signals into one
    // ApplyMarks, run once the list holds its new text.
    m_markTimer.setSingleShot(true);
    QObject::connect(&m_markTimer, &QTimer::timeout, frame, [this] { ApplyMarks(); });
    // An engine that hangs in a search would leave the graph waiting for good.
    m_silenceTimer.setSingleShot(true);
    QObject::connect(&m_silenceTimer, &QTimer::timeout, frame, [this] {
        if (m_running)
            Fail(QString::fromStdString(
                engine::ProblemText(engine::EngineProblem::NoAnswer, m_link.Name())));
    });
    if (QPlainTextEdit* list = m_setup.moveList) {
        // The list is written anew at every step: the marks follow each new text.
        QObject::connect(
            list, &QPlainTextEdit::textChanged, frame, [this] { m_markTimer.start(0); });
        // A QPlainTextEdit receives its mouse events on its viewport, so the filter goes there.
        // Its parent is the frame.
        list->viewport()->installEventFilter(
            new ClickWatch(frame, [this](const QPoint& pos) { return OnMoveListClick(pos); }));
    }
}

GameGraph::~GameGraph() = default;

void GameGraph::AddMenuItem(QMenu& menu)
{
    m_menuItem = menu.addAction(QStringLiteral("Játszma grafikon (motor)  Alt+G"));
    m_menuItem->setObjectName(QStringLiteral("GrafikonAltG1"));
    // Stays disabled until SetAvailable(true).
    m_menuItem->setEnabled(false);
    QObject::connect(m_menuItem, &QAction::triggered, m_frame, [this] { Start(); });
}

void GameGraph::SetAvailable(bool available)
{
    if (m_menuItem)
        m_menuItem->setEnabled(available);
}

void GameGraph::Start()
{
    // Does nothing while a run is going, without a positions source, or with fewer than two
    // positions, since then there is no move to grade.
    if (m_running || !m_setup.positions)
        return;
    m_positions = m_setup.positions();
    if (m_positions.size() < 2)
        return;
    // One empty score per position; each is filled by the board or by the engine in Next and
    // OnReply.
    m_scores.assign(m_positions.size(), std::nullopt);
    m_moves = files::StoredMoves(m_positions);
    m_startClock = m_setup.startHalfMoveClock ? m_setup.startHalfMoveClock() : 0;
    m_grades.clear();
    m_index = 0;
    // Undoes the enlarged, wrapping status layout that Fail may have left.
    m_status->setGeometry(8, 4, 150, 18);
    m_status->setWordWrap(false);
    m_view->show();
    m_frame->show();
    m_shown = true;
    if (m_setup.relayout)
        m_setup.relayout();
    m_progress->setRange(0, static_cast<int>(m_positions.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->setText(QStringLiteral("Mégse"));
    // Draws the empty curve and clears the marks of an earlier run before the engine starts.
    ShowData();
    ApplyMarks();

    const engine::EngineSettings settings = engine::LoadEngineSettings(m_setup.settingsFile);
    m_depth = settings.graphDepth;
    engine::EngineOptions options = settings.options;
    // Only the best score is read, so one line is enough.
    options.lines = 1;
    if (const auto problem = m_link.Start(settings, options, EngineSearchPath(m_setup.searchPath)))
        return Fail(QString::fromStdString(engine::ProblemText(*problem, m_link.Name())));
    m_running = true;
    m_status->setText(QStringLiteral("Értékelés: mélység %1 …").arg(m_depth));
    Next();
}

void GameGraph::Next()
{
    // Finished and impossible positions are judged from the board, not by the engine.
    while (m_index < m_positions.size() && !engine::MayAnalyse(m_positions[m_index])) {
        m_scores[m_index] = engine::BoardScore(m_positions[m_index]);
        ++m_index;
    }
    m_progress->setValue(static_cast<int>(m_index));
    if (m_index == m_positions.size())
        return Finish(QStringLiteral("Kész: mélység %1").arg(m_depth));
    m_silenceTimer.start(m_setup.silenceLimit);
    const engine::SearchLimit limit { engine::SearchLimit::Kind::Depth, m_depth };
    // Positions that the stored moves reach are sent as the first position plus the first m_index
    // moves and the starting clock: with 5 stored moves, index 3 sends the first position and 3
    // moves. Positions beyond the stored moves are sent alone.
    if (m_index <= m_moves.size())
        m_link.Send(m_link.Dialogue().Analyse(m_positions.front(),
            { m_moves.begin(), m_moves.begin() + static_cast<std::ptrdiff_t>(m_index) }, limit,
            m_startClock));
    else
        m_link.Send(m_link.Dialogue().Analyse(m_positions[m_index], {}, limit));
}

void GameGraph::OnReply(const engine::UciDialogue::Reply& reply)
{
    // Replies that arrive after Finish, Fail or Cancel are dropped.
    if (!m_running)
        return;
    // Any reply, finished or not, counts as a sign of life.
    m_silenceTimer.start(m_setup.silenceLimit);
    if (reply.fault == engine::UciDialogue::Fault::Garbage)
        return Fail(QString::fromStdString(
            engine::ProblemText(engine::EngineProblem::Garbage, m_link.Name())));
    if (!reply.searchFinished)
        return;
    // Only a finished search scores the position and moves the loop on.
    m_scores[m_index] = m_link.Dialogue().Current().BestScore();
    ++m_index;
    ShowData();
    ApplyMarks();
    Next();
}

void GameGraph::EndEngine()
{
    // The flag is cleared first, so the silence timer and any late reply find the run already
    // ended.
    m_running = false;
    m_silenceTimer.stop();
    m_link.End();
}

void GameGraph::Finish(const QString& status)
{
    EndEngine();
    m_status->setText(status);
    m_progress->hide();
    m_cancel->setText(QStringLiteral("Bezár"));
    // Redraws the curve and the marks from the final scores, whether the run finished, failed or
    // was cancelled.
    ShowData();
    ApplyMarks();
}

void GameGraph::Fail(const QString& text)
{
    // The list keeps the marks of every move graded before the failure.
    Finish(QString());
    m_status->setText(QStringLiteral("Hiba"));
    m_status->setToolTip(text);
    m_view->setToolTip(text);
    // The whole message where there is room for it: in place of the curve.
    m_view->hide();
    m_status->setGeometry(8, 44, EnginePanel::ColumnWidth - 28, 90);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setWordWrap(true);
    QString shown = text;
    // The line break goes after the last ": " in the text, so "A: B: C" shows as "A: B:" over "C".
    // A ": " at position 0 is not split.
    const qsizetype name = shown.lastIndexOf(QStringLiteral(": "));
    if (name > 0)
        shown.replace(name, 2, QStringLiteral(":\n"));
    m_status->setText(shown);
}

void GameGraph::Cancel()
{
    if (!m_running)
        return;
    Finish(QStringLiteral("Megszakítva"));
}

void GameGraph::Close()
{
    EndEngine();
    // With the grades empty, ApplyMarks removes every mark. With the positions empty, CheckGame
    // and curve picks do nothing.
    m_scores.clear();
    m_grades.clear();
    m_positions.clear();
    m_frame->hide();
    m_shown = false;
    ApplyMarks();
    if (m_setup.relayout)
        m_setup.relayout();
}

void GameGraph::CheckGame()
{
    // Does nothing when the graph holds no game.
    if (m_positions.empty() || !m_setup.positions)
        return;
    const std::vector<rules::PositionNode> now = m_setup.positions();
    const auto same = [](const rules::PositionNode& a, const rules::PositionNode& b) {
        return rules::ToBytes(a) == rules::ToBytes(b);
    };
    // Compares only the count and the first and last positions, by their byte form; any difference
    // closes the graph.
    if (now.size() != m_positions.size() || !same(now.front(), m_positions.front())
        || !same(now.back(), m_positions.back()))
        Close();
}

void GameGraph::ShowData()
{
    // The whole game is regraded from the current scores after every score, so grades appear as
    // the evaluation goes on.
    m_grades = engine::GradeGame(m_positions, m_scores);
    std::vector<std::optional<double>> percents;
    for (const auto& score : m_scores)
        percents.push_back(score ? std::optional(engine::WinPercent(*score)) : std::nullopt);
    m_view->SetData(std::move(percents), m_grades);
}

void GameGraph::ApplyMarks()
{
    QPlainTextEdit* list = m_setup.moveList;
    if (!list)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_grades.empty()) {
        // Places are worked out afresh from the game's current list lines, so a page in demo mode
        // marks only the moves it shows.
        for (const MoveListPlace& place : Places()) {
            // Moves not yet graded and Good moves get no mark.
            if (place.move >= m_grades.size() || m_grades[place.move] == engine::MoveGrade::Good)
                continue;
            QTextEdit::ExtraSelection mark;
            mark.format.setBackground(GradeColour(m_grades[place.move]));
            const QTextBlock block = list->document()->findBlockByNumber(place.line);
            mark.cursor = QTextCursor(block);
            mark.cursor.setPosition(block.position() + place.column);
            mark.cursor.setPosition(
                block.position() + place.column + NotationWidth, QTextCursor::KeepAnchor);
            marks.push_back(mark);
        }
    }
    list->setExtraSelections(marks);
}

// Reads the lines from the setup, not from the widget, and anchors move numbers on the snapshot's
// first position.
std::vector<MoveListPlace> GameGraph::Places() const
{
    if (m_positions.empty() || !m_setup.listLines)
        return {};
    QStringList lines;
    for (const std::string& line : m_setup.listLines())
        lines << QString::fromStdString(line);
    return MovePlaces(lines, m_positions.front());
}

bool GameGraph::OnMoveListClick(const QPoint& pos)
{
    QPlainTextEdit* list = m_setup.moveList;
    if (!list || !m_shown || !m_setup.showPosition)
        return false;
    // Where the click fell is the widget's to say; which move stands there, the game's.
    const QTextCursor cursor = list->cursorForPosition(pos);
    const int line = cursor.blockNumber();
    const int column = cursor.positionInBlock();
    for (const MoveListPlace& place : Places()) {
        // A click counts for a move if its column falls from the field's first column to
        // NotationWidth past it.
        if (place.line != line || column < place.column || column > place.column + NotationWidth)
            continue;
        // A place whose resulting position lies outside the snapshot shows nothing.
        if (place.move + 1 >= m_positions.size())
            return false;
        // After the list's own handling of the click, which redraws the board.
        const std::size_t index = place.move + 1;
        // Index is checked again when the timer fires, since Close may have emptied the positions
        // by then.
        QTimer::singleShot(0, m_frame, [this, index] {
            if (index < m_positions.size())
                m_setup.showPosition(index);
        });
        return true;
    }
    return false;
}

} // namespace board_ui
