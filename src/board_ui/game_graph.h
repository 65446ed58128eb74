#pragma once

// The game's evaluation graph: an outside engine judges every position of the loaded game at a
// fixed depth (with a progress bar and a cancel), the curve of White's winning chances is drawn
// in the column right of the move list, and the move list marks inaccuracies, mistakes and
// blunders as their grades arrive. A click on the curve or on a move of the list shows that
// position.

#include "board_ui/engine_link.h"
#include "engine/engine_problem.h"
#include "engine/evaluation.h"
#include "engine/uci_dialogue.h"
#include "rules/position.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QAction;

namespace board_ui {

// Where a move of the game stands in the move list's text: the line, the first column of its
// 7-character notation, and the move's index (0 = the move from the first position).
struct MoveListPlace {
    int line;
    int column;
    std::size_t move;
};

// The moves the list's lines show, for a game starting at `first` (whole lists and the pages
// of demo mode alike: the move numbers say which move a line holds).
std::vector<MoveListPlace> MovePlaces(const QStringList& lines, const rules::PositionNode& first);

// What the graph takes from the window around it.
struct GameGraphSetup {
    std::string settingsFile;
    // The loaded game's positions, first to last, and the half-move clock of the first.
    std::function<std::vector<rules::PositionNode>()> positions;
    std::function<long()> startHalfMoveClock;
    // Shows the game's position at an index.
    std::function<void(std::size_t index)> showPosition;
    // The lines of the move list as the game holds them (the list shows them as they are).
    std::function<std::vector<std::string>()> listLines;
    // The move list (the marks and their clicks go there).
    QPlainTextEdit* moveList = nullptr;
    // The column appeared or went: the window makes room or takes it back.
    std::function<void()> relayout;
    std::function<std::string()> searchPath;
    // How long the engine may stay silent in a search before the graph gives up on it.
    std::chrono::milliseconds silenceLimit { engine::SilenceLimitMs };
};

// The curve: White's winning chances per position, the marked moves as dots.
class GraphView : public QWidget {
public:
    explicit GraphView(QWidget* parent);
    void SetData(
        std::vector<std::optional<double>> percents, std::vector<engine::MoveGrade> grades);
    // The position under an x of the view.
    std::size_t IndexAt(int x) const;
    std::function<void(std::size_t index)> onPick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double XOf(std::size_t index) const;
    std::vector<std::optional<double>> m_percents;
    std::vector<engine::MoveGrade> m_grades;
};

class GameGraph {
public:
    GameGraph(QWidget& window, GameGraphSetup setup);
    ~GameGraph();

    void AddMenuItem(QMenu& menu);
    void SetAvailable(bool available);
    bool IsShown() const { return m_shown; }
    bool Running() const { return m_running; }
    // Evaluates the game afresh (the column opens); a second call while it runs does nothing.
    void Start();
    // Stops the evaluation; what was evaluated stays.
    void Cancel();
    // Stops and closes the column; the marks go.
    void Close();
    // Closes the graph when the window's game is no longer the one it was made for (another
    // game loaded, a move taken back or added).
    void CheckGame();

    const std::vector<std::optional<engine::Score>>& Scores() const { return m_scores; }
    const std::vector<engine::MoveGrade>& Grades() const { return m_grades; }
    QString StatusText() const { return m_status->text(); }
    GraphView* View() const { return m_view; }

private:
    void OnReply(const engine::UciDialogue::Reply& reply);
    void Next();
    void Finish(const QString& status);
    void Fail(const QString& text);
    void EndEngine();
    void ShowData();
    void ApplyMarks();
    bool OnMoveListClick(const QPoint& pos);
    // Where the moves of the graph's game stand in the list the game holds now.
    std::vector<MoveListPlace> Places() const;

    GameGraphSetup m_setup;
    QWidget* m_frame;
    bool m_shown = false;
    // The moves between the positions, as far as they are stored: a position is sent as the
    // game reached it, so the engine sees repetitions and the fifty-move count.
    std::vector<rules::PackedMove> m_moves;
    long m_startClock = 0;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    GraphView* m_view;
    QAction* m_menuItem = nullptr;
    QTimer m_markTimer;
    QTimer m_silenceTimer;
    EngineLink m_link;
    int m_depth = 12;
    bool m_running = false;
    std::vector<rules::PositionNode> m_positions;
    std::vector<std::optional<engine::Score>> m_scores;
    std::vector<engine::MoveGrade> m_grades;
    std::size_t m_index = 0;
};

} // namespace board_ui
