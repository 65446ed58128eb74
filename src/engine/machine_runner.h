#pragma once

// The machine's engine as a child process, waited for: the start, and a move asked and
// answered. The command line's partner starts its engine here and then watches the process
// itself beside its connection; benchmarks and tests ask move after move.

#include "engine/machine_player.h"
#include "platform/child_process.h"

#include <optional>
#include <string>

namespace engine {

class MachineRunner {
public:
    MachineRunner(int level, EngineOptions options = {});
    // Ends the engine: "quit", a short wait, then kill.
    ~MachineRunner();

    // Starts the engine at `path` and waits until it is ready.
    std::optional<EngineProblem> Start(const std::string& path);
    // Asks for the move in the position the game reached and waits for the answer (a move, a
    // resignation or a fault); an empty event when the position has no move to make.
    MachinePlayer::Event Answer(const PlayedLine& game);
    // Sends the lines to the engine.
    void Send(const std::vector<std::string>& lines);
    // Ends the engine; true when it ended by itself.
    bool Quit();

    MachinePlayer& Player() { return m_player; }
    platform::ChildProcess& Process() { return m_process; }

private:
    // Reads lines until an event that `done` takes, a fault, or the player's answer time.
    template <typename Done> MachinePlayer::Event Wait(Done done);

    MachinePlayer m_player;
    platform::ChildProcess m_process;
};

} // namespace engine
