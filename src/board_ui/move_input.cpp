// Move input on the board: picking a piece up, putting it down, promotion, the corner icons.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "resources/piece_images.h"

namespace board_ui {

bool TForm1::AnalysisIconClick(int x, int y)
{
    if (x < 1 || x > 24 || y < 1 || y > 24)
        return false;
    if (m_state.GameMode != resources::GameMode::Analyser || m_state.WorkPhase != game::Analysis
        || m_state.puzzle.ProblemMoveCount <= 0)
        return false;
    if (!m_state.input.PieceLifted)
        ToggleAnalysisMode();
    return true;
}

void TForm1::ToggleAnalysisMode()
{
    m_core.game.ToggleAnalysisMode();
    m_boardView->ShowAnalysisIcon(m_state.board.AnalysisMode);
}

bool TForm1::SoundIconClick(int x, int y)
{
    if (x < 426 || x > 449 || y < 426 || y > 449)
        return false;
    if (m_state.input.PieceLifted)
        return true;
    m_core.game.ToggleSound();
    m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
    m_boardView->ShowSoundIcon(m_sounds->SoundOn() != 0);
    return true;
}

bool TForm1::HintsIconClick(int x, int y)
{
    if (x < 1 || x > 24 || y < 426 || y > 449)
        return false;
    if (m_state.input.PieceLifted)
        return true;
    m_core.game.ToggleMoveHints();
    m_boardView->ShowHintsIcon(m_state.board.MoveHintsOn);
    return true;
}

void TForm1::DrawPickUpFrame(int file, int rank, const std::vector<rules::SquareCode>& targets)
{
    m_boardView->DrawPickUpFrame(
        file, rank, m_state.board.WhiteAtBottom, m_state.board.MoveHintsOn, targets);
}

void TForm1::OnBoardPressed(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || !InputOpen())
        return;
    if (moveArrowTimer->isActive() && m_state.GameMode != resources::GameMode::Analyser
        && m_state.game.history) {
        moveArrowTimer->stop();
        ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
        return;
    }
    if (AnalysisIconClick(x, y) || SoundIconClick(x, y) || HintsIconClick(x, y))
        return;
    if (!m_state.input.MayMove || !m_state.game.history)
        return;
    m_sounds->ResetPendingLevel();
    if (!m_state.input.PieceLifted)
        m_pressPixel = QPoint(x, y);
    const game::PickUpReport report
        = m_core.game.PickUp(PixelToSquare(x, y, m_state.board.WhiteAtBottom));
    if (report.clearMessage)
        messageLine->clear();
    if (report.kind == game::PickUpReport::Refused)
        m_sounds->RaiseSoundEvent(resources::RefusalBeep);
    else if (report.kind == game::PickUpReport::Lifted)
        DrawPickUpFrame(rules::FileOf(report.square), rules::RankOf(report.square), report.targets);
}

void TForm1::Refuse(rules::SquareCode from)
{
    m_sounds->RaiseSoundEvent(resources::RefusalBeep);
    messageLine->setText(QStringLiteral("      ") + QString::fromStdString(rules::SquareName(from))
        + QStringLiteral("-ről érvénytelen"));
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
}

game::PromotionChoice TForm1::PickPromotion(rules::SquareCode from, rules::SquareCode to)
{
    if (!m_services.promotionPicker)
        return game::PromotionChoice::Queen;
    const rules::PositionNode& current = m_state.game.history->Current();
    const bool white = rules::PieceAt(current, from) > 0;
    const DisplayCell cell
        = CellOf(rules::FileOf(to), rules::RankOf(to), m_state.board.WhiteAtBottom);
    return m_services.promotionPicker->PickPromotion(
        *this, m_services.images, white, cell.column, cell.row == 0);
}

void TForm1::OnBoardReleased(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || !InputOpen() || QPoint(x, y) == m_pressPixel)
        return;
    const auto square = PixelToSquare(x, y, m_state.board.WhiteAtBottom);
    game::MoveReport report = m_core.game.PutDown(square);
    if (report.kind == game::MoveReport::NeedsPromotion)
        report = m_core.game.PutDown(square, PickPromotion(report.from, report.to));
    switch (report.kind) {
    case game::MoveReport::Ignored:
    case game::MoveReport::NeedsPromotion:
        return;
    case game::MoveReport::Cancelled:
        RedrawBoard();
        ShowPosition(report.redisplayMode, m_state.game.history->Current());
        return;
    case game::MoveReport::Refused:
        return Refuse(report.from);
    case game::MoveReport::Made:
        return ShowMadeMove(report);
    }
}

void TForm1::ShowMadeMove(const game::MoveReport& report)
{
    if (report.soundLevel > 0)
        m_sounds->RaiseSoundEvent(report.soundLevel);
    RedrawBoard();
    if (m_state.input.SolutionRunning)
        return m_solver->AnswerDefence();
    const rules::PositionNode& made = m_state.game.history->Current();
    ShowPosition(game::DisplayMode::AppendMove, made);
    SetStatus(report.ended ? QStringLiteral("VÉGE")
                           : QString::fromStdString(game::SideToMoveText(made.sideToMove)),
        !report.ended);
    if (resources::IsNetworkMode(m_state.GameMode))
        m_networkPlay->OwnMoveMade();
    if (report.puzzleFailed)
        messageLine->setText(QStringLiteral("Próbálkozás sikertelen"));
}

} // namespace board_ui
