#pragma once

// The analyser's engine panel: a column right of the move list with an outside UCI engine's
// live view of the position on the board (depth, evaluation from White's side, speed, the
// best 1-3 lines in the program's notation) and the best move as an arrow on the board. The
// engine runs as a child process spoken to without waiting; the panel redraws at most ten
// times a second however fast the engine writes. Nothing runs while the panel is off.

#include "board_ui/engine_link.h"
#include "engine/engine_problem.h"
#include "engine/engine_settings.h"
#include "engine/uci_dialogue.h"
#include "rules/position.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;
class QAction;

namespace board_ui {

// What the panel takes from the window around it.
struct EnginePanelSetup {
    // The engine settings file (its folder is the settings file's).
    std::string settingsFile;
    // The board picture: the best-move arrow lies over it.
    QWidget* board = nullptr;
    std::function<int()> whiteAtBottom;
    // Makes room for the panel's column right of the window's controls (`width` pixels), or
    // takes it back (0).
    std::function<void(int width)> widen;
    // How the game reached a shown position; default: the position alone.
    std::function<engine::PlayedLine(const rules::PositionNode&)> lineTo;
    // The PATH the engine's name is looked up on; default: the process's.
    std::function<std::string()> searchPath;
    // How long a new search may bring no line before the engine is ended.
    std::chrono::milliseconds firstLineLimit { engine::FirstLineLimitMs };
};

// The arrow of the engine's best move, drawn over the board without touching its picture.
class BestMoveArrow : public QWidget {
public:
    explicit BestMoveArrow(QWidget* parent);
    void Show(
        std::optional<std::pair<rules::SquareCode, rules::SquareCode>> move, int whiteAtBottom);
    std::optional<std::pair<rules::SquareCode, rules::SquareCode>> Move() const { return m_move; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::pair<rules::SquareCode, rules::SquareCode>> m_move;
    int m_whiteAtBottom = 1;
};

class EnginePanel {
public:
    // The column's width beside the window's own 674 pixels.
    static constexpr int ColumnWidth = 262;
    // Redraws at most this often.
    static constexpr int RedrawIntervalMs = 100;

    EnginePanel(QWidget& window, EnginePanelSetup setup);
    ~EnginePanel();

    // Adds the switch's item and the settings dialog's to the settings menu.
    void AddMenuItem(QMenu& menu);
    // The engine settings dialog; its choices are saved and a running engine restarts.
    void EditSettings();
    void ApplySettings(const engine::EngineSettings& settings);
    // Enables the menu item where the engine may run.
    void SetAvailable(bool available);

    bool IsOn() const { return m_on; }
    // Switches the panel on (starting the engine on the shown position) or off.
    void Toggle();
    void SwitchOn();
    // Stops the search, ends the engine and closes the column.
    void SwitchOff();
    // The board shows `position` now: the engine follows it (the arrow is redrawn for the
    // board's orientation when it is the same position reached the same way).
    void Follow(const rules::PositionNode& position);

    // What the panel shows, for the tests.
    QString EvaluationText() const { return m_evaluation->text(); }
    QString InfoText() const { return m_info->text(); }
    QString LineText(int i) const { return m_lines[static_cast<std::size_t>(i)]->text(); }
    std::optional<std::pair<rules::SquareCode, rules::SquareCode>> ArrowMove() const
    {
        return m_arrow->isVisible() ? m_arrow->Move() : std::nullopt;
    }
    QWidget* Column() const { return m_column; }
    std::uint64_t NodesPerSecond() const { return m_link.Dialogue().Current().NodesPerSecond(); }

private:
    void StartEngine();
    void OnReply(const engine::UciDialogue::Reply& reply);
    void Fail(engine::EngineProblem problem);
    void TakeLine();
    void Analyse();
    // Waits for the first line of the search just started, if one runs.
    void AwaitFirstLine();
    void ScheduleRender();
    void Render();
    void ShowArrow();
    // Mate, stalemate, or a position no engine may see.
    void ShowUnanalysable();
    QString Minus() const;

    QWidget& m_window;
    EnginePanelSetup m_setup;
    QWidget* m_column;
    QLabel* m_title;
    QLabel* m_evaluation;
    QLabel* m_info;
    std::array<QLabel*, engine::MaxLines> m_lines {};
    BestMoveArrow* m_arrow;
    QAction* m_menuItem = nullptr;
    QAction* m_settingsItem = nullptr;

    bool m_on = false;
    EngineLink m_link;
    std::optional<engine::EngineProblem> m_problem;
    std::optional<rules::PositionNode> m_shown;
    // The game's way to the shown position and its key (empty until looked up), and the
    // search's key (empty before the first).
    engine::PlayedLine m_line;
    std::string m_lineKey;
    std::string m_analysedLine;
    QTimer m_renderTimer;
    QElapsedTimer m_sinceRender;
    // Runs from a search's start to its first line: an engine that stays silent is ended.
    QTimer m_firstLineTimer;
};

} // namespace board_ui
