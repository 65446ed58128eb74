// The engine panel joined to the main window: made with the window's board and settings
// folder, switched by Alt+E and its menu item in the analyser, told of every shown position,
// and switched off when the mode run's window closes.

#include "board_ui/main_window.h"
#include "resources/settings_file.h"

#include <filesystem>

namespace board_ui {

void TForm1::CreateEnginePanel()
{
    EnginePanelSetup setup;
    if (m_services.settings) {
        const std::filesystem::path settings(m_services.settings->Path());
        setup.settingsFile = (settings.parent_path() / engine::EngineSettingsFileName).string();
    }
    setup.board = m_boardView->Board();
    setup.whiteAtBottom = [this] { return int { m_state.board.WhiteAtBottom }; };
    setup.widen = [this](int width) { SetClientSize(674 + width, 666); };
    m_engine = std::make_unique<EnginePanel>(*this, std::move(setup));
    m_engine->AddMenuItem(*PopupMenu1);
}

bool TForm1::MayUseEngine() const { return m_state.GameMode == resources::GameMode::Analyser; }

void TForm1::ToggleEngine() { m_engine->Toggle(); }

void TForm1::ShowToEngine(const rules::PositionNode& position)
{
    m_engine->SetAvailable(MayUseEngine());
    m_engine->Follow(position);
}

} // namespace board_ui
