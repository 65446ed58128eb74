// Walking through a game: take-back, board flip, the last move on the list.

#include "board_ui/main_window.h"
#include "game/game_operations.h"

namespace board_ui {

namespace colors = platform::colors;

void TForm1::OnTakeBackClicked()
{
    if (!InputOpen())
        return;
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

void TForm1::ShowLastMove(const game::LastMoveRecord& r)
{
    BoardView& view = boardView();
    const int wab = m_state.board.WhiteAtBottom;
    switch (r.kind) {
    case game::LastMoveKind::Ordinary:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.capturedPiece, r.to, wab);
        break;
    case game::LastMoveKind::Castling:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.mover * rules::Rook, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        view.DrawPieceOnSquare(0, r.rookTarget, wab);
        break;
    case game::LastMoveKind::EnPassant:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(-5 * r.mover, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        break;
    case game::LastMoveKind::None:
        return;
    }
    view.DrawMoveArrow(r.from, r.to, wab);
}

void TForm1::OnMoveListPressed(Qt::MouseButton button)
{
    if (m_state.demo.On)
        return;
    moveArrowTimer->stop();
    if (button != Qt::LeftButton)
        return;
    if (const game::LastMoveRecord* shown = game::LastMoveToShow(m_state))
        ShowLastMove(*shown);
}

void TForm1::OnMoveListReleased(Qt::MouseButton)
{
    if (m_state.demo.On || !game::LastMoveToShow(m_state))
        return;
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    moveArrowTimer->stop();
}

void TForm1::OnMoveArrowTimeout()
{
    if (m_state.game.history)
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    moveArrowTimer->stop();
}

} // namespace board_ui
