// Walking through a game: take-back and the board flip.

#include "board_ui/main_window.h"
#include "game/game_operations.h"

namespace board_ui {

void TForm1::OnTakeBackClicked()
{
    if (!InputOpen())
        return;
    // Against the machine the user's turn comes back: its answer goes with his move.
    if (m_machineGame->Seated())
        return m_machineGame->TakeBack();
    TakeBackPly();
}

void TForm1::TakeBackPly()
{
    const game::TakeBackReport report
        = m_core.game.TakeBack([this](const std::string& m) { Stop(m); });
    if (report == game::TakeBackReport::Ignored)
        return;
    messageLine->clear();
    RenderMoveList();
    if (report == game::TakeBackReport::NoEarlierPosition) {
        SetStatus(QString::fromStdString(
                      game::SideToMoveText(m_state.game.history->Current().sideToMove)),
            true);
        RefreshFlagControls();
        return;
    }
    ShowPosition(game::DisplayMode::SideLabel, m_state.game.history->Current());
}

void TForm1::OnFlipClicked()
{
    // Before the start the server's flip exchanges the players' colours.
    if (m_networkPlay->FlipColours())
        return;
    if (!m_state.game.history)
        return;
    if (m_core.game.FlipForPlay()) {
        RedrawBoard();
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    }
    if (m_core.game.FlipInDemo()) {
        RedrawBoard();
        ShowPosition(game::DisplayMode::RedrawOnly, game::ShownNode(m_state));
    }
}

} // namespace board_ui
