/*
 * Drives one UciDialogue as a game player. Think replays the game to its position and starts the
 * level's search. Take feeds each engine line through the dialogue and turns a finished search
 * into a move, a resignation or a fault. Once a fault is recorded, every entry point returns
 * nothing more. Each search's evaluation is kept with the ply count it was made at, so a takeback
 * can drop the evaluations of positions no longer reached.
 */
#include "engine/machine_player.h"

#include "engine/evaluation.h"
#include "engine/machine_decisions.h"
#include "rules/apply_move.h"

namespace engine {

namespace {

// Room past the level's thinking time: a loaded machine, a slow engine's start of a search.
constexpr int AnswerSlackMs = 10000;

} // namespace

MachinePlayer::MachinePlayer(int level, EngineOptions options)
    : m_dialogue(EngineOptions { options.threads, options.hashMb, 1 })
    , m_level(LevelOf(level).level)
{
    // The level is set here, before Begin, so its option lines go out with the start.
    m_dialogue.PlayAtLevel(m_level);
}

std::vector<std::string> MachinePlayer::Begin() { return m_dialogue.Begin(); }

std::vector<std::string> MachinePlayer::Think(const PlayedLine& game)
{
    if (m_fault)
        return {};
    // The moves are replayed on a copy to reach the position to be searched; ApplyPackedMove
    // writes each result back into root.
    rules::PositionNode root = game.start;
    for (const rules::PackedMove move : game.moves)
        rules::ApplyPackedMove(root, root, move);
    if (!MayAnalyse(game.start) || !MayAnalyse(root))
        return {};
    // Evaluations from searches made at this ply count or later are forgotten. With 6 plies
    // played, entries recorded at plies 6 or 8 belong to a line taken back or about to be searched
    // again.
    std::erase_if(m_evaluations,
        [&](const auto& evaluation) { return evaluation.first >= game.moves.size(); });
    m_plies = game.moves.size();
    m_thinking = true;
    // The go line comes from the options the engine declared, matching the plan the dialogue sent
    // at the start.
    return m_dialogue.SearchWith(game.start, game.moves, PlanFor(m_level, m_dialogue.Declared()).go,
        game.startHalfMoveClock);
}

MachinePlayer::Event MachinePlayer::Fail(EngineProblem problem)
{
    Event event;
    m_fault = problem;
    m_thinking = false;
    event.fault = problem;
    return event;
}

MachinePlayer::Event MachinePlayer::Take(std::string_view line)
{
    Event event;
    if (m_fault)
        return event;
    const UciDialogue::Reply reply = m_dialogue.Take(line);
    event.send = reply.send;
    if (reply.fault == UciDialogue::Fault::Garbage)
        return Fail(m_ready ? EngineProblem::Garbage : EngineProblem::NotUci);
    if (reply.fault == UciDialogue::Fault::IllegalMove)
        return Fail(EngineProblem::IllegalMove);
    if (reply.becameReady) {
        m_ready = true;
        event.ready = true;
    }
    // Lines that finish no search, and answers to a cancelled search, end here without a move.
    if (!reply.searchFinished || !m_thinking)
        return event;
    m_thinking = false;
    // "bestmove (none)" in a position with moves is no move either.
    if (!reply.bestMove) {
        Event failed = Fail(EngineProblem::IllegalMove);
        // The lines the dialogue asked to send still go out together with the fault.
        failed.send = std::move(event.send);
        return failed;
    }
    if (const auto score = m_dialogue.Current().BestScore()) {
        // The analysis keeps White's view; the machine is the side to move of its search, and
        // turning the view by that side turns it back.
        m_evaluations.emplace_back(
            m_plies, WhiteView(*score, m_dialogue.Current().Root().sideToMove));
    }
    // The scores are oldest first, as ShouldResign expects.
    std::vector<Score> scores;
    for (const auto& evaluation : m_evaluations)
        scores.push_back(evaluation.second);
    // Resigning takes precedence: a resigning event carries no move.
    if (ShouldResign(scores))
        event.resigns = true;
    else
        event.move = reply.bestMove;
    return event;
}

MachinePlayer::Event MachinePlayer::Ended()
{
    if (m_fault)
        return {};
    return Fail(AnsweredUci() ? EngineProblem::Crashed : EngineProblem::EndedAtStart);
}

MachinePlayer::Event MachinePlayer::Silent()
{
    if (m_fault)
        return {};
    return Fail(AnsweredUci() ? EngineProblem::NoAnswer : EngineProblem::NotUci);
}

bool MachinePlayer::AnsweredUci() const
{
    // A program that never answered "uci" is no UCI engine; one that did stopped or hangs.
    const UciDialogue::Phase phase = m_dialogue.CurrentPhase();
    return phase != UciDialogue::Phase::NotStarted && phase != UciDialogue::Phase::WaitingUciOk;
}

std::vector<std::string> MachinePlayer::Cancel()
{
    m_thinking = false;
    return m_dialogue.Stop();
}

std::vector<std::string> MachinePlayer::Quit()
{
    m_thinking = false;
    return m_dialogue.Quit();
}

int MachinePlayer::AnswerTimeMs() const
{
    // Before readiness the start timeout applies. After it, the timeout is the level's move time
    // plus 10 s; level 1's 200 ms becomes 10200 ms.
    return m_ready ? LevelOf(m_level).moveTimeMs + AnswerSlackMs : StartTimeoutMs;
}

bool MachinePlayer::AcceptsDrawOffer() const
{
    // With no evaluation yet, the machine declines the draw.
    if (m_evaluations.empty())
        return AcceptsDraw(std::nullopt);
    return AcceptsDraw(m_evaluations.back().second);
}

} // namespace engine
