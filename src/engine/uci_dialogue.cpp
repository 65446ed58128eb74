/*
 * Runs the UCI exchange as a state machine over Phase. Begin sends uci, and declarations are
 * collected until uciok. Options then sends the user's choices, any level's plan and isready, and
 * readyok starts a search that was waiting. SearchWith always stops the running search first and
 * queues the new position and go line, starting them at once when ready. m_owed counts the
 * bestmove answers still due, so only the newest search's info and bestmove are read.
 */
#include "engine/uci_dialogue.h"

#include "engine/strength.h"
#include "engine/uci_move.h"
#include "files/pgn_writer.h"
#include "rules/apply_move.h"
#include "rules/fen.h"

#include <algorithm>

namespace engine {

UciDialogue::UciDialogue(EngineOptions options)
    : m_options(options)
{
    // An out-of-range line count is clamped, so 0 becomes 1.
    m_options.lines = std::clamp(m_options.lines, 1, MaxLines);
}

// A nonzero level makes Options add the level's plan.
void UciDialogue::PlayAtLevel(int level) { m_level = LevelOf(level).level; }

std::vector<std::string> UciDialogue::Begin()
{
    m_phase = Phase::WaitingUciOk;
    return { "uci" };
}

std::vector<std::string> UciDialogue::Options() const
{
    std::vector<std::string> lines = ChoiceCommands(m_options, m_declared);
    // The level's lines follow the user's choices, so where both set one option the level's line
    // is sent last.
    if (m_level > 0)
        for (std::string& line : PlanFor(m_level, m_declared).options)
            lines.push_back(std::move(line));
    lines.push_back("isready");
    return lines;
}

std::vector<std::string> UciDialogue::StartPending()
{
    if (!m_pending)
        return {};
    std::vector<std::string> lines = std::move(*m_pending);
    m_pending.reset();
    // Each started go adds one owed bestmove. A stopped search's answer still arrives and is
    // counted down.
    ++m_owed;
    m_searching = true;
    return lines;
}

UciDialogue::Reply UciDialogue::Take(std::string_view line)
{
    Reply reply;
    // Lines before Begin, after Quit or after a garbage fault are ignored.
    if (m_phase == Phase::NotStarted || m_phase == Phase::Quit || m_phase == Phase::Failed)
        return reply;
    const EngineLine parsed = ParseEngineLine(line);
    const bool useful = parsed.kind != LineKind::Malformed && parsed.kind != LineKind::Other;
    // Useful and empty lines reset the count, while malformed and unknown lines add one. The 65th
    // such line in a row fails the dialogue.
    m_garbage = useful || parsed.kind == LineKind::Empty ? 0 : m_garbage + 1;
    if (m_garbage > MaxGarbageLines) {
        m_phase = Phase::Failed;
        reply.fault = Fault::Garbage;
        return reply;
    }
    switch (parsed.kind) {
    case LineKind::Id:
        if (!parsed.name.empty())
            m_name = parsed.name;
        break;
    case LineKind::Option:
        // A declaration past the most any engine needs is garbage, not kept.
        if (m_phase == Phase::WaitingUciOk && m_declared.size() < MaxDeclaredOptions)
            if (auto option = ParseOptionLine(line))
                m_declared.push_back(std::move(*option));
        break;
    case LineKind::UciOk:
        if (m_phase == Phase::WaitingUciOk) {
            m_phase = Phase::WaitingReady;
            reply.send = Options();
        }
        break;
    case LineKind::ReadyOk:
        if (m_phase == Phase::WaitingReady) {
            m_phase = Phase::Ready;
            reply.becameReady = true;
            reply.send = StartPending();
        }
        break;
    case LineKind::Info:
        // Info is read only when the newest search alone is owed an answer; otherwise the info may
        // still belong to a stopped search.
        if (m_searching && m_owed == 1)
            reply.analysisChanged = m_analysis.Take(parsed.info);
        break;
    case LineKind::BestMove:
        TakeBestMove(parsed, reply);
        break;
    default:
        break;
    }
    return reply;
}

void UciDialogue::TakeBestMove(const EngineLine& parsed, Reply& reply)
{
    if (m_owed == 0)
        return;
    // While older searches are still owed answers, this bestmove is theirs. When the newest search
    // was stopped, its answer is dropped as well.
    if (--m_owed > 0 || !m_searching)
        return;
    m_searching = false;
    reply.searchFinished = true;
    // An empty move reports a finished search with no move and no fault.
    if (parsed.bestMove.empty())
        return;
    // The move is checked against the searched position, so an illegal one becomes a fault.
    reply.bestMove = LegalMoveOf(m_analysis.Root(), parsed.bestMove);
    if (!reply.bestMove)
        reply.fault = Fault::IllegalMove;
}

PlayedLine GameLineTo(const rules::GameHistory& history, std::size_t index)
{
    std::vector<rules::PositionNode> way;
    // An index past the end is capped at the last position.
    for (std::size_t i = 0; i <= index && i < history.Size(); ++i)
        way.push_back(history.At(i));
    PlayedLine line { way.front(), files::StoredMoves(way), history.StartHalfMoveClock() };
    // When StoredMoves gives fewer than one move per step, a stored move did not fit; only the
    // final position is returned, with clock 0.
    if (line.moves.size() + 1 != way.size())
        return { way.back(), {}, 0 };
    return line;
}

std::string PlayedLineKey(const PlayedLine& line)
{
    std::vector<std::string> texts;
    for (const rules::PackedMove move : line.moves)
        texts.push_back(UciText(move));
    // The key carries the start's clock and full-move number, so equal moves from differently
    // counted starts give different keys.
    return PositionCommand(
        rules::FenFromNode(line.start, { line.startHalfMoveClock, rules::FullMoveOf(line.start) }),
        texts);
}

std::vector<std::string> UciDialogue::Analyse(const rules::PositionNode& start,
    const std::vector<rules::PackedMove>& moves, SearchLimit limit, long halfMoveClock)
{
    return SearchWith(start, moves, GoCommand(limit), halfMoveClock);
}

std::vector<std::string> UciDialogue::SearchWith(const rules::PositionNode& start,
    const std::vector<rules::PackedMove>& moves, const std::string& goLine, long halfMoveClock)
{
    rules::PositionNode root = start;
    std::vector<std::string> texts;
    for (const rules::PackedMove move : moves) {
        texts.push_back(UciText(move));
        rules::ApplyPackedMove(root, root, move);
    }
    // The analysis starts fresh on the new root, with the chosen number of lines.
    m_analysis = Analysis(root, m_options.lines);
    const rules::FenCounters counters { halfMoveClock, rules::FullMoveOf(start) };
    // Stop comes first, so any "stop" precedes the new position and go; it also drops a search
    // still queued.
    std::vector<std::string> lines = Stop();
    // A start or end position the engine must not see leaves only the stop.
    if (!MayAnalyse(start) || !MayAnalyse(root))
        return lines;
    m_pending
        = std::vector<std::string> { PositionCommand(rules::FenFromNode(start, counters), texts),
              goLine };
    // Before readiness the search waits in m_pending, and readyok starts it.
    if (m_phase != Phase::Ready)
        return lines;
    for (std::string& line : StartPending())
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> UciDialogue::Stop()
{
    m_pending.reset();
    if (!m_searching)
        return {};
    m_searching = false;
    return { "stop" };
}

std::vector<std::string> UciDialogue::Quit()
{
    // Before the start or after a quit nothing is sent. After a garbage failure, stop and quit are
    // still sent.
    if (m_phase == Phase::NotStarted || m_phase == Phase::Quit)
        return {};
    std::vector<std::string> lines = Stop();
    lines.push_back("quit");
    m_phase = Phase::Quit;
    return lines;
}

} // namespace engine
