#pragma once

// The other genres of mate problems beside the direct mate:
// - help-mate (h#N): the side to move begins and both sides cooperate so that the other side
//   mates with its Nth move;
// - self-mate (s#N): the side to move (the attacker) forces the defender to mate it with the
//   defender's Nth move at the latest, while the defender avoids it;
// - reflex-mate (r#N): a self-mate in which either side must mate in one whenever it can.
// The searches walk the solver's fast positions on one thread with a cache of their own; a
// stalemate never counts.

#include "solver/mate_solver.h"
#include "solver/search_board.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

enum class Genre : std::uint8_t { Direct, Help, Self, Reflex };

// A problem's stipulation: its genre and its length in moves (1..MaxLevels).
struct Stipulation {
    Genre genre = Genre::Direct;
    int moves = 0;

    friend bool operator==(const Stipulation&, const Stipulation&) = default;
};

// "3" and "#3" (direct mate), "h#2", "s#3", "r#2" with N from 1 to MaxLevels; nullopt otherwise.
std::optional<Stipulation> ParseStipulation(std::string_view text);

// As problemists write it: "#3", "h#2", "s#3", "r#2".
std::string StipulationText(const Stipulation& stipulation);

// A whole help-mate: the moves of both sides in playing order, the last one mating.
using HelpLine = std::vector<Move>;

class GenreSolver {
public:
    // 2^cacheBits entries of 24 bytes, taken from the system as untouched zero pages at the
    // first search and kept.
    explicit GenreSolver(Genre genre, int cacheBits = 20);
    ~GenreSolver();
    GenreSolver(const GenreSolver&) = delete;
    GenreSolver& operator=(const GenreSolver&) = delete;

    Genre GenreSolved() const { return m_genre; }
    // Turns to another genre, forgetting what the cache knew (the cache itself stays).
    void SetGenre(Genre genre)
    {
        m_genre = genre;
        ClearCache();
    }

    // Self- and reflex-mates. Attacker to move: some move forces the defender to mate within k
    // of the defender's moves (1 <= k <= MaxLevels).
    bool AttackerWithin(const SearchBoard& b, int k);
    // Defender to move: whatever it plays, it mates within k of its own moves, this one
    // counted (k = 1: every move it may play mates).
    bool DefenderWithin(const SearchBoard& b, int k);
    // The moves the defender to move may choose from: in a reflex-mate only its mates when it
    // has one; every legal move otherwise.
    std::vector<Move> DefenderChoices(const SearchBoard& b) const;
    // The defender's move mates the attacker.
    static bool Mates(const SearchBoard& b, Move m);
    // The side to move has a move that mates.
    static bool CanMateAtOnce(const SearchBoard& b);

    // Help-mates: calls `found` with every line of exactly `plies` moves from `b` (the side to
    // move first) whose last move mates, in the generator's order; false when stopped.
    bool HelpLines(
        const SearchBoard& b, int plies, const std::function<void(const HelpLine&)>& found);

    // Positions visited since the last reset.
    std::uint64_t PositionCounter() const { return m_positions; }
    void ResetPositionCounter() { m_positions = 0; }

    // Reports as the mate solver does (positions and elapsed time only); false stops.
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    void RequestStop() { m_stopped.store(true, std::memory_order_relaxed); }
    // Stopped, or the solver this one helps was.
    bool Stopped() const
    {
        return m_stopped.load(std::memory_order_relaxed)
            || (m_leader && m_leader->m_stopped.load(std::memory_order_relaxed));
    }
    // Makes this solver a helper of `leader` on other threads: it stops when the leader does.
    void Follow(const GenreSolver& leader) { m_leader = &leader; }
    void AddPositions(std::uint64_t count) { m_positions += count; }
    int CacheBits() const { return m_cacheBits; }
    // Clears the stop and restarts the clock before a new question.
    void Begin();

    // Forgets every cached result.
    void ClearCache();

private:
    struct Entry;
    bool Probe(const SearchBoard& b, Entry*& slot);
    Entry* Slot(const SearchBoard& b);
    void Store(const SearchBoard& b, int k, bool proven);
    void Visit();
    void Allocate(int bits);
    void Grow(int bits);
    bool Help(const SearchBoard& b, int plies, HelpLine& line,
        const std::function<void(const HelpLine&)>& found);

    Genre m_genre;
    int m_cacheBits;
    struct FreeCache {
        void operator()(Entry* cache) const;
    };
    std::unique_ptr<Entry, FreeCache> m_cache;
    std::uint64_t m_cacheMask = 0;
    std::uint8_t m_generation = 1;
    std::uint64_t m_positions = 0;
    std::uint32_t m_sinceClock = 0;
    std::atomic<bool> m_stopped { false };
    const GenreSolver* m_leader = nullptr;
    ProgressCallback m_progress;
    std::chrono::steady_clock::time_point m_start {};
    std::chrono::steady_clock::time_point m_lastReport {};
};

} // namespace solver
