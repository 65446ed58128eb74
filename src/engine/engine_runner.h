#pragma once

// One engine run to completion, search after search, waiting for each answer: what the
// command line and the tests need. The window speaks to its engine without waiting (see the
// engine panel), with the same dialogue.

#include "engine/engine_problem.h"
#include "engine/uci_dialogue.h"
#include "platform/child_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The outcome of one finished search.
struct SearchResult {
    std::optional<EngineProblem> problem;
    std::optional<Score> white; // the first line's last score, from White's side
    std::optional<rules::PackedMove> bestMove;
    int depth = 0;
    std::uint64_t nodes = 0;
    std::uint64_t nps = 0;
};

// The engine the user means: `chosen` when given (a path, or a name searched on PATH),
// otherwise "stockfish" on PATH and in /usr/games, where Debian puts it. Empty when none.
std::string LocateEngine(const std::string& chosen, const std::string& searchPath);
// Why LocateEngine found nothing: the user's own choice is named as missing (or as not
// runnable when the path leads to something); only a missing default engine suggests the
// package.
EngineProblem MissingEngine(const std::string& chosen);

class EngineRunner {
public:
    explicit EngineRunner(EngineOptions options = {});
    // Ends the engine: "quit", a short wait, then kill.
    ~EngineRunner();

    // Starts the engine and waits for it to be ready.
    std::optional<EngineProblem> Start(const std::string& path,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(StartTimeoutMs));
    // Searches the position reached from `start` by `moves` to `limit` and waits for the
    // best move; `slack` is how long past the limit's own time the engine may take. A position
    // an engine must not see (MayAnalyse) gives a result without score or move at once.
    SearchResult Search(const rules::PositionNode& start,
        const std::vector<rules::PackedMove>& moves, SearchLimit limit,
        std::chrono::milliseconds slack = std::chrono::seconds(30));
    // Sends "quit" and ends the process (killed after `grace`); true when it ended by itself.
    bool Quit(std::chrono::milliseconds grace = std::chrono::milliseconds(QuitGraceMs));

    const UciDialogue& Dialogue() const { return m_dialogue; }

private:
    // Reads lines until `done` says so or the deadline passes; a problem when the engine
    // failed on the way.
    template <typename Done>
    std::optional<EngineProblem> ReadUntil(
        std::chrono::steady_clock::time_point deadline, Done done);
    void Send(const std::vector<std::string>& lines);

    UciDialogue m_dialogue;
    platform::ChildProcess m_process;
    bool m_lost = false;
};

} // namespace engine
