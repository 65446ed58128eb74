/*
 * Runs one outside engine as a child process and passes its lines through a UCI dialogue. Start
 * resets the dialogue and opens a new channel, and the channel's line and close callbacks feed
 * OnLine and the problem callback. OnLine lets the dialogue take each line, writes back whatever
 * it asks for, and then hands the reply to the owner. A single-shot start timer runs from Start
 * until the dialogue reports it became ready, and if it fires first, the current phase decides
 * which problem is reported. End stops that timer before sending the quit lines.
 */
#include "board_ui/engine_link.h"

#include "engine/engine_runner.h"
#include "platform/quoted_text.h"

#include <cstdlib>

namespace board_ui {

// A given, non-empty callable wins; otherwise the environment's PATH is used, and an unset PATH
// gives an empty string.
std::string EngineSearchPath(const std::function<std::string()>& searchPath)
{
    if (searchPath)
        return searchPath();
    const char* path = std::getenv("PATH");
    return path ? path : "";
}

EngineLink::EngineLink(QObject& owner,
    std::function<void(const engine::UciDialogue::Reply&)> onReply,
    std::function<void(engine::EngineProblem)> onProblem)
    : m_onReply(std::move(onReply))
    , m_onProblem(std::move(onProblem))
{
    // Single-shot, so a start gets at most one timeout; OnLine and End stop it.
    m_startTimer.setSingleShot(true);
    // Silent before "uciok" it is no UCI engine; after it, a UCI engine that does not answer.
    QObject::connect(&m_startTimer, &QTimer::timeout, &owner, [this] {
        // In any other phase the timeout is ignored, so a late tick after the handshake reports
        // nothing.
        const engine::UciDialogue::Phase phase = m_dialogue.CurrentPhase();
        if (phase == engine::UciDialogue::Phase::WaitingUciOk)
            m_onProblem(engine::EngineProblem::NotUci);
        else if (phase == engine::UciDialogue::Phase::WaitingReady)
            m_onProblem(engine::EngineProblem::NoAnswer);
    });
}

std::optional<engine::EngineProblem> EngineLink::Start(const engine::EngineSettings& settings,
    const engine::EngineOptions& options, const std::string& searchPath)
{
    // The name and dialogue are set before the lookup, so a missing engine's problem text can
    // still name it.
    m_name = platform::QuotedInput(settings.path.empty() ? "stockfish" : settings.path);
    m_dialogue = engine::UciDialogue(options);
    const std::string program = engine::LocateEngine(settings.path, searchPath);
    if (program.empty())
        return engine::MissingEngine(settings.path);
    // The old channel moves to m_retiring instead of being destroyed here; a channel already in
    // m_retiring is destroyed by this assignment.
    if (m_channel)
        m_retiring = std::move(m_channel);
    m_channel = std::make_unique<platform::ChildChannel>();
    m_channel->onLine = [this](const std::string& line) { OnLine(line); };
    // A program that ends before it answered "uci" is no UCI engine; after "uciok" it was
    // one, and stopped.
    m_channel->onClosed = [this] {
        // The phase is read when the child ends, so the same callback reports a crash after
        // "uciok" and an early exit before it.
        const bool answered = m_dialogue.CurrentPhase() != engine::UciDialogue::Phase::WaitingUciOk;
        m_onProblem(
            answered ? engine::EngineProblem::Crashed : engine::EngineProblem::EndedAtStart);
    };
    std::string error;
    if (!m_channel->Start(program, error))
        return engine::EngineProblem::NotStarted;
    // The handshake goes out before the timer starts, and the timer measures the engine's answer
    // to it.
    Send(m_dialogue.Begin());
    m_startTimer.start(engine::StartTimeoutMs);
    return std::nullopt;
}

void EngineLink::Send(const std::vector<std::string>& lines)
{
    // Stops at the first failed write, and does nothing when no channel exists yet.
    for (const std::string& line : lines)
        if (m_channel && !m_channel->Send(line))
            break; // the end of its output follows and tells the rest
}

void EngineLink::End()
{
    m_startTimer.stop();
    if (m_channel) {
        // The quit lines go to the still-open channel before End is called with the grace period.
        Send(m_dialogue.Quit());
        m_channel->End(std::chrono::milliseconds(engine::QuitGraceMs));
    }
}

void EngineLink::OnLine(const std::string& line)
{
    // The dialogue's own answers are written before the owner sees the reply, and the timer is
    // already stopped when the callback learns the engine is ready.
    const engine::UciDialogue::Reply reply = m_dialogue.Take(line);
    Send(reply.send);
    if (reply.becameReady)
        m_startTimer.stop();
    m_onReply(reply);
}

} // namespace board_ui
