// Showing a position: the board's squares, the status labels and the move list.

#include "board_ui/main_window.h"
#include "game/game_operations.h"

#include <algorithm>

namespace board_ui {

void TForm1::RenderMoveList() { m_moveList->Show(m_state.game.moveList); }

void TForm1::SetStatus(const QString& text, bool bold)
{
    QFont font = statusLine->font();
    font.setBold(bold);
    statusLine->setFont(font);
    statusLine->setText(text);
}

void TForm1::ShowMessage(const QString& text) { messageLine->setText(text); }

void TForm1::ShowPosition(game::DisplayMode mode, const rules::PositionNode& p)
{
    boardView().DrawPosition(p, m_state.board.WhiteAtBottom);
    if (std::all_of(std::begin(p.board), std::end(p.board), [](auto piece) { return piece == 0; }))
        statusLine->clear();

    if (m_core.game.ConsumeMessageClearing())
        messageLine->clear();

    if (mode == game::DisplayMode::AppendMove)
        RenderMoveList();
    else if (mode == game::DisplayMode::SideLabel || mode == game::DisplayMode::SolutionListing) {
        if (p.result == 0) {
            SetStatus(QString::fromStdString(game::SideToMoveText(p.sideToMove)), true);
        } else {
            // An ended game keeps the verdict it shows, in bold.
            QFont font = statusLine->font();
            font.setBold(true);
            statusLine->setFont(font);
        }
    }
    RefreshFlagControls();
    m_engines->Follow(p);
}

void TForm1::ReplayMoveList()
{
    if (!m_state.game.history)
        return;
    const game::ReplayOutcome outcome
        = m_core.game.ReplayHistory([this](const std::string& m) { Stop(m); });
    RenderMoveList();
    ShowPosition(game::DisplayMode::SideLabel, m_state.game.history->Current());
    if (outcome.ended)
        SetStatus(QStringLiteral("VÉGE"), false);
}

void TForm1::Stop(const std::string& message)
{
    if (m_services.stopProgram)
        m_services.stopProgram(message);
}

} // namespace board_ui
