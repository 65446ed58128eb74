#pragma once

// The engine's two parts of the analyser, joined as one: the live panel (Alt+E) and the game's
// graph (Alt+G). Both are offered in the analyser only (the graph for a loaded game), follow
// every shown position and end with the mode run's window; either one's column widens it.

#include "board_ui/demo_mode.h"
#include "board_ui/engine_panel.h"
#include "board_ui/game_graph.h"
#include "game/mode_run_state.h"
#include "platform/label.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace board_ui {

// What the parts take from the window around them.
struct AnalysisEnginesSetup {
    // The engine settings file beside the program's settings.
    std::string settingsFile;
    // The board picture, under the best-move arrow.
    QWidget* board = nullptr;
    // The move list, where the graph marks moves.
    QPlainTextEdit* moveList = nullptr;
    // The window's width with `column` extra pixels right of its controls.
    std::function<void(int column)> resize;
    // A position of the game is walked to in demo mode; its line is cleared first.
    DemoMode* demo = nullptr;
    platform::Label* infoLine = nullptr;
};

class AnalysisEngines {
public:
    AnalysisEngines(QWidget& window, const game::ModeRunState& state, AnalysisEnginesSetup setup);

    // Their items in the settings menu.
    void AddMenuItems(QMenu& menu);
    // Offers them as the mode and the game allow and lets the panel see `position`.
    void Follow(const rules::PositionNode& position);
    // Alt+E and Alt+G: whether they may be asked for now, and the command.
    bool MayUseEngine() const;
    bool MayReviewGame() const;
    void TogglePanel() { m_panel->Toggle(); }
    void StartGraph() { m_graph->Start(); }
    // The mode run's window closes: the engines stop.
    void End();

    EnginePanel& panel() { return *m_panel; }
    GameGraph& graph() { return *m_graph; }

private:
    void ShowGamePosition(std::size_t index);
    // How the game reached the shown `position`; the position alone when it stands outside the
    // game's moves (the editor's board).
    engine::PlayedLine LineTo(const rules::PositionNode& position) const;

    const game::ModeRunState& m_state;
    AnalysisEnginesSetup m_setup;
    std::unique_ptr<EnginePanel> m_panel;
    std::unique_ptr<GameGraph> m_graph;
};

} // namespace board_ui
