#pragma once

// The UCI dialogue with one engine, without the process: lines in, lines to send out.
//
// Start: "uci" ... "uciok", the user's choices set through the options the engine declares
// (threads, hash, lines; a strength level when one is asked for), "isready"
// ... "readyok". A search: "position fen ... moves ...", "go ...". A new position while a
// search runs sends "stop" and the new search at once; every "go" is answered by exactly one
// "bestmove", so the dialogue counts the answers it still owes and reads an info line only
// when the newest search alone is running (and the analysis checks every move besides).

#include "engine/analysis.h"
#include "engine/uci_line.h"
#include "engine/uci_option.h"
#include "rules/game_history.h"
#include "rules/packed_move.h"
#include "rules/position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the user chose for the engine.
struct EngineOptions {
    int threads = 1;
    int hashMb = 16;
    int lines = 1; // 1-3
};

// A position as a game reached it: the game's first position and clock, and the moves played
// since. Told the moves, an engine knows the repetitions and the fifty-move count.
struct PlayedLine {
    rules::PositionNode start;
    std::vector<rules::PackedMove> moves;
    long startHalfMoveClock = 0;
};

// The way a game reached its position at `index` (kept below the history's size): its first
// position, the moves stored since and the start's clock. When a stored move is not legal
// (a damaged game), the position alone.
PlayedLine GameLineTo(const rules::GameHistory& history, std::size_t index);

// The "position" command's words for the line: two lines with the same words are one search.
std::string PlayedLineKey(const PlayedLine& line);

// The most option declarations kept (engines declare a few dozen).
constexpr std::size_t MaxDeclaredOptions = 256;

// Malformed or unknown lines in a row that make an engine's output garbage.
constexpr int MaxGarbageLines = 64;

class UciDialogue {
public:
    enum class Phase { NotStarted, WaitingUciOk, WaitingReady, Ready, Quit, Failed };
    enum class Fault { None, Garbage, IllegalMove };

    // What one line of the engine brought.
    struct Reply {
        std::vector<std::string> send; // lines to send now
        bool becameReady = false;
        bool analysisChanged = false;
        bool searchFinished = false; // the current search's bestmove arrived
        std::optional<rules::PackedMove> bestMove; // its move, when legal and given
        Fault fault = Fault::None;
    };

    explicit UciDialogue(EngineOptions options = {});

    // Plays at a strength level (1-8, see strength.h) instead of analysing at full strength:
    // the level's options go with the start; call before Begin.
    void PlayAtLevel(int level);

    // The first line to send.
    std::vector<std::string> Begin();
    // Reads one line of the engine.
    Reply Take(std::string_view line);
    // Starts analysing the position reached from `start` by `moves` (legal moves, in order);
    // before the engine is ready the search waits and starts with the ready answer. A position
    // an engine must not see (MayAnalyse) only stops the running search.
    std::vector<std::string> Analyse(const rules::PositionNode& start,
        const std::vector<rules::PackedMove>& moves, SearchLimit limit, long halfMoveClock = 0);
    // The same with a whole "go" line of the caller's (a level's limits).
    std::vector<std::string> SearchWith(const rules::PositionNode& start,
        const std::vector<rules::PackedMove>& moves, const std::string& goLine,
        long halfMoveClock = 0);
    // Stops the running search; its info lines are not read any more.
    std::vector<std::string> Stop();
    // The lines that end the dialogue.
    std::vector<std::string> Quit();

    Phase CurrentPhase() const { return m_phase; }
    const std::string& EngineName() const { return m_name; }
    // The options the engine declared after "uci".
    const std::vector<DeclaredOption>& Declared() const { return m_declared; }
    bool Searching() const { return m_searching; }
    // The analysis of the current (or last) search.
    const Analysis& Current() const { return m_analysis; }

private:
    std::vector<std::string> Options() const;
    std::vector<std::string> StartPending();
    void TakeBestMove(const EngineLine& parsed, Reply& reply);

    EngineOptions m_options;
    Phase m_phase = Phase::NotStarted;
    std::string m_name;
    std::vector<DeclaredOption> m_declared;
    int m_level = 0; // 0: full strength, no level's options
    int m_owed = 0; // bestmove answers still owed
    bool m_searching = false; // the current search runs and was not stopped
    int m_garbage = 0;
    std::optional<std::vector<std::string>> m_pending; // a search waiting for readiness
    Analysis m_analysis;
};

} // namespace engine
