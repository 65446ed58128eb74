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
    bool (*enabled)(const TForm1&);
    void (*run)(TForm1&);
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
        { Qt::Key_End, [](const TForm1& w) { return w.MayResign(); }, [](TForm1& w) { w.ResignOrDraw(); } },
        { Qt::Key_Up, [](const TForm1& w) { return w.DemoModeOn(); }, [](TForm1& w) { w.DemoStepBack(); } },
        { Qt::Key_Down, [](const TForm1& w) { return w.DemoModeOn(); }, [](TForm1& w) { w.DemoStepForward(); } },
        { Qt::Key_Up, [](const TForm1& w) { return w.MayChooseKey(); }, [](TForm1& w) { w.SelectPreviousKey(); } },
        { Qt::Key_Down, [](const TForm1& w) { return w.MayChooseKey(); }, [](TForm1& w) { w.SelectNextKey(); } },
        { Qt::Key_A, [](const TForm1& w) { return w.PuzzleAnalysing(); }, [](TForm1& w) { w.ToggleAnalysisMode(); } },
        { Qt::Key_D, [](const TForm1& w) { return w.MayStartDemo(); }, [](TForm1& w) { w.StartDemoMode(); } },
        { Qt::Key_I, [](const TForm1& w) { return w.MayShowHeader(); }, [](TForm1& w) { w.ShowHeaderInfo(); } },
        { Qt::Key_M, [](const TForm1& w) { return w.MayShowFlags(); }, [](TForm1& w) { w.ShowPositionFlags(); } },
        { Qt::Key_R, [](const TForm1& w) { return w.MayRefreshList(); }, [](TForm1& w) { w.RefreshMoveList(); } },
        { Qt::Key_S, [](const TForm1& w) { return w.DemoModeOn(); }, [](TForm1& w) { w.PozcimentseAltS1Click(); } },
        { Qt::Key_K, [](const TForm1& w) { return w.m_networkPlay->IsServer(); },
            [](TForm1& w) { w.m_networkPlay->DisqualifyPartner(); } },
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
        if (command.key == key && command.enabled(*this)) {
            command.run(*this);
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
    if (resources::IsNetworkMode(m_state.GameMode))
        m_networkPlay->OwnResultDeclared();
}

} // namespace board_ui
