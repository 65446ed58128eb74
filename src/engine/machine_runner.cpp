/*
 * Runs a MachinePlayer against a real child process and blocks on it. Send writes the player's
 * lines, and Wait reads output until a wanted event, the end of output or the answer deadline.
 * Start waits for readiness, and Answer waits for a move or a resignation. The destructor quits
 * the engine.
 */
#include "engine/machine_runner.h"

#include <chrono>

namespace engine {

using Clock = std::chrono::steady_clock;

MachineRunner::MachineRunner(int level, EngineOptions options)
    : m_player(level, options)
{
}

MachineRunner::~MachineRunner() { Quit(); }

void MachineRunner::Send(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        m_process.WriteLine(line);
}

template <typename Done> MachinePlayer::Event MachineRunner::Wait(Done done)
{
    // The deadline is fixed once per wait, so lines that arrive do not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_player.AnswerTimeMs());
    std::vector<std::string> lines;
    for (;;) {
        lines.clear();
        const bool open = m_process.ReadAvailable(lines, 1 << 16);
        for (const std::string& line : lines) {
            MachinePlayer::Event event = m_player.Take(line);
            // Each event's lines go out at once, before the next line is taken, which keeps the
            // dialogue's replies in order.
            Send(event.send);
            if (event.fault || done(event))
                return event;
        }
        // Closed output is checked only after the lines already read are taken, so a move given
        // just before the engine exits still counts.
        if (!open)
            return m_player.Ended();
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return m_player.Silent();
        // Blocks only until output is readable or the time left runs out.
        m_process.WaitReadable(left);
    }
}

std::optional<EngineProblem> MachineRunner::Start(const std::string& path)
{
    std::string error;
    if (!m_process.Start(path, {}, error))
        return EngineProblem::NotStarted;
    Send(m_player.Begin());
    // The result has no value when the engine became ready.
    return Wait([](const MachinePlayer::Event& event) { return event.ready; }).fault;
}

MachinePlayer::Event MachineRunner::Answer(const PlayedLine& game)
{
    Send(m_player.Think(game));
    // When the position has no move, Think sends nothing and does not think, so waiting would only
    // time out.
    if (!m_player.Thinking())
        return {};
    return Wait([](const MachinePlayer::Event& event) { return event.move || event.resigns; });
}

bool MachineRunner::Quit()
{
    if (!m_process.Started())
        return true;
    Send(m_player.Quit());
    // The engine gets QuitGraceMs to end by itself.
    return m_process.Finish(std::chrono::milliseconds(QuitGraceMs));
}

} // namespace engine
