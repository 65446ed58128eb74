// The network game's moves and results: a partner's move enters the game only when the rules
// allow it, and both sides' moves leave the records the list's last-move display and the
// captured-piece tables need.

#include "game/network_move.h"

#include "game/captured_pieces.h"
#include "game/move_attempt.h"
#include "game/move_list.h"
#include "game/network_game.h"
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

} // namespace

void NetworkGame::BookMove(
    const rules::PositionNode& before, const std::string& moveText, LastMoveRecord& record)
{
    const rules::GameHistory& history = *m_state.game.history;
    const rules::PositionNode& made = history.Current();
    const rules::SquareCode from = before.nextFrom;
    const rules::SquareCode to = before.nextTo;
    record = RecordOf(before, from, to, rules::PieceAt(made, to));
    CountMoveCapture(m_state.game.capturedPieceTable, before, moveText);
    // The table is counted here; the window only draws it.
    m_state.game.PendingCapture = TableReplaced;
}

std::optional<PartnerMoveReport> NetworkGame::ApplyPartnerMove(
    rules::SquareCode from, rules::SquareCode to, int piece)
{
    if (!m_state.game.history || !rules::IsOnBoard(from) || !rules::IsOnBoard(to))
        return std::nullopt;
    rules::GameHistory& history = *m_state.game.history;
    const int kind = rules::KindOf(piece);
    if (history.Current().result != 0 || !IsLegalMove(history.Current(), from, to, kind))
        return std::nullopt;
    PartnerMoveReport report;
    const auto verdict = MakeJudgedMove(m_state, from, to, kind);
    if (!verdict)
        return std::nullopt;
    // The move is recorded in the node it was made from.
    report.before = history.At(history.CurrentIndex() - 1);
    ListCurrentMove(m_state);
    const std::string& moveText = m_state.game.MoveText;
    const rules::PositionNode& made = history.Current();
    BookMove(report.before, moveText, m_state.input.partnerLastMove);
    report.moveText = moveText;
    report.resultText = verdict->resultText;
    report.result = made.result;
    report.soundLevel = verdict->soundLevel;
    return report;
}

std::optional<OwnMove> NetworkGame::TakeOwnNetworkMove()
{
    if (!m_state.game.history || !m_state.game.history->HasPrev())
        return std::nullopt;
    const rules::GameHistory& history = *m_state.game.history;
    const rules::PositionNode& before = history.At(history.CurrentIndex() - 1);
    BookMove(before, m_state.game.MoveText, m_state.input.ownLastMove);
    const LastMoveRecord& record = m_state.input.ownLastMove;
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

void NetworkGame::TakePartnerResult(std::uint8_t result)
{
    if (!m_state.game.history)
        return;
    m_state.game.history->DropAfterCurrent();
    m_state.game.history->Current().result = result;
    m_state.game.ResultText = AgreedResultText(result);
    m_state.game.moveList.push_back(m_state.game.ResultText);
}

} // namespace game
