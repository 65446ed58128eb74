// The Alt-key commands of the main window.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "rules/attacks.h"

#include <QGuiApplication>

namespace board_ui {

bool TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers != Qt::AltModifier || QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    const bool analyser = state.GameMode == shell::GameMode::Analyser;
    const bool analysing = analyser && state.WorkPhase == Analysis;
    const bool noPuzzle = state.puzzle.ProblemMoveCount == 0;
    if (state.input.PieceLifted)
        return false;
    switch (key) {
    case Qt::Key_End:
        if ((analysing && noPuzzle) || (shell::IsNetworkMode(state.GameMode) && state.input.ResultCommandAllowed)) {
            ResignOrDraw();
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (DemoModeOn()) {
            DemoStepBack();
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (DemoModeOn()) {
            DemoStepForward();
            return true;
        }
        return false;
    case Qt::Key_A:
        if (state.puzzle.ProblemMoveCount > 0 && state.WorkPhase == Analysis) {
            ToggleAnalysisMode();
            return true;
        }
        return false;
    case Qt::Key_D:
        if (analysing && noPuzzle && Demo1->menuAction()->isEnabled()) {
            StartDemoMode();
            return true;
        }
        return false;
    case Qt::Key_I:
        // The server's case comes with the login; its flag is not kept here yet.
        if (analysing && noPuzzle && m_services.headerInfo) {
            m_services.headerInfo(state.game.gameHeader);
            return true;
        }
        return false;
    case Qt::Key_M:
        if (analyser && state.input.SolutionRunning == 0 && m_services.showPositionFlags) {
            m_services.showPositionFlags();
            return true;
        }
        return false;
    case Qt::Key_R:
        if (state.input.MayMove) {
            MoveLines lines = MoveListLines();
            if (!lines.empty())
                SetMoveListLines(lines);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TForm1::ResignOrDraw()
{
    if (!state.game.history || !m_services.scoreDialog)
        return;
    rules::PositionNode& current = state.game.history->Current();
    TForm3& dialog = *m_services.scoreDialog;
    dialog.Label1->setText(rules::IsInCheck(current) ? QStringLiteral("Csak a Feladás választható") : QString());
    if (current.result != 0)
        return;
    const bool white = current.sideToMove == rules::White;
    const int answer = dialog.AskResignOrDraw(*this, white);
    if (answer != 10 && answer != 20)
        return;
    // The game ends here: whatever followed this position is gone.
    state.game.history->DropAfterCurrent();
    rules::PositionNode& ended = state.game.history->Current();
    if (answer == 10) {
        ended.result = white ? rules::ResultCode::WhiteResigned : rules::ResultCode::BlackResigned;
        state.game.ResultText = white ? QStringLiteral(" Világos feladta") : QStringLiteral(" Sötét feladta");
    } else {
        ended.result = white ? rules::ResultCode::DrawWhiteToMove : rules::ResultCode::DrawBlackToMove;
        state.game.ResultText = QStringLiteral(" Döntetlen");
    }
    MoveLines lines = MoveListLines();
    lines.push_back(state.game.ResultText.toStdString());
    SetMoveListLines(lines);
    SetLabel3(QStringLiteral("VÉGE"), false);
    if (shell::IsNetworkMode(state.GameMode) && onResultDeclared)
        onResultDeclared();
}

} // namespace board_ui
