#include "game/move_attempt.h"

#include "game/captured_pieces.h"
#include "game/game_core.h"
#include "game/move_list.h"
#include "rules/legal_targets.h"
#include "rules/make_move.h"
#include "rules/verdict.h"

namespace game {

namespace {

// Whether the generated moves of the lifted piece hold from→to, and whether it promotes.
struct BufferMatch {
    bool listed = false;
    bool promotes = false;
};

BufferMatch FindInBuffer(
    const rules::MoveBuffer& buffer, rules::SquareCode from, rules::SquareCode to)
{
    BufferMatch match;
    for (int i = 0; i < buffer.count && i < rules::MoveBufferCapacity; ++i) {
        if (buffer.from[i] != from || buffer.to[i] != to || buffer.piece[i] == 0)
            continue;
        match.listed = true;
        match.promotes = match.promotes
            || (buffer.kind[i] == static_cast<std::uint8_t>(rules::MoveKind::Promotion)
                && rules::KindOf(buffer.piece[i]) == rules::Rook);
    }
    return match;
}

bool IsPuzzleRun(const ModeRunState& state)
{
    return state.GameMode == resources::GameMode::Analyser && state.puzzle.ProblemMoveCount > 0;
}

// A puzzle attempt fails on stalemate, or when the defender is to move after the last
// attacking move and is not mated; the latter closes the puzzle. The attacker's moves are
// counted from the puzzle's start position, whatever move number a game gave it.
bool JudgePuzzleAttempt(ModeRunState& state, int verdictCode, rules::PositionNode& made)
{
    bool failed = verdictCode == rules::VerdictCode::Stalemate;
    if (state.puzzle.genre != ProblemGenre::Direct) {
        // The other genres end with the second side's Nth move, whoever mates: the puzzle
        // closes when it was played and nobody is mated.
        const std::size_t plies = state.game.history->CurrentIndex();
        if (plies >= 2 * static_cast<std::size_t>(state.puzzle.ProblemMoveCount)
            && made.result == 0) {
            failed = true;
            made.result = rules::ResultCode::ProblemClosed;
        }
        return failed;
    }
    const int waiting = state.puzzle.AttackerSide > 0 ? rules::Black : rules::White;
    const int attackerMoves = AttackerMovesMade(state.game.history->First(), made);
    if (made.sideToMove == waiting && attackerMoves == state.puzzle.ProblemMoveCount
        && made.result == 0) {
        failed = true;
        made.result = rules::ResultCode::ProblemClosed;
    }
    return failed;
}

// Makes the move of `report` with the moving piece of the input state: the new node, its
// verdict and notation, the list line, the capture count, the last-move record and the puzzle
// rule. False when the rules refuse it.
bool MakeAndRecord(ModeRunState& state, MoveReport& report)
{
    InputState& in = state.input;
    const auto verdict
        = MakeJudgedMove(state, report.from, report.to, rules::KindOf(in.MovingPiece));
    if (!verdict)
        return false;
    report.soundLevel = verdict->soundLevel;
    rules::PositionNode& made = state.game.history->Current();
    report.ended = made.result != 0;
    // A defence while a solution runs: the solver lists it in its own layout and answers
    // it; nothing else of a game move applies.
    if (in.SolutionRunning)
        return true;
    ListCurrentMove(state);
    const std::string& moveText = state.game.MoveText;
    if (state.GameMode == resources::GameMode::Analyser) {
        if (state.WorkPhase == Analysis && state.puzzle.ProblemMoveCount == 0
            && made.moveNumber == 1)
            state.game.MoveWasMade = true;
        in.FirstMovePending = false;
        state.game.loadedInfo.resultCode = made.result;
        CountMoveCapture(state.game.capturedPieceTable, report.before, moveText);
    }
    in.ownLastMove = RecordOf(report.before, report.from, report.to, in.MovingPiece);
    if (IsPuzzleRun(state))
        report.puzzleFailed = JudgePuzzleAttempt(state, verdict->code, made);
    return true;
}

} // namespace

int AttackerMovesMade(const rules::PositionNode& start, const rules::PositionNode& now)
{
    // The byte wraps after move 255; the difference still counts the moves made.
    const int fullMoves = (now.moveNumber - start.moveNumber + 256) % 256;
    if (start.sideToMove == rules::White)
        return fullMoves;
    return fullMoves + (now.sideToMove == rules::White ? 1 : 0);
}

std::optional<rules::Verdict> MakeJudgedMove(
    ModeRunState& state, rules::SquareCode from, rules::SquareCode to, int kind)
{
    rules::GameHistory& history = *state.game.history;
    rules::MoveOutcome outcome = rules::MakeMove(history, from, to, kind);
    if (outcome.result != rules::MoveResult::Made || !outcome.linked)
        return std::nullopt;
    std::string moveText = outcome.text;
    const rules::Verdict verdict = rules::JudgePosition(*outcome.linked);
    rules::ApplyVerdict(verdict, *outcome.linked, moveText);
    state.game.MoveText = moveText;
    state.game.ResultText = verdict.resultText;
    history.StepNext();
    return verdict;
}

void ListCurrentMove(ModeRunState& state)
{
    const rules::GameHistory& history = *state.game.history;
    const rules::PositionNode& made = history.Current();
    AppendMoveToList(
        state.game.moveList, made, history.CurrentIndex() == 1, state.game.MoveText, true);
    if (made.result != 0)
        state.game.moveList.push_back(state.game.ResultText);
}

PickUpReport GameCore::PickUp(std::optional<std::pair<int, int>> square)
{
    ModeRunState& state = m_state;
    PickUpReport report;
    InputState& in = state.input;
    if (!in.MayMove || !state.game.history || in.PieceLifted)
        return report;
    if (!square)
        return report;
    in.pressPoint.file = square->first;
    in.pressPoint.rank = square->second;
    const rules::GameHistory& history = *state.game.history;
    const rules::PositionNode& current = history.Current();
    const rules::SquareCode picked = rules::MakeSquare(square->first, square->second);
    report.square = picked;
    report.kind = PickUpReport::Refused;
    if (rules::PieceAt(current, picked) * current.sideToMove <= 0)
        return report;
    report.clearMessage = state.puzzle.ProblemMoveCount == 0;
    if (current.result >= 1 && current.result <= 239)
        return report;
    if (current.result == rules::ResultCode::ProblemClosed && history.Size() == 1)
        return report;
    if (!rules::MayPickUp(current, picked))
        return report;
    in.PieceLifted = true;
    report.kind = PickUpReport::Lifted;
    report.targets = rules::MarkLegalTargets(current, square->first, square->second, in.moveBuffer);
    return report;
}

MoveReport GameCore::PutDown(
    std::optional<std::pair<int, int>> square, std::optional<PromotionChoice> promotion)
{
    ModeRunState& state = m_state;
    MoveReport report;
    InputState& in = state.input;
    if (!in.PieceLifted || !state.game.history || !square)
        return report;
    rules::GameHistory& history = *state.game.history;
    report.from = rules::MakeSquare(in.pressPoint.file, in.pressPoint.rank);
    report.to = rules::MakeSquare(square->first, square->second);
    // A closed puzzle takes no more moves: whatever the target, the piece goes back.
    if (history.Current().result == rules::ResultCode::ProblemClosed
        && state.puzzle.ProblemMoveCount > 0)
        report.to = report.from;
    auto finish = [&](MoveReport::Kind kind) {
        report.kind = kind;
        if (kind != MoveReport::NeedsPromotion)
            in.PieceLifted = false;
        // The refusal's message survives the redisplay that follows it.
        if (kind == MoveReport::Refused)
            in.KeepMessageOnce = true;
        return report;
    };
    if (report.from == report.to)
        return finish(MoveReport::Cancelled);
    const BufferMatch match = FindInBuffer(in.moveBuffer, report.from, report.to);
    if (!match.listed)
        return finish(MoveReport::Refused);
    report.before = history.Current();
    in.MovingPiece = rules::PieceAt(report.before, report.from);
    if (rules::KindOf(in.MovingPiece) == rules::Pawn && match.promotes) {
        if (!promotion)
            return finish(MoveReport::NeedsPromotion);
        const int kind = static_cast<int>(*promotion);
        if (kind < rules::Rook || kind > rules::Knight) {
            report.redisplayMode = DisplayMode::SideLabel;
            return finish(MoveReport::Cancelled);
        }
        in.MovingPiece = in.MovingPiece < 0 ? -kind : kind;
    }
    if (!MakeAndRecord(state, report))
        return finish(MoveReport::Refused);
    return finish(MoveReport::Made);
}

MoveReport GameCore::PlayMachineMove(rules::SquareCode from, rules::SquareCode to, int kind)
{
    ModeRunState& state = m_state;
    MoveReport report;
    report.from = from;
    report.to = to;
    if (!state.game.history)
        return report;
    report.before = state.game.history->Current();
    const int mover = rules::PieceAt(report.before, from);
    state.input.MovingPiece = mover < 0 ? -kind : kind;
    report.kind = MakeAndRecord(state, report) ? MoveReport::Made : MoveReport::Refused;
    return report;
}

LastMoveRecord RecordOf(
    const rules::PositionNode& before, rules::SquareCode from, rules::SquareCode to, int piece)
{
    LastMoveRecord r;
    r.mover = before.sideToMove == rules::White ? rules::White : rules::Black;
    r.from = from;
    r.to = to;
    r.piece = piece;
    r.fromPiece = rules::PieceAt(before, from);
    r.capturedPiece = rules::PieceAt(before, to);
    r.kind = LastMoveKind::Ordinary;
    const int kind = rules::KindOf(r.fromPiece);
    const int df = rules::FileOf(to) - rules::FileOf(from);
    if (kind == rules::King && (df == 2 || df == -2)) {
        r.kind = LastMoveKind::Castling;
        r.extraSquare = rules::MakeSquare(df > 0 ? 7 : 0, rules::RankOf(from));
        r.rookTarget
            = rules::MakeSquare((rules::FileOf(from) + rules::FileOf(to)) / 2, rules::RankOf(from));
    } else if (kind == rules::Pawn && df != 0 && r.capturedPiece == 0) {
        r.kind = LastMoveKind::EnPassant;
        r.extraSquare = rules::MakeSquare(rules::FileOf(to), rules::RankOf(from));
    }
    return r;
}

} // namespace game
