// Showing a position: the board's squares, the status labels and the move list.

#include "board_ui/main_window.h"

#include <algorithm>

namespace board_ui {

MoveLines TForm1::MoveListLines() const
{
    MoveLines lines;
    for (const QString& line : Memo1->Lines())
        lines.push_back(line.toStdString());
    return lines;
}

void TForm1::SetMoveListLines(const MoveLines& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    Memo1->SetLines(text);
}

void TForm1::SetLabel3(const QString& text, bool bold)
{
    QFont font = Label3->font();
    font.setBold(bold);
    Label3->setFont(font);
    Label3->setText(text);
}

void TForm1::ShowPosition(int mode, const rules::PositionNode& p)
{
    boardView().DrawPosition(p, state.board.WhiteAtBottom);
    if (std::all_of(std::begin(p.board), std::end(p.board), [](auto piece) { return piece == 0; }))
        Label3->clear();

    InputState& in = state.input;
    const int result = state.game.history ? state.game.history->Current().result : 0;
    const int n = state.puzzle.ProblemMoveCount;
    const bool clearMessage = (result != 0 || n > 0) && !(result == 240 && n > 0 && in.SolutionRunning == 0);
    const bool evaluate = in.KeepMessageOnce == 0
        || (in.SolutionRunning && state.board.AnalysisMode && state.puzzle.ProblemLevel == 0);
    if (evaluate && clearMessage)
        Label4->clear();
    in.KeepMessageOnce = 0;

    const QString sideText = QString::fromStdString(SideToMoveText(p.sideToMove));
    if (mode == 0) {
        SetLabel3(p.result == 0 ? sideText : Label3->text(), true);
        MoveLines lines = MoveListLines();
        const bool afterFirst = state.game.history && state.game.history->CurrentIndex() == 1;
        AppendMoveToList(lines, p, afterFirst, state.game.MoveText.toStdString(), true);
        if (p.result != 0) {
            lines.push_back(state.game.ResultText.toStdString());
            SetLabel3(QStringLiteral("VÉGE"), false);
        }
        SetMoveListLines(lines);
    } else if (mode == 1 || mode == 3) {
        SetLabel3(p.result == 0 ? sideText : Label3->text(), true);
    }
}

void TForm1::ReplayMoveList()
{
    if (!state.game.history)
        return;
    MoveLines lines = MoveListLines();
    const ReplayOutcome outcome = board_ui::ReplayMoveList(*state.game.history, lines,
        [this](const std::string& message) { Stop(message); });
    state.game.MoveText = QString::fromStdString(outcome.moveText);
    state.game.ResultText = QString::fromStdString(outcome.resultText);
    SetMoveListLines(lines);
    ShowPosition(1, state.game.history->Current());
    if (outcome.ended)
        SetLabel3(QStringLiteral("VÉGE"), false);
}

void TForm1::Stop(const std::string& message)
{
    if (m_services.stopProgram)
        m_services.stopProgram(message);
}

} // namespace board_ui
