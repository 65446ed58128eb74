/*
 * Builds the engine column as a frame of labels on the window, plus a BestMoveArrow overlay over
 * the board, and drives an EngineLink whose replies and problems come back through OnReply and
 * Fail. Follow stores the shown position, and Analyse sends the dialogue's search lines for the
 * game's way to it, recording that line's key in m_analysedLine. Redraws are throttled by
 * m_renderTimer together with m_sinceRender, and m_firstLineTimer fails a search that brings no
 * line in time. A problem is latched in m_problem, which blocks further searches until StartEngine
 * clears it on the next start.
 */
#include "board_ui/engine_panel.h"

#include "board_ui/arrow_geometry.h"
#include "board_ui/engine_settings_dialog.h"
#include "engine/analysis.h"
#include "engine/engine_runner.h"
#include "engine/evaluation.h"
#include "platform/canvas.h"
#include "rules/fen.h"
#include "rules/validation.h"
#include "rules/verdict.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>
#include <QPainter>

namespace board_ui {

namespace {

// Distinct from the teal of the last move's arrow.
const QColor BestMoveColour { 0xD0, 0x50, 0x10, 0xC0 };

// Every panel label shares one face and colour; only the size and weight differ.
QFont PanelFont(int size, bool bold)
{
    return platform::MakeQFont({ QStringLiteral("Arial"), size, bold, platform::colors::Black });
}

QLabel* MakeLabel(QWidget* parent, int top, int height, const QFont& font, bool wrap)
{
    // Labels sit 8 pixels in and are ColumnWidth - 28 = 234 pixels wide, leaving room inside the
    // frame's border.
    auto* label = new QLabel(parent);
    label->setGeometry(8, top, EnginePanel::ColumnWidth - 28, height);
    label->setFont(font);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Thousands of nodes a second, with a thin space between groups of three digits.
QString Speed(std::uint64_t nps)
{
    // Groups are inserted from the right, so earlier insert points stay valid: 1234567890 N/s
    // gives "1234567", then "1234 567", then "1 234 567 kN/s".
    QString digits = QString::number(nps / 1000);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x2009));
    return digits + QStringLiteral(" kN/s");
}

} // namespace

BestMoveArrow::BestMoveArrow(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through the overlay to the board below, and painting relies on the widget
    // having no background of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void BestMoveArrow::Show(
    std::optional<std::pair<rules::SquareCode, rules::SquareCode>> move, int whiteAtBottom)
{
    m_move = move;
    m_whiteAtBottom = whiteAtBottom;
    // A null move hides the overlay; a move raises it above its siblings so it stays on top of the
    // board.
    setVisible(move.has_value());
    if (move) {
        raise();
        update();
    }
}

void BestMoveArrow::paintEvent(QPaintEvent*)
{
    if (!m_move)
        return;
    // The shape's points are moved by its left and top and a further 25 pixels on each axis into
    // the overlay's coordinates.
    const ArrowShape shape = MoveArrow(m_move->first, m_move->second, m_whiteAtBottom);
    QPolygon polygon;
    for (const ArrowPoint& p : shape.polygon)
        polygon << QPoint(shape.left + 25 + p.x, shape.top + 25 + p.y);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BestMoveColour);
    painter.drawPolygon(polygon);
}

EnginePanel::EnginePanel(QWidget& window, EnginePanelSetup setup)
    : m_window(window)
    , m_setup(std::move(setup))
    , m_link(
          window, [this](const engine::UciDialogue::Reply& reply) { OnReply(reply); },
          [this](engine::EngineProblem problem) { Fail(problem); })
{
    auto* frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("EnginePanel"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame starts at the window's own width of 674 and is 12 pixels narrower than the column
    // that widen makes room for.
    frame->setGeometry(674, 16, ColumnWidth - 12, 236);
    frame->hide();
    m_column = frame;
    m_title = MakeLabel(frame, 4, 18, PanelFont(9, true), false);
    m_evaluation = MakeLabel(frame, 24, 30, PanelFont(16, true), false);
    m_info = MakeLabel(frame, 56, 18, PanelFont(9, false), false);
    // Line labels start at 80 and are spaced 50 pixels apart, each 48 high and wrapping.
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i] = MakeLabel(frame, 80 + 50 * static_cast<int>(i), 48, PanelFont(9, false), true);
    // The overlay is a child of the window, not of the board, and is kept on the board's geometry
    // here and in ShowArrow.
    m_arrow = new BestMoveArrow(&window);
    if (m_setup.board)
        m_arrow->setGeometry(m_setup.board->geometry());
    m_renderTimer.setSingleShot(true);
    QObject::connect(&m_renderTimer, &QTimer::timeout, frame, [this] { Render(); });
    m_firstLineTimer.setSingleShot(true);
    // The state is checked again on timeout, because the panel may have switched off or the search
    // ended after the timer started.
    QObject::connect(&m_firstLineTimer, &QTimer::timeout, frame, [this] {
        if (m_on && m_link.Dialogue().Searching())
            Fail(engine::EngineProblem::Silent);
    });
}

EnginePanel::~EnginePanel() = default;

void EnginePanel::AddMenuItem(QMenu& menu)
{
    m_menuItem = menu.addAction(QStringLiteral("Elemzőmotor be/ki     Alt+E"));
    m_menuItem->setObjectName(QStringLiteral("ElemzomotorAltE1"));
    // Both items stay disabled until SetAvailable(true).
    m_menuItem->setEnabled(false);
    QObject::connect(m_menuItem, &QAction::triggered, m_column, [this] { Toggle(); });
    m_settingsItem = menu.addAction(QStringLiteral("Elemzőmotor beállításai …"));
    m_settingsItem->setObjectName(QStringLiteral("MotorBeallitasok1"));
    m_settingsItem->setEnabled(false);
    QObject::connect(m_settingsItem, &QAction::triggered, m_column, [this] { EditSettings(); });
}

void EnginePanel::EditSettings()
{
    // The dialog opens with the settings as saved in the file, not as the running engine took
    // them.
    OpenEngineSettings(&m_window, engine::LoadEngineSettings(m_setup.settingsFile),
        [this](const engine::EngineSettings& settings) { ApplySettings(settings); });
}

void EnginePanel::ApplySettings(const engine::EngineSettings& settings)
{
    // When saving fails, the running engine keeps its old settings and the title shows the
    // failure, with the reason in its tooltip.
    if (const auto failure = engine::SaveEngineSettings(m_setup.settingsFile, settings)) {
        m_title->setText(QStringLiteral("A beállítások nem menthetők"));
        m_title->setToolTip(QString::fromStdString(*failure));
        return;
    }
    // A running engine starts again with the new choices.
    if (m_on) {
        SwitchOff();
        SwitchOn();
    }
}

void EnginePanel::SetAvailable(bool available)
{
    // The items are null until AddMenuItem has run, so SetAvailable may come before it.
    if (m_menuItem)
        m_menuItem->setEnabled(available);
    if (m_settingsItem)
        m_settingsItem->setEnabled(available);
    if (!available && m_on)
        SwitchOff();
}

void EnginePanel::Toggle()
{
    if (m_on)
        SwitchOff();
    else
        SwitchOn();
}

void EnginePanel::SwitchOn()
{
    if (m_on)
        return;
    m_on = true;
    // The window is widened before the column is shown, so the column has its room when it
    // appears.
    if (m_setup.widen)
        m_setup.widen(ColumnWidth);
    m_column->show();
    StartEngine();
}

void EnginePanel::StartEngine()
{
    const engine::EngineSettings settings = engine::LoadEngineSettings(m_setup.settingsFile);
    // A problem from an earlier start is cleared here; until then Analyse refuses to search.
    m_problem.reset();
    m_analysedLine.clear();
    m_title->setText(QStringLiteral("Elemzőmotor indul …"));
    m_evaluation->clear();
    m_info->clear();
    for (QLabel* line : m_lines)
        line->clear();
    // Start reports only failures known at once; later ones arrive through Fail via the link's
    // callback.
    if (const auto problem
        = m_link.Start(settings, settings.options, EngineSearchPath(m_setup.searchPath))) {
        Fail(*problem);
        return;
    }
    // Analyse looks up the line itself, because Follow clears the key while the panel is off.
    Analyse();
}

void EnginePanel::SwitchOff()
{
    if (!m_on)
        return;
    m_on = false;
    m_renderTimer.stop();
    m_firstLineTimer.stop();
    m_link.End();
    // Hides the arrow; the 1 is only the orientation passed with no move.
    m_arrow->Show(std::nullopt, 1);
    m_column->hide();
    if (m_setup.widen)
        m_setup.widen(0);
}

void EnginePanel::Follow(const rules::PositionNode& position)
{
    m_shown = position;
    // The key is cleared so a stale key can't match m_analysedLine for a new position.
    m_lineKey.clear();
    // The game's way to the position is looked up only while an engine listens.
    if (!m_on)
        return;
    TakeLine();
    // The same position reached the same way keeps its running search, and only the arrow is
    // redrawn.
    if (m_lineKey == m_analysedLine) {
        ShowArrow(); // the board may have turned
        return;
    }
    Analyse();
}

void EnginePanel::TakeLine()
{
    // Without lineTo, the line is the position alone, with no moves and a zero half-move clock.
    m_line = m_setup.lineTo ? m_setup.lineTo(*m_shown) : engine::PlayedLine { *m_shown, {}, 0 };
    m_lineKey = engine::PlayedLineKey(m_line);
}

void EnginePanel::Analyse()
{
    // Nothing is sent while off, after a problem, before a channel exists, or before any position
    // was shown.
    if (!m_on || m_problem || !m_link.Started() || !m_shown)
        return;
    if (m_lineKey.empty())
        TakeLine();
    // The key is recorded before the send, so Render and ShowArrow treat the search as current
    // from this moment.
    m_analysedLine = m_lineKey;
    m_link.Send(
        m_link.Dialogue().Analyse(m_line.start, m_line.moves, {}, m_line.startHalfMoveClock));
    AwaitFirstLine();
    // The old position's lines go at once, and the new position's first line shows as soon
    // as it comes: the redraw limit counts from there.
    m_renderTimer.stop();
    Render();
    // Invalidating right after this Render makes the next ScheduleRender count the full interval
    // as passed, so the first line arrives with a zero delay.
    m_sinceRender.invalidate();
}

void EnginePanel::AwaitFirstLine()
{
    // Before the engine is ready the search waits, and the start's own time limit applies.
    if (m_link.Dialogue().Searching())
        m_firstLineTimer.start(m_setup.firstLineLimit);
    else
        m_firstLineTimer.stop();
}

void EnginePanel::OnReply(const engine::UciDialogue::Reply& reply)
{
    if (reply.becameReady) {
        // The search waiting for readiness has only just begun, so the first-line limit starts
        // now.
        AwaitFirstLine();
        ScheduleRender();
    }
    if (reply.analysisChanged || reply.searchFinished)
        m_firstLineTimer.stop();
    // A garbage line takes precedence over an illegal move, and either one replaces the redraw.
    if (reply.fault == engine::UciDialogue::Fault::Garbage)
        Fail(engine::EngineProblem::Garbage);
    else if (reply.fault == engine::UciDialogue::Fault::IllegalMove)
        Fail(engine::EngineProblem::IllegalMove);
    else if (reply.analysisChanged)
        ScheduleRender();
}

void EnginePanel::Fail(engine::EngineProblem problem)
{
    // The first problem is kept, so a close that follows our own End does not overwrite the cause
    // already shown.
    if (m_problem)
        return;
    m_problem = problem;
    m_link.End();
    m_renderTimer.stop();
    m_firstLineTimer.stop();
    Render();
}

void EnginePanel::ScheduleRender()
{
    // A pending redraw already covers this change, since Render reads the dialogue's latest state.
    if (m_renderTimer.isActive())
        return;
    // The first change after a quiet spell shows at once; then at most every interval.
    const qint64 since = m_sinceRender.isValid() ? m_sinceRender.elapsed() : RedrawIntervalMs;
    m_renderTimer.start(static_cast<int>(std::max<qint64>(0, RedrawIntervalMs - since)));
}

QString EnginePanel::Minus() const
{
    // The true minus sign where the panel's font has it.
    return QFontMetrics(m_evaluation->font()).inFont(QChar(0x2212)) ? QString(QChar(0x2212))
                                                                    : QStringLiteral("-");
}

void EnginePanel::Render()
{
    // Every render restarts the interval, including the forced ones from Analyse and Fail.
    m_sinceRender.start();
    if (m_problem) {
        m_title->setText(QStringLiteral("Elemzőmotor – hiba"));
        m_evaluation->clear();
        m_info->clear();
        // The engine's name on a line of its own: a path breaks badly inside a sentence.
        QString text = QString::fromStdString(engine::ProblemText(*m_problem, m_link.Name()));
        // Only the last ": " is split, and a match at 0 or none (-1) leaves the text unchanged.
        const qsizetype name = text.lastIndexOf(QStringLiteral(": "));
        if (name > 0)
            text.replace(name, 2, QStringLiteral(":\n"));
        m_lines[0]->setText(text);
        for (std::size_t i = 1; i < m_lines.size(); ++i)
            m_lines[i]->clear();
        m_arrow->Show(std::nullopt, 1);
        return;
    }
    const engine::UciDialogue& dialogue = m_link.Dialogue();
    const std::string name = dialogue.EngineName();
    // The title changes only once the handshake is done, so the starting text stays until then.
    if (dialogue.CurrentPhase() == engine::UciDialogue::Phase::Ready)
        m_title->setText(
            QStringLiteral("Elemzőmotor – ") + QString::fromStdString(name.empty() ? "UCI" : name));
    if (m_shown && !engine::MayAnalyse(*m_shown)) {
        ShowUnanalysable();
        return;
    }
    const engine::Analysis& analysis = dialogue.Current();
    const std::string minus = Minus().toStdString();
    const std::vector<engine::AnalysisLine> lines = analysis.Lines();
    // Lines are shown only for a search that was sent and is still running; otherwise the labels
    // are emptied.
    const bool current = !m_analysedLine.empty() && dialogue.Searching();
    m_evaluation->setText(lines.empty() || !current
            ? QString()
            : QString::fromStdString(engine::EvaluationText(lines[0].white, minus)));
    m_info->setText(!current ? QString()
                             : QStringLiteral("mélység %1   %2")
                                   .arg(analysis.Depth())
                                   .arg(Speed(analysis.NodesPerSecond())));
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        QString text;
        if (current && i < lines.size())
            text = QString::fromStdString(engine::EvaluationText(lines[i].white, minus) + "  "
                + engine::LineText(analysis.Root(), lines[i].moves, 8));
        // A move number stays with its move when the line wraps.
        text.replace(QStringLiteral(". "), QStringLiteral(".\u00A0"));
        m_lines[i]->setText(text);
    }
    ShowArrow();
}

void EnginePanel::ShowUnanalysable()
{
    // The check works on a copy with its result set to 0; m_shown itself is left unchanged.
    rules::PositionNode open = *m_shown;
    open.result = 0;
    // Mate and stalemate are said only of a position that could stand in a game: an empty or
    // half set-up board has no legal move either.
    const int legality = rules::LegalityCheck(open).code;
    const bool playable = legality == rules::LegalityCode::Acceptable
        || legality == rules::LegalityCode::Checkmate
        || legality == rules::LegalityCode::DoubleStalemate;
    const int verdict = playable ? rules::JudgePosition(open).code : rules::VerdictCode::None;
    const QString ended = verdict == rules::VerdictCode::Mate ? QStringLiteral("MATT")
        : verdict == rules::VerdictCode::Stalemate            ? QStringLiteral("PATT")
                                                              : QString();
    m_evaluation->setText(ended);
    // The explanation appears only when the position is neither mate nor stalemate.
    m_info->setText(ended.isEmpty() ? QStringLiteral("Ez az állás nem elemezhető") : QString());
    for (QLabel* line : m_lines)
        line->clear();
    m_arrow->Show(std::nullopt, 1);
}

void EnginePanel::ShowArrow()
{
    const engine::Analysis& analysis = m_link.Dialogue().Current();
    const auto best = analysis.BestMove();
    // The move must belong to the search of the line now shown, so an arrow from the previous
    // position never appears.
    const bool current = m_on && !m_problem && m_link.Dialogue().Searching() && m_shown
        && m_lineKey == m_analysedLine;
    // Without a callback, White is taken to be at the bottom.
    const int whiteAtBottom = m_setup.whiteAtBottom ? m_setup.whiteAtBottom() : 1;
    if (m_setup.board)
        m_arrow->setGeometry(m_setup.board->geometry());
    m_arrow->Show(current && best ? std::optional(std::pair(best->from, best->to)) : std::nullopt,
        whiteAtBottom);
}

} // namespace board_ui
