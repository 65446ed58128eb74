// The engine's parts joined to the main window: the live panel (Alt+E) and the game's graph
// (Alt+G), made with the window's board, move list and settings folder, available in the
// analyser only, told of every shown position, and ended when the mode run's window closes.

#include "board_ui/main_window.h"
#include "resources/settings_file.h"

#include <QPlainTextEdit>

#include <filesystem>

namespace board_ui {

void TForm1::CreateEnginePanel()
{
    std::string settingsFile;
    if (m_services.settings) {
        const std::filesystem::path settings(m_services.settings->Path());
        settingsFile = (settings.parent_path() / engine::EngineSettingsFileName).string();
    }
    // The column right of the move list, while either part shows.
    const auto relayout = [this] {
        const bool column = m_engine->IsOn() || m_graph->IsShown();
        SetClientSize(674 + (column ? EnginePanel::ColumnWidth : 0), 666);
    };
    EnginePanelSetup panel;
    panel.settingsFile = settingsFile;
    panel.board = m_boardView->Board();
    panel.whiteAtBottom = [this] { return int { m_state.board.WhiteAtBottom }; };
    panel.widen = [relayout](int) { relayout(); };
    m_engine = std::make_unique<EnginePanel>(*this, std::move(panel));
    m_engine->AddMenuItem(*PopupMenu1);

    GameGraphSetup graph;
    graph.settingsFile = settingsFile;
    graph.positions = [this] {
        std::vector<rules::PositionNode> positions;
        if (m_state.game.history)
            for (std::size_t i = 0; i < m_state.game.history->Size(); ++i)
                positions.push_back(m_state.game.history->At(i));
        return positions;
    };
    graph.showPosition = [this](std::size_t index) { ShowGamePosition(index); };
    graph.moveList = findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    graph.relayout = relayout;
    m_graph = std::make_unique<GameGraph>(*this, std::move(graph));
    m_graph->AddMenuItem(*PopupMenu1);
}

bool TForm1::MayReviewGame() const
{
    return AnalysingGame() && m_state.game.history && m_state.game.history->Size() > 1
        && !m_state.input.SolutionRunning;
}

void TForm1::ReviewGame() { m_graph->Start(); }

void TForm1::ShowGamePosition(std::size_t index)
{
    // The game's positions are walked in demo mode, which keeps the game whole.
    if (!DemoModeOn() && MayStartDemo())
        StartDemoMode();
    if (DemoModeOn() && m_state.game.history && index < m_state.game.history->Size()) {
        Label_info->clear();
        ShowDemoNode(index);
    }
}

void TForm1::EndEngineParts()
{
    m_engine->SwitchOff();
    m_graph->Close();
}

bool TForm1::MayUseEngine() const { return m_state.GameMode == resources::GameMode::Analyser; }

void TForm1::ToggleEngine() { m_engine->Toggle(); }

void TForm1::ShowToEngine(const rules::PositionNode& position)
{
    m_engine->SetAvailable(MayUseEngine());
    m_graph->SetAvailable(MayReviewGame());
    m_graph->CheckGame();
    m_engine->Follow(position);
}

} // namespace board_ui
