// Move input on the board: picking a piece up, putting it down, promotion, the corner icons.

#include "board_ui/captured_pieces.h"
#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "rules/legal_targets.h"
#include "rules/make_move.h"
#include "rules/verdict.h"
#include "shell/piece_images.h"

namespace board_ui {

namespace colors = platform::colors;

namespace {

// The record that lets the list show a move again: what stood where before it.
LastMoveRecord RecordOf(const rules::PositionNode& before, rules::SquareCode from, rules::SquareCode to, int piece)
{
    LastMoveRecord r;
    r.mover = before.sideToMove == rules::White ? rules::White : rules::Black;
    r.from = from;
    r.to = to;
    r.piece = piece;
    r.fromPiece = rules::PieceAt(before, from);
    r.capturedPiece = rules::PieceAt(before, to);
    r.kind = 1;
    const int kind = rules::KindOf(r.fromPiece);
    const int df = rules::FileOf(to) - rules::FileOf(from);
    if (kind == rules::King && (df == 2 || df == -2)) {
        r.kind = 2;
        r.extraSquare = rules::MakeSquare(df > 0 ? 7 : 0, rules::RankOf(from));
        r.rookTarget = rules::MakeSquare((rules::FileOf(from) + rules::FileOf(to)) / 2, rules::RankOf(from));
    } else if (kind == rules::Pawn && df != 0 && r.capturedPiece == 0) {
        r.kind = 3;
        r.extraSquare = rules::MakeSquare(rules::FileOf(to), rules::RankOf(from));
    }
    return r;
}

} // namespace

bool TForm1::AnalysisIconClick(int x, int y)
{
    if (x < 1 || x > 24 || y < 1 || y > 24)
        return false;
    if (state.GameMode != shell::GameMode::Analyser || state.WorkPhase != Analysis || state.puzzle.ProblemMoveCount <= 0)
        return false;
    if (state.input.PieceLifted == 0)
        ToggleAnalysisMode();
    return true;
}

void TForm1::ToggleAnalysisMode()
{
    state.board.AnalysisMode = state.board.AnalysisMode ? 0 : 1;
    auto& c = Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    if (state.board.AnalysisMode && m_services.images)
        c.Draw(2, 2, m_services.images->SolverOptionIcon());
    else
        c.FillRect(2, 2, 24, 24);
}

bool TForm1::SoundIconClick(int x, int y)
{
    if (x < 426 || x > 449 || y < 426 || y > 449)
        return false;
    if (state.input.PieceLifted)
        return true;
    state.ModeSoundFlags.Toggle(state.GameMode);
    m_sounds->RefreshSoundOn(state.ModeSoundFlags);
    auto& c = Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    if (m_sounds->SoundOn() && m_services.images)
        c.Draw(426, 426, m_services.images->SoundIcon());
    else
        c.FillRect(426, 426, 448, 448);
    return true;
}

bool TForm1::HintsIconClick(int x, int y)
{
    if (x < 1 || x > 24 || y < 426 || y > 449)
        return false;
    if (state.input.PieceLifted)
        return true;
    state.board.MoveHintsOn = state.board.MoveHintsOn ? 0 : 1;
    auto& c = Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    if (state.board.MoveHintsOn)
        c.Draw(1, 426, MakeHintIcon());
    else
        c.FillRect(2, 426, 24, 448);
    return true;
}

void TForm1::Image1MouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    InputState& in = state.input;
    if (TimerLepjel->isActive() && state.GameMode != shell::GameMode::Analyser && state.game.history) {
        TimerLepjel->stop();
        ShowPosition(2, state.game.history->Current());
        return;
    }
    if (AnalysisIconClick(x, y) || SoundIconClick(x, y) || HintsIconClick(x, y))
        return;
    if (in.MayMove == 0 || !state.game.history)
        return;
    m_sounds->ResetPendingLevel();
    if (in.PieceLifted)
        return;
    in.pressPoint.x = x;
    in.pressPoint.y = y;
    in.PieceLifted = 1;
    const auto square = PixelToSquare(x, y, state.board.WhiteAtBottom);
    if (!square) {
        in.PieceLifted = 0;
        return;
    }
    in.pressPoint.file = square->first;
    in.pressPoint.rank = square->second;
    const rules::PositionNode& current = state.game.history->Current();
    const rules::SquareCode picked = rules::MakeSquare(square->first, square->second);
    auto refuse = [&] {
        m_sounds->RaiseSoundEvent(shell::RefusalBeep);
        in.PieceLifted = 0;
    };
    if (rules::PieceAt(current, picked) * current.sideToMove <= 0)
        return refuse();
    if (state.puzzle.ProblemMoveCount == 0)
        Label4->clear();
    if (current.result >= 1 && current.result <= 239)
        return refuse();
    if (current.result == rules::ResultCode::ProblemClosed && state.game.history->Size() == 1)
        return refuse();
    if (!rules::MayPickUp(current, picked))
        return refuse();
    // The red frame around the picked-up square.
    const DisplayCell cell = CellOf(square->first, square->second, state.board.WhiteAtBottom);
    const int x0 = cell.column * 50 + 25;
    const int y0 = cell.row * 50 + 25;
    auto& c = Image1->canvas();
    c.penColor = colors::Red;
    c.MoveTo(x0, y0);
    c.LineTo(x0 + 49, y0);
    c.LineTo(x0 + 49, y0 + 49);
    c.LineTo(x0, y0 + 49);
    c.LineTo(x0, y0);
    const auto targets = rules::MarkLegalTargets(current, square->first, square->second, in.moveBuffer);
    if (state.board.MoveHintsOn) {
        const QImage hint = MakeHintIcon();
        for (const rules::SquareCode target : targets) {
            const DisplayCell t = CellOf(rules::FileOf(target), rules::RankOf(target), state.board.WhiteAtBottom);
            c.Draw(t.column * 50 + 39, t.row * 50 + 39, hint);
        }
    }
}

void TForm1::Refuse(rules::SquareCode from)
{
    m_sounds->RaiseSoundEvent(shell::RefusalBeep);
    state.input.KeepMessageOnce = 1;
    Label4->setText(QStringLiteral("      ") + QString::fromStdString(rules::SquareName(from))
        + QStringLiteral("-ről érvénytelen"));
    RedrawBoard();
    ShowPosition(2, state.game.history->Current());
    state.input.PieceLifted = 0;
}

int TForm1::PickPromotion(rules::SquareCode from, rules::SquareCode to)
{
    if (!m_services.promotionPicker)
        return 3;
    const rules::PositionNode& current = state.game.history->Current();
    const bool white = rules::PieceAt(current, from) > 0;
    const DisplayCell cell = CellOf(rules::FileOf(to), rules::RankOf(to), state.board.WhiteAtBottom);
    return m_services.promotionPicker->PickPromotion(*this, m_services.images, white, cell.column, cell.row == 0);
}

void TForm1::Image1MouseUp(Qt::MouseButton button, int x, int y)
{
    InputState& in = state.input;
    if (button != Qt::LeftButton || in.PieceLifted != 1 || !state.game.history)
        return;
    if (x == in.pressPoint.x && y == in.pressPoint.y)
        return;
    const auto square = PixelToSquare(x, y, state.board.WhiteAtBottom);
    if (!square)
        return;
    rules::GameHistory& history = *state.game.history;
    const rules::SquareCode from = rules::MakeSquare(in.pressPoint.file, in.pressPoint.rank);
    rules::SquareCode to = rules::MakeSquare(square->first, square->second);
    if (history.Current().result == rules::ResultCode::ProblemClosed && state.puzzle.ProblemMoveCount > 0)
        to = from;
    auto cancel = [&](int mode) {
        RedrawBoard();
        ShowPosition(mode, history.Current());
        in.PieceLifted = 0;
    };
    if (from == to)
        return cancel(2);
    const rules::MoveBuffer& buffer = in.moveBuffer;
    bool listed = false;
    bool promotes = false;
    for (int i = 0; i < buffer.count && i < rules::MoveBufferCapacity; ++i) {
        if (buffer.from[i] != from || buffer.to[i] != to || buffer.piece[i] == 0)
            continue;
        listed = true;
        promotes = promotes || (buffer.kind[i] == static_cast<std::uint8_t>(rules::MoveKind::Promotion) && rules::KindOf(buffer.piece[i]) == rules::Rook);
    }
    if (!listed)
        return Refuse(from);
    const rules::PositionNode before = history.Current();
    in.MovingPiece = rules::PieceAt(before, from);
    if (rules::KindOf(in.MovingPiece) == rules::Pawn && promotes) {
        const int choice = PickPromotion(from, to);
        if (choice == 5)
            return cancel(1);
        in.MovingPiece = in.MovingPiece < 0 ? -choice : choice;
    }
    rules::MoveOutcome outcome = rules::MakeMove(history, from, to, rules::KindOf(in.MovingPiece));
    if (outcome.result != rules::MoveResult::Made || !outcome.linked)
        return Refuse(from);
    std::string moveText = outcome.text;
    const rules::Verdict verdict = rules::JudgePosition(*outcome.linked);
    rules::ApplyVerdict(verdict, *outcome.linked, moveText);
    state.game.MoveText = QString::fromStdString(moveText);
    state.game.ResultText = QString::fromStdString(verdict.resultText);
    if (verdict.soundLevel > 0)
        m_sounds->RaiseSoundEvent(verdict.soundLevel);
    history.StepNext();
    RedrawBoard();
    const rules::PositionNode& made = history.Current();
    ShowPosition(0, made);
    if (state.GameMode == shell::GameMode::Analyser) {
        if (state.WorkPhase == Analysis && state.puzzle.ProblemMoveCount == 0 && made.moveNumber == 1)
            Demo1->menuAction()->setEnabled(true);
        in.FirstMovePending = 0;
        state.game.loadedInfo.resultCode = made.result;
        CountMoveCapture(state.game.capturedPieceTable, before, moveText);
    }
    in.ownLastMove = RecordOf(before, from, to, in.MovingPiece);
    if (shell::IsNetworkMode(state.GameMode) && onOwnMoveMade)
        onOwnMoveMade(made);
    if (state.GameMode == shell::GameMode::Analyser && state.puzzle.ProblemMoveCount > 0) {
        const int n = state.puzzle.ProblemMoveCount;
        if (verdict.code == rules::VerdictCode::Stalemate)
            Label4->setText(QStringLiteral("Próbálkozás sikertelen"));
        const int waiting = state.puzzle.AttackerSide > 0 ? rules::Black : rules::White;
        if (made.sideToMove == waiting && made.moveNumber == n && made.result == 0) {
            Label4->setText(QStringLiteral("Próbálkozás sikertelen"));
            history.Current().result = rules::ResultCode::ProblemClosed;
        }
    }
    in.PieceLifted = 0;
}

} // namespace board_ui
