// The Alt-key commands of the main window: a table of key, condition and command.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "game/game_operations.h"

#include <QGuiApplication>

namespace board_ui {

namespace {

struct KeyCommand {
    int key;
    // The command fires only when this holds; otherwise the key goes on to the focused field.
    bool (TForm1::*enabled)() const;
    void (TForm1::*run)();
};

} // namespace

bool TForm1::Analysing() const
{
    return m_state.GameMode == resources::GameMode::Analyser && m_state.WorkPhase == game::Analysis;
}

bool TForm1::AnalysingGame() const { return Analysing() && m_state.puzzle.ProblemMoveCount == 0; }

bool TForm1::MayResign() const
{
    return AnalysingGame()
        || (resources::IsNetworkMode(m_state.GameMode) && m_state.input.ResultCommandAllowed);
}

bool TForm1::PuzzleAnalysing() const
{
    return m_state.puzzle.ProblemMoveCount > 0 && m_state.WorkPhase == game::Analysis;
}

bool TForm1::MayShowFlags() const
{
    return m_state.GameMode == resources::GameMode::Analyser && !m_state.input.SolutionRunning
        && m_services.showPositionFlags;
}

bool TForm1::MayRefreshList() const { return m_state.input.MayMove; }

bool TForm1::MayShowHeader() const
{
    // The server's case comes with the login.
    return AnalysingGame() && m_services.headerInfo;
}

void TForm1::ShowHeaderInfo() { m_services.headerInfo(m_state.game.gameHeader); }

void TForm1::ShowPositionFlags() { m_services.showPositionFlags(); }

void TForm1::RefreshMoveList()
{
    if (!m_state.game.moveList.empty())
        RenderMoveList();
}

bool TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    static constexpr KeyCommand Commands[] = {
        { Qt::Key_End, &TForm1::MayResign, &TForm1::ResignOrDraw },
        { Qt::Key_Up, &TForm1::DemoModeOn, &TForm1::DemoStepBack },
        { Qt::Key_Down, &TForm1::DemoModeOn, &TForm1::DemoStepForward },
        { Qt::Key_Up, &TForm1::MayChooseKey, &TForm1::SelectPreviousKey },
        { Qt::Key_Down, &TForm1::MayChooseKey, &TForm1::SelectNextKey },
        { Qt::Key_A, &TForm1::PuzzleAnalysing, &TForm1::ToggleAnalysisMode },
        { Qt::Key_D, &TForm1::MayStartDemo, &TForm1::StartDemoMode },
        { Qt::Key_I, &TForm1::MayShowHeader, &TForm1::ShowHeaderInfo },
        { Qt::Key_M, &TForm1::MayShowFlags, &TForm1::ShowPositionFlags },
        { Qt::Key_R, &TForm1::MayRefreshList, &TForm1::RefreshMoveList },
        { Qt::Key_S, &TForm1::DemoModeOn, &TForm1::PozcimentseAltS1Click },
        { Qt::Key_K, &TForm1::IsServer, &TForm1::DisqualifyPartner },
        { Qt::Key_E, &TForm1::MayUseEngine, &TForm1::ToggleEngine },
        { Qt::Key_G, &TForm1::MayReviewGame, &TForm1::ReviewGame },
    };
    if (modifiers != Qt::AltModifier || QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    // The solver's data also in the middle of a search.
    if (key == Qt::Key_X && m_state.input.SolutionRunning) {
        m_solver->ShowInfo();
        return true;
    }
    if (m_state.input.PieceLifted || !InputOpen())
        return false;
    for (const KeyCommand& command : Commands) {
        if (command.key == key && (this->*command.enabled)()) {
            (this->*command.run)();
            return true;
        }
    }
    return false;
}

bool TForm1::MayStartDemo() const { return AnalysingGame() && m_state.game.MoveWasMade; }

void TForm1::ResignOrDraw()
{
    if (!m_state.game.history || !m_services.scoreDialog)
        return;
    TForm3& dialog = *m_services.scoreDialog;
    dialog.Label1->setText(game::OnlyResignationAllowed(m_state)
            ? QStringLiteral("Csak a Feladás választható")
            : QString());
    if (!game::MayDeclareResult(m_state))
        return;
    const bool white = m_state.game.history->Current().sideToMove == rules::White;
    const std::optional<game::Declaration> answer = dialog.AskResignOrDraw(*this, white);
    if (!answer)
        return;
    m_core.game.DeclareResult(*answer);
    RenderMoveList();
    SetStatus(QStringLiteral("VÉGE"), false);
    if (resources::IsNetworkMode(m_state.GameMode) && onResultDeclared)
        onResultDeclared();
}

} // namespace board_ui
