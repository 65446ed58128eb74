/*
 * Builds the engine panel and the game graph from setup callbacks that read the shared mode-run
 * state at call time, and presents the two as one unit to the window. Both parts share one
 * relayout step, which gives the window an extra column while the panel is on or the graph is
 * shown. Follow is called for each shown position. It re-decides whether each part may be used,
 * lets the graph check the game, and then passes the position to the panel. The panel asks LineTo
 * for the moves that led to a position, and the graph walks to game positions through
 * ShowGamePosition.
 */
#include "board_ui/analysis_engines.h"

#include "files/pgn_writer.h"
#include "game/game_operations.h"
#include "rules/fen.h"

namespace board_ui {

AnalysisEngines::AnalysisEngines(
    QWidget& window, const game::ModeRunState& state, AnalysisEnginesSetup setup)
    : m_state(state)
    , m_setup(std::move(setup))
{
    // This dereferences both parts, so it needs both to exist when it runs; the column is zero
    // only when the panel is off and the graph hidden.
    const auto relayout = [this] {
        const bool column = m_panel->IsOn() || m_graph->IsShown();
        m_setup.resize(column ? EnginePanel::ColumnWidth : 0);
    };
    EnginePanelSetup panel;
    panel.settingsFile = m_setup.settingsFile;
    panel.board = m_setup.board;
    panel.whiteAtBottom = [this] { return int { m_state.board.WhiteAtBottom }; };
    panel.widen = [relayout](int) { relayout(); };
    panel.lineTo = [this](const rules::PositionNode& position) { return LineTo(position); };
    m_panel = std::make_unique<EnginePanel>(window, std::move(panel));

    GameGraphSetup graph;
    graph.settingsFile = m_setup.settingsFile;
    // The history is copied position by position at each call, so the graph gets the game as it
    // stands now; with no history the list is empty.
    graph.positions = [this] {
        std::vector<rules::PositionNode> positions;
        if (m_state.game.history)
            for (std::size_t i = 0; i < m_state.game.history->Size(); ++i)
                positions.push_back(m_state.game.history->At(i));
        return positions;
    };
    // Without a history the clock is 0.
    graph.startHalfMoveClock
        = [this] { return m_state.game.history ? m_state.game.history->StartHalfMoveClock() : 0; };
    graph.showPosition = [this](std::size_t index) { ShowGamePosition(index); };
    graph.listLines = [this] { return m_state.game.moveList; };
    graph.moveList = m_setup.moveList;
    graph.relayout = relayout;
    m_graph = std::make_unique<GameGraph>(window, std::move(graph));
}

void AnalysisEngines::AddMenuItems(QMenu& menu)
{
    m_panel->AddMenuItem(menu);
    m_graph->AddMenuItem(menu);
}

bool AnalysisEngines::MayUseEngine() const
{
    // The live panel depends on the game mode only, not on whether a game is loaded.
    return m_state.GameMode == resources::GameMode::Analyser;
}

bool AnalysisEngines::MayReviewGame() const
{
    // The graph needs at least two positions, that is one move, and is refused while a solution is
    // running.
    return game::AnalysingGame(m_state) && m_state.game.history && m_state.game.history->Size() > 1
        && !m_state.input.SolutionRunning;
}

void AnalysisEngines::Follow(const rules::PositionNode& position)
{
    m_panel->SetAvailable(MayUseEngine());
    m_graph->SetAvailable(MayReviewGame());
    // Availability is set before the graph checks the game and before the panel sees the position.
    m_graph->CheckGame();
    m_panel->Follow(position);
}

engine::PlayedLine AnalysisEngines::LineTo(const rules::PositionNode& position) const
{
    // A line holding just the position, no moves and a zero clock is the answer whenever the
    // position cannot be traced through the game.
    const engine::PlayedLine alone { position, {}, 0 };
    if (!m_state.game.history)
        return alone;
    const rules::GameHistory& history = *m_state.game.history;
    // In demo mode the shown node is the demo's; otherwise it is the history's current one.
    const std::size_t shown = m_state.demo.On ? m_state.demo.DemoNode : history.CurrentIndex();
    // The positions are compared by FEN, so a position that differs from the shown node, such as
    // one edited on the board, gets no moves.
    if (shown >= history.Size()
        || rules::FenFromNode(history.At(shown)) != rules::FenFromNode(position))
        return alone;
    std::vector<rules::PositionNode> way;
    // Positions 0 through shown inclusive, that is shown+1 positions, from which the shown number
    // of moves is expected.
    for (std::size_t i = 0; i <= shown; ++i)
        way.push_back(history.At(i));
    engine::PlayedLine line { way.front(), files::StoredMoves(way), history.StartHalfMoveClock() };
    // If the derived moves do not number exactly shown, for example 4 moves for shown 5, the
    // position is returned alone.
    return line.moves.size() == shown ? line : alone;
}

void AnalysisEngines::End()
{
    m_panel->SwitchOff();
    m_graph->Close();
}

void AnalysisEngines::ShowGamePosition(std::size_t index)
{
    // The game's positions are walked in demo mode, which keeps the game whole.
    DemoMode& demo = *m_setup.demo;
    // Demo mode is started only for a game under analysis in which a move was made; otherwise the
    // index is shown only if demo mode is already on.
    if (!m_state.demo.On && game::AnalysingGame(m_state) && m_state.game.MoveWasMade)
        demo.Start();
    // An index past the history's end is ignored, and the info line is cleared only when a
    // position is actually shown.
    if (m_state.demo.On && m_state.game.history && index < m_state.game.history->Size()) {
        m_setup.infoLine->clear();
        demo.ShowNode(index);
    }
}

} // namespace board_ui
