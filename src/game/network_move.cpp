#include "game/network_move.h"

#include "game/captured_pieces.h"
#include "game/move_attempt.h"
#include "game/move_list.h"
#include "rules/legal_moves.h"
#include "rules/verdict.h"

namespace game {

namespace {

// Whether the legal moves of `node` hold from→to leaving a piece of `kind` on `to`.
bool IsLegalMove(
    const rules::PositionNode& node, rules::SquareCode from, rules::SquareCode to, int kind)
{
    rules::MoveList list;
    const int count = rules::LegalMoves(node, list);
    for (int i = 0; i < count; ++i) {
        const rules::PackedMove& move = list.moves[i];
        if (move.from == from && move.to == to && rules::KindOf(move.piece) == kind)
            return true;
    }
    return false;
}

// The list line, the capture and the record of a move that just became current.
void BookMove(ModeRunState& state, const rules::PositionNode& before, const std::string& moveText,
    LastMoveRecord& record)
{
    const rules::GameHistory& history = *state.game.history;
    const rules::PositionNode& made = history.Current();
    const rules::SquareCode from = before.nextFrom;
    const rules::SquareCode to = before.nextTo;
    record = RecordOf(before, from, to, rules::PieceAt(made, to));
    CountMoveCapture(state.game.capturedPieceTable, before, moveText);
    // The table is counted here; the window only draws it.
    state.game.PendingCapture = TableReplaced;
}

} // namespace

std::optional<PartnerMoveReport> ApplyPartnerMove(
    ModeRunState& state, rules::SquareCode from, rules::SquareCode to, int piece)
{
    if (!state.game.history || !rules::IsOnBoard(from) || !rules::IsOnBoard(to))
        return std::nullopt;
    rules::GameHistory& history = *state.game.history;
    const int kind = rules::KindOf(piece);
    if (history.Current().result != 0 || !IsLegalMove(history.Current(), from, to, kind))
        return std::nullopt;
    PartnerMoveReport report;
    const auto verdict = MakeJudgedMove(state, from, to, kind);
    if (!verdict)
        return std::nullopt;
    // The move is recorded in the node it was made from.
    report.before = history.At(history.CurrentIndex() - 1);
    ListCurrentMove(state);
    const std::string& moveText = state.game.MoveText;
    const rules::PositionNode& made = history.Current();
    BookMove(state, report.before, moveText, state.input.partnerLastMove);
    report.moveText = moveText;
    report.resultText = verdict->resultText;
    report.result = made.result;
    report.soundLevel = verdict->soundLevel;
    return report;
}

std::optional<OwnMove> TakeOwnNetworkMove(ModeRunState& state)
{
    if (!state.game.history || !state.game.history->HasPrev())
        return std::nullopt;
    const rules::GameHistory& history = *state.game.history;
    const rules::PositionNode& before = history.At(history.CurrentIndex() - 1);
    BookMove(state, before, state.game.MoveText, state.input.ownLastMove);
    const LastMoveRecord& record = state.input.ownLastMove;
    return OwnMove { record.from, record.to, record.piece, history.Current().result };
}

bool IsDeclaredResultOf(std::uint8_t result, int side)
{
    if (side == rules::White)
        return result == rules::ResultCode::WhiteResigned
            || result == rules::ResultCode::DrawWhiteToMove;
    return result == rules::ResultCode::BlackResigned
        || result == rules::ResultCode::DrawBlackToMove;
}

void TakePartnerResult(ModeRunState& state, std::uint8_t result)
{
    if (!state.game.history)
        return;
    state.game.history->DropAfterCurrent();
    state.game.history->Current().result = result;
    state.game.ResultText = AgreedResultText(result);
    state.game.moveList.push_back(state.game.ResultText);
}

} // namespace game
