// Move input on the board: picking a piece up, putting it down, promotion, the corner icons.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "resources/piece_images.h"

namespace board_ui {

// The core flips the switch in the shared state, so the icon is drawn from AnalysisMode as it
// stands after the toggle.
void TForm1::ToggleAnalysisMode()
{
    m_core.game.Toggle(game::GameCore::Switch::AnalysisMode);
    m_boardView->ShowAnalysisIcon(m_state.board.AnalysisMode);
}

// Returns true whenever the click lands in an offered corner, even when a lifted piece leaves the
// switch unchanged. OnBoardPressed then takes the press as used and does not pass it to the piece
// logic.
bool TForm1::CornerIconClick(int x, int y)
{
    // The board's three switches in their corners: analysis (top left, puzzles only), sound
    // (bottom right) and move hints (bottom left). A lifted piece keeps them as they are.
    struct Corner {
        int left, top;
        bool (*offered)(const TForm1&);
        void (*toggle)(TForm1&);
    };
    // Each corner is a 24-pixel square with inclusive bounds: the corner with left 426 covers x
    // from 426 to 449.
    static constexpr Corner Corners[] = {
        { 1, 1,
            [](const TForm1& w) {
                // Offered only during the analyser's analysis phase of a puzzle. Outside that, a
                // click in the top-left corner is not taken by the corner and goes on to the
                // board.
                return w.m_state.GameMode == resources::GameMode::Analyser
                    && w.m_state.WorkPhase == game::Analysis
                    && w.m_state.puzzle.ProblemMoveCount > 0;
            },
            [](TForm1& w) { w.ToggleAnalysisMode(); } },
        { 426, 426, [](const TForm1&) { return true; },
            [](TForm1& w) {
                w.m_core.game.Toggle(game::GameCore::Switch::Sound);
                // The sound state is recomputed from the mode's flags before the icon reads
                // SoundOn, so the icon shows the state after the toggle.
                w.m_sounds->RefreshSoundOn(w.m_state.ModeSoundFlags);
                w.m_boardView->ShowSoundIcon(w.m_sounds->SoundOn() != 0);
            } },
        { 1, 426, [](const TForm1&) { return true; },
            [](TForm1& w) {
                w.m_core.game.Toggle(game::GameCore::Switch::MoveHints);
                w.m_boardView->ShowHintsIcon(w.m_state.board.MoveHintsOn);
            } },
    };
    // The corners do not overlap, so at most one of them can match a click.
    for (const Corner& corner : Corners) {
        const bool inside
            = x >= corner.left && x <= corner.left + 23 && y >= corner.top && y <= corner.top + 23;
        if (!inside || !corner.offered(*this))
            continue;
        if (!m_state.input.PieceLifted)
            corner.toggle(*this);
        return true;
    }
    return false;
}

void TForm1::DrawPickUpFrame(int file, int rank, const std::vector<rules::SquareCode>& targets)
{
    m_boardView->DrawPickUpFrame(
        file, rank, m_state.board.WhiteAtBottom, m_state.board.MoveHintsOn, targets);
}

// Gates run in order: a press that only dismisses the partner's arrow or hits an offered corner
// icon never reaches the move permission checks or PickUp.
void TForm1::OnBoardPressed(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || !InputOpen())
        return;
    if (m_lastMove->DismissArrow())
        return;
    if (CornerIconClick(x, y))
        return;
    if (!m_state.input.MayMove || !m_state.game.history || !m_seats.BoardTakesInput(m_state))
        return;
    m_sounds->ResetPendingLevel();
    // Only a press made with no piece lifted records its pixel. OnBoardReleased drops a release at
    // exactly that pixel, so a click without any mouse movement makes no PutDown.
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

// Beeps, names the source square in the message line, then redraws the board from the current
// position, replacing what the pick-up drew.
void TForm1::Refuse(rules::SquareCode from)
{
    m_sounds->RaiseSoundEvent(resources::RefusalBeep);
    messageLine->setText(QStringLiteral("      ") + QString::fromStdString(rules::SquareName(from))
        + QStringLiteral("-ről érvénytelen"));
    RedrawBoard();
    ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
}

// Without a picker service the choice is always a queen. The side is taken from the sign of the
// piece on `from`, positive meaning white. The target's display cell, which depends on the board's
// orientation, gives the picker its column and whether the square is in the top row.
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

// A NeedsPromotion report leads to a second PutDown on the same square with the chosen piece.
// Should that report NeedsPromotion again, the release is dropped like an ignored one.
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

// When a solution is running, the solver answers the defence and the rest is skipped: the status
// line, network notice, machine game and puzzle message. Otherwise, the network partner is told of
// the move before the machine game and the solver react to it.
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
    m_machineGame->MoveMade();
    if (report.puzzleFailed)
        messageLine->setText(QStringLiteral("Próbálkozás sikertelen"));
    if (m_solver->MachineDefends())
        m_solver->AnswerGenreMove();
}

} // namespace board_ui
