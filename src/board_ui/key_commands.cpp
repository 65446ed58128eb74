// The Alt-key commands of the main window: a table of key, condition and command.

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "game/game_operations.h"

#include <QGuiApplication>

#include <algorithm>
#include <iterator>

namespace board_ui {

namespace {

// Plain function pointers let the table be a constexpr array of captureless lambdas.
struct KeyCommand {
    int key;
    // The command fires only when this holds; otherwise the key goes on to the focused field.
    bool (*enabled)(const TForm1&);
    void (*run)(TForm1&);
};

} // namespace

// Only Alt alone counts. commandKey reports whether the key belongs to a command, even when
// nothing runs. A held mouse button blocks every command, and Alt+X during a solution run comes
// before the input checks. After that, the first table entry whose key matches and whose condition
// holds runs, and true means a command ran.
bool TForm1::RunKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool* commandKey)
{
    using W = const TForm1&;
    // Order matters where keys repeat: in demo mode, Up and Down step through the demo before the
    // solver's key choice is tried.
    static constexpr KeyCommand Commands[] = {
        { Qt::Key_End,
            [](W w) {
                return game::AnalysingGame(w.m_state)
                    || (resources::IsNetworkMode(w.m_state.GameMode)
                        && w.m_state.input.ResultCommandAllowed);
            },
            [](TForm1& w) { w.ResignOrDraw(); } },
        { Qt::Key_Up, [](W w) { return w.m_state.demo.On; },
            [](TForm1& w) { w.m_demo->StepBack(); } },
        { Qt::Key_Down, [](W w) { return w.m_state.demo.On; },
            [](TForm1& w) { w.m_demo->StepForward(); } },
        { Qt::Key_Up, [](W w) { return w.m_solver->MayChooseKey(); },
            [](TForm1& w) { w.m_solver->ChooseKey(true); } },
        { Qt::Key_Down, [](W w) { return w.m_solver->MayChooseKey(); },
            [](TForm1& w) { w.m_solver->ChooseKey(false); } },
        { Qt::Key_A,
            [](W w) {
                return w.m_state.puzzle.ProblemMoveCount > 0
                    && w.m_state.WorkPhase == game::Analysis;
            },
            [](TForm1& w) { w.ToggleAnalysisMode(); } },
        { Qt::Key_D,
            [](W w) { return game::AnalysingGame(w.m_state) && w.m_state.game.MoveWasMade; },
            [](TForm1& w) { w.m_demo->Start(); } },
        // The server's header comes with the login.
        { Qt::Key_I,
            [](W w) {
                return game::AnalysingGame(w.m_state) && w.m_services.headerInfo != nullptr;
            },
            [](TForm1& w) { w.m_services.headerInfo(w.m_state.game.gameHeader); } },
        { Qt::Key_M,
            [](W w) {
                return w.m_state.GameMode == resources::GameMode::Analyser
                    && !w.m_state.input.SolutionRunning && w.m_editor;
            },
            [](TForm1& w) { w.m_editor->ShowPositionFlags(); } },
        { Qt::Key_R, [](W w) { return w.m_state.input.MayMove; },
            [](TForm1& w) {
                // With an empty move list the key still counts as handled.
                if (!w.m_state.game.moveList.empty())
                    w.RenderMoveList();
            } },
        { Qt::Key_S, [](W w) { return w.m_state.demo.On; },
            [](TForm1& w) { w.m_files->SaveShownPosition(); } },
        { Qt::Key_K, [](W w) { return w.m_networkPlay->IsServer(); },
            [](TForm1& w) { w.m_networkPlay->DisqualifyPartner(); } },
        // Analysis during a game against the machine pauses the game.
        { Qt::Key_E, [](W w) { return w.m_engines->MayUseEngine(); },
            [](TForm1& w) {
                // Pauses before the panel opens, so the machine game does not go on during the
                // analysis.
                w.m_machineGame->Pause();
                w.m_engines->TogglePanel();
            } },
        { Qt::Key_G, [](W w) { return w.m_engines->MayReviewGame(); },
            [](TForm1& w) {
                w.m_machineGame->Pause();
                w.m_engines->StartGraph();
            } },
        { Qt::Key_J, [](W w) { return game::AnalysingGame(w.m_state) && !w.m_state.demo.On; },
            [](TForm1& w) { w.m_machineGame->Ask(); } },
    };
    if (modifiers != Qt::AltModifier)
        return false;
    if (commandKey) {
        *commandKey = key == Qt::Key_X
            || std::any_of(std::begin(Commands), std::end(Commands),
                [key](const KeyCommand& command) { return command.key == key; });
    }
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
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

void TForm1::ResignOrDraw()
{
    // Needs a game history and a score dialog, and the result must be one that may be declared
    // from this board.
    if (!m_state.game.history || !m_services.scoreDialog)
        return;
    if (!game::MayDeclareResult(m_state) || !m_seats.BoardTakesInput(m_state))
        return;
    const bool white = m_state.game.history->Current().sideToMove == rules::White;
    const std::optional<game::Declaration> answer = m_services.scoreDialog->AskResignOrDraw(
        *this, white, game::OnlyResignationAllowed(m_state));
    if (!answer)
        return;
    const bool machineGame = m_machineGame->Seated();
    // A draw the machine opponent refuses ends here, with nothing declared.
    if (machineGame && *answer == game::Declaration::Draw && !m_machineGame->AcceptsDraw())
        return;
    m_core.game.DeclareResult(*answer);
    RenderMoveList();
    SetStatus(QStringLiteral("VÉGE"), false);
    if (machineGame) {
        m_sounds->PlayGameEndSound();
        m_machineGame->Ended();
    }
    // In network modes the partner is told of the declared result.
    if (resources::IsNetworkMode(m_state.GameMode))
        m_networkPlay->OwnResultDeclared();
}

} // namespace board_ui
