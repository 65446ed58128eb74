/*
 * Finds an engine executable and drives it through a blocking UCI exchange. EngineRunner pairs a
 * child process with a UciDialogue: Send writes the dialogue's outgoing lines, and ReadUntil feeds
 * every line the engine writes into the dialogue until a caller's condition, a fault, the end of
 * the process or a deadline. Start must succeed before Search; Quit, also run by the destructor,
 * ends the process.
 */
#include "engine/engine_runner.h"

#include <filesystem>
#include <system_error>

namespace engine {

using Clock = std::chrono::steady_clock;

std::string LocateEngine(const std::string& chosen, const std::string& searchPath)
{
    if (!chosen.empty())
        return platform::FindExecutable(chosen, searchPath);
    return platform::FindExecutable("stockfish", searchPath, { "/usr/games" });
}

EngineProblem MissingEngine(const std::string& chosen)
{
    if (chosen.empty())
        return EngineProblem::NotFound;
    // A path to something that is there but no program (a text file, a folder) is found, and
    // cannot be run.
    std::error_code error;
    // A bare name without '/' is never checked on disk here, so a missing name always reports
    // ChosenNotFound.
    if (chosen.find('/') != std::string::npos && std::filesystem::exists(chosen, error))
        return EngineProblem::NotStarted;
    return EngineProblem::ChosenNotFound;
}

EngineRunner::EngineRunner(EngineOptions options)
    : m_dialogue(options)
{
}

EngineRunner::~EngineRunner() { Quit(); }

void EngineRunner::Send(const std::vector<std::string>& lines)
{
    // Every line is tried even after a failed write; the failure is remembered in m_lost, which
    // ReadUntil reports as Crashed.
    for (const std::string& line : lines)
        if (!m_process.WriteLine(line))
            m_lost = true;
}

template <typename Done>
std::optional<EngineProblem> EngineRunner::ReadUntil(Clock::time_point deadline, Done done)
{
    std::vector<std::string> lines;
    for (;;) {
        lines.clear();
        const bool open = m_process.ReadAvailable(lines);
        // Each reply's outgoing lines are sent before its fault or done check, so the dialogue's
        // answers reach the engine even when reading stops here.
        for (const std::string& line : lines) {
            const UciDialogue::Reply reply = m_dialogue.Take(line);
            Send(reply.send);
            if (reply.fault == UciDialogue::Fault::Garbage)
                return EngineProblem::Garbage;
            if (reply.fault == UciDialogue::Fault::IllegalMove)
                return EngineProblem::IllegalMove;
            if (done(reply))
                return std::nullopt;
        }
        // Lines already read are handled before a closed pipe or a lost write counts as Crashed,
        // so an answer in the engine's last output still ends the wait.
        if (!open || m_lost)
            return EngineProblem::Crashed;
        // The wait is the time left to the deadline, so repeated wakeups never stretch the total;
        // zero or less ends with NoAnswer.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return EngineProblem::NoAnswer;
        m_process.WaitReadable(left);
    }
}

std::optional<EngineProblem> EngineRunner::Start(
    const std::string& path, std::chrono::milliseconds timeout)
{
    std::string error;
    if (!m_process.Start(path, {}, error))
        return EngineProblem::NotStarted;
    Send(m_dialogue.Begin());
    const auto problem = ReadUntil(
        Clock::now() + timeout, [](const UciDialogue::Reply& reply) { return reply.becameReady; });
    // A program that stays silent, babbles or ends instead of answering "uci" is no UCI
    // engine; after "uciok" it is one, which stopped or does not answer.
    const bool answered = m_dialogue.CurrentPhase() != UciDialogue::Phase::WaitingUciOk;
    // Garbage, or silence before "uciok", means the program is not UCI; ending before "uciok" is
    // EndedAtStart; after "uciok" any problem passes through unchanged.
    if (problem == EngineProblem::Garbage || (problem == EngineProblem::NoAnswer && !answered))
        return EngineProblem::NotUci;
    if (problem == EngineProblem::Crashed && !answered)
        return EngineProblem::EndedAtStart;
    return problem;
}

SearchResult EngineRunner::Search(const rules::PositionNode& start,
    const std::vector<rules::PackedMove>& moves, SearchLimit limit, std::chrono::milliseconds slack)
{
    SearchResult result;
    Send(m_dialogue.Analyse(start, moves, limit));
    // A position no engine may see (a finished game) is not searched: nothing to wait for.
    if (m_dialogue.CurrentPhase() == UciDialogue::Phase::Ready && !m_dialogue.Searching())
        return result;
    // A move-time search may take its own time plus slack; other limits get only the slack.
    auto allowed = slack;
    if (limit.kind == SearchLimit::Kind::MoveTime)
        allowed += std::chrono::milliseconds(limit.value);
    std::optional<rules::PackedMove> best;
    // best is overwritten on each reply and the wait stops on the finishing one, so on success it
    // holds that reply's best move.
    result.problem = ReadUntil(Clock::now() + allowed, [&best](const UciDialogue::Reply& reply) {
        best = reply.bestMove;
        return reply.searchFinished;
    });
    const Analysis& analysis = m_dialogue.Current();
    result.white = analysis.BestScore();
    result.bestMove = best;
    result.depth = analysis.Depth();
    result.nodes = analysis.Nodes();
    result.nps = analysis.NodesPerSecond();
    return result;
}

bool EngineRunner::Quit(std::chrono::milliseconds grace)
{
    // Nothing was started, so there is nothing to end and it counts as ended by itself.
    if (!m_process.Started())
        return true;
    Send(m_dialogue.Quit());
    return m_process.Finish(grace);
}

} // namespace engine
