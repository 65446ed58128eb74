// Walking through a game: take-back, board flip, the last move on the list, demo mode.

#include "board_ui/captured_pieces.h"
#include "board_ui/demo_list.h"
#include "board_ui/main_window.h"

#include <algorithm>
#include <span>
#include "rules/notation.h"

namespace board_ui {

namespace colors = platform::colors;


void TForm1::Button11Click()
{
    if (state.input.PieceLifted || !state.game.history)
        return;
    Label4->clear();
    rules::GameHistory& history = *state.game.history;
    if (!history.HasPrev()) {
        SetMoveListLines({ "Nincs BACKpoz" });
        history.Current().result = 0;
        SetLabel3(QString::fromStdString(SideToMoveText(history.Current().sideToMove)), true);
        return;
    }
    MoveLines lines = MoveListLines();
    const bool blackMoveTakenBack = history.Current().sideToMove == rules::White;
    TakeBackMoveLine(lines, blackMoveTakenBack);
    SetMoveListLines(lines);
    if (history.CurrentIndex() == 1)
        Demo1->menuAction()->setEnabled(false);
    const std::size_t back = history.CurrentIndex() - 1;
    history.SetCurrent(back);
    std::string longText;
    std::string compact;
    rules::DiffNotation(history.Current(), &history.At(back + 1), longText, compact,
        [this](const std::string& message) { Stop(message); });
    UncountMoveCapture(state.game.capturedPieceTable, history.Current(), longText,
        [this](const std::string& message) { Stop(message); });
    history.DropAfterCurrent();
    state.game.MoveText.clear();
    ShowPosition(1, history.Current());
    state.input.ownLastMove.kind = 0;
}

void TForm1::Button1Click()
{
    if (state.input.PieceLifted == 0 && state.input.MayMove == 1 && state.game.history) {
        state.board.WhiteAtBottom = state.board.WhiteAtBottom ? 0 : 1;
        RedrawBoard();
        ShowPosition(2, state.game.history->Current());
    }
    if (DemoModeOn() && state.game.history) {
        state.board.WhiteAtBottom = state.board.WhiteAtBottom ? 0 : 1;
        RedrawBoard();
        ShowPosition(2, state.game.history->At(state.demo.DemoNode));
    }
}

void TForm1::ShowLastMove(const LastMoveRecord& r)
{
    BoardView& view = boardView();
    const int wab = state.board.WhiteAtBottom;
    switch (r.kind) {
    case 1:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.capturedPiece, r.to, wab);
        break;
    case 2:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(r.mover * rules::Rook, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        view.DrawPieceOnSquare(0, r.rookTarget, wab);
        break;
    case 3:
        view.DrawPieceOnSquare(r.fromPiece, r.from, wab);
        view.DrawPieceOnSquare(-5 * r.mover, r.extraSquare, wab);
        view.DrawPieceOnSquare(0, r.to, wab);
        break;
    default:
        return;
    }
    DrawMoveArrow(r.from, r.to);
}

void TForm1::Memo1MouseDown(Qt::MouseButton button)
{
    if (DemoModeOn())
        return;
    TimerLepjel->stop();
    if (button != Qt::LeftButton || !state.game.history)
        return;
    const InputState& in = state.input;
    if (state.GameMode == shell::GameMode::Analyser) {
        if (state.WorkPhase == Analysis && in.ownLastMove.kind != 0)
            ShowLastMove(in.ownLastMove);
        return;
    }
    if (in.ownLastMove.kind == 0 && in.partnerLastMove.kind == 0)
        return;
    ShowLastMove(in.MayMove != in.PieceLifted ? in.partnerLastMove : in.ownLastMove);
}

void TForm1::Memo1MouseUp(Qt::MouseButton)
{
    if (DemoModeOn() || !state.game.history)
        return;
    const InputState& in = state.input;
    const bool shown = state.GameMode == shell::GameMode::Analyser
        ? state.WorkPhase == Analysis && in.ownLastMove.kind != 0
        : in.ownLastMove.kind != 0 || in.partnerLastMove.kind != 0;
    if (!shown)
        return;
    ShowPosition(2, state.game.history->Current());
    TimerLepjel->stop();
}

void TForm1::TimerLepjelTimer()
{
    if (state.game.history)
        ShowPosition(2, state.game.history->Current());
    TimerLepjel->stop();
}

bool TForm1::DemoModeOn() const
{
    return Button4->text() == QStringLiteral("Demo-End");
}

void TForm1::DrawCommentBox(std::size_t lineWidth)
{
    Demo_img->show();
    auto& c = Demo_img->canvas();
    c.brushColor = colors::BtnFace;
    c.penColor = colors::BtnShadow;
    c.Rectangle(0, 0, 321, 97);
    c.Rectangle(1, 1, 320, 96);
    c.font = { QStringLiteral("Arial"), 10, true, colors::Teal };
    const auto& header = state.game.gameHeader;
    int k = 0;
    while (k < 4 && files::CommentLinePresent(header, static_cast<std::size_t>(k)))
        ++k;
    if (k > 0) {
        const int top = (97 - 16 * k) / (k + 1);
        for (int i = 0; i < k; ++i) {
            QString line = QString::fromStdString(files::TextFieldReader(std::span(header.commentLines[static_cast<std::size_t>(i)]).first(std::min(lineWidth, files::CommentLineWidth))));
            int x = 13;
            if (line.startsWith(QLatin1Char('?'))) {
                line.remove(0, 1);
                const int width = c.TextExtent(line).width();
                x = width > 295 ? 13 : (295 - width) / 2 + 13;
            }
            c.TextOut(x, top + 16 * i, line);
        }
    }
}

void TForm1::StartDemoMode()
{
    if (DemoModeOn() || !state.game.history)
        return;
    Button4->setText(QStringLiteral("Demo-End"));
    Button4->show();
    Button11->setEnabled(false);
    Button3->setEnabled(false);
    state.input.MayMove = 0;
    for (QAction* item : { LpselreAltDown1, LpshtraAltUp1, PozcimentseAltS1 })
        item->setEnabled(true);

    DrawCommentBox(files::CommentLineWidth);
    setWindowTitle(QStringLiteral("DEMO - ") + windowTitle().mid(10));
    state.demo.AtDemoEnd = 0;
    state.demo.AtDemoStart = 0;
    QFont bold = Label_info->font();
    bold.setBold(true);
    Label_info->setFont(bold);
    state.demo.DemoSavedOrientation = state.board.WhiteAtBottom;
    SetMoveListLines({ "      DEMO mód", "      ========" });
    state.game.history->SetCurrent(0);
    m_sounds->SetSoundOn(0);
    ReplayMoveList();
    rules::GameHistory& history = *state.game.history;
    if (!history.HasPrev())
        return;
    state.demo.list = BuildDemoList(MoveListLines(), history.Current());
    ShowDemoNode(history.CurrentIndex());
}

void TForm1::ShowDemoNode(std::size_t index)
{
    const rules::GameHistory& history = *state.game.history;
    state.demo.DemoNode = index;
    RedrawBoard();
    const rules::PositionNode& node = history.At(index);
    ShowPosition(1, node);
    const DemoPage page = ShowDemoList(state.demo.list, node, index + 1 == history.Size());
    if (page.noMove) {
        Label3->clear();
        Label_info->setText(QStringLiteral(" Nincs lépés"));
    }
    SetMoveListLines(page.lines);
}

void TForm1::DemoStepForward()
{
    state.demo.AtDemoStart = 0;
    if (state.demo.AtDemoEnd || !state.game.history)
        return;
    Label_info->clear();
    rules::GameHistory& history = *state.game.history;
    if (state.demo.DemoNode + 1 >= history.Size()) {
        Label_info->setText(QStringLiteral(" Nincs továbblépés"));
        state.demo.AtDemoEnd = 1;
        return;
    }
    ShowDemoNode(state.demo.DemoNode + 1);
}

void TForm1::DemoStepBack()
{
    state.demo.AtDemoEnd = 0;
    if (state.demo.AtDemoStart || !state.game.history)
        return;
    Label_info->clear();
    if (state.demo.DemoNode == 0) {
        Label_info->setText(QStringLiteral(" Nincs visszalépés"));
        state.demo.AtDemoStart = 1;
        return;
    }
    ShowDemoNode(state.demo.DemoNode - 1);
}

} // namespace board_ui
