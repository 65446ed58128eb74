#pragma once

// The mate search: can the side to move (the attacker) force mate in at most n of its own
// moves against every defence? A key is an attacker move after which every defence is mated
// within the moves that remain; a stalemate never counts, an earlier mate does. Keys are found
// in rules::LegalMoves order.
//
// The caller works with numbered levels 1..9 as the problem driver sees them: level k holds
// the attacker position C[k] (k attacking moves to go), the position D[k] after the attacker
// move under examination, the attacker moves B[k] and the defender replies A[k]. A search
// fills the top level's lists and leaves B[n]'s cursor on the key; below the top level the
// search walks its own fast positions and only keeps each level's count and cursor up to date
// for the progress report.

#include "rules/legal_moves.h"
#include "rules/position.h"
#include "solver/search_board.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace solver {

// Deepest problem the driver sets up: mate in 9.
constexpr int MaxLevels = 9;

// One level of the search (see the header comment).
struct SearchLevel {
    rules::PositionNode attacker {}; // C[k]
    rules::PositionNode defender {}; // D[k]
    rules::MoveList attackerMoves {}; // B[k]
    rules::MoveList defenderReplies {}; // A[k]
};

// Count and cursor of one level's two lists at the moment of a report.
struct LevelSnapshot {
    int attackerCount = 0;
    int attackerCursor = 0;
    int defenderCount = 0;
    int defenderCursor = 0;
};

// What a running search reports.
struct SearchProgress {
    std::uint64_t positions = 0;
    int searchDepth = 0;
    std::array<LevelSnapshot, MaxLevels + 1> levels {}; // index = level, [0] unused
    std::chrono::steady_clock::duration elapsed {};
};

// Called at most once per report interval while a search runs; returning false stops it.
using ProgressCallback = std::function<bool(const SearchProgress&)>;

// Fixed sizes of the solver's buffers (memory stays bounded whatever the problem).
struct SolverSettings {
    int cacheBits = 20; // 2^bits cache entries of 24 bytes: 24 MiB by default; 0 for none
    std::chrono::milliseconds reportInterval { 5 };
    std::uint32_t positionsPerClockCheck = 2048;
};

struct CacheEntry;

class MateSolver {
public:
    explicit MateSolver(const SolverSettings& settings = {});
    ~MateSolver();
    MateSolver(const MateSolver&) = delete;
    MateSolver& operator=(const MateSolver&) = delete;

    // Level k, 1 <= k <= MaxLevels.
    SearchLevel& Level(int k) { return m_levels[static_cast<std::size_t>(k)]; }
    const SearchLevel& Level(int k) const { return m_levels[static_cast<std::size_t>(k)]; }

    // The top level of the running search.
    int SearchDepth() const { return m_searchDepth; }
    void SetSearchDepth(int depth) { m_searchDepth = depth; }

    // Finds the first key of C[n] for a mate in at most n (1 <= n <= MaxLevels); the key is
    // then B[n]'s move at B[n]'s cursor and D[n] the position after it. False also when the
    // search was stopped or C[n] cannot be searched (see Stopped, PositionError).
    bool MateSearch(int n);

    // After a successful MateSearch(n) or NextKeySearch(n): finds the next key after B[n]'s
    // cursor.
    bool NextKeySearch(int n);

    // Level 1 of both: the first (next) attacker move of C[1] that mates at once.
    bool FindMateInOne();
    bool NextMateInOne();

    // The key at B[n]'s cursor (valid after a successful search).
    rules::PackedMove KeyAt(int n) const;

    // Positions visited since the last reset.
    std::uint64_t PositionCounter() const { return m_positions; }
    void ResetPositionCounter() { m_positions = 0; }

    // Installs the progress report (an empty function removes it).
    void SetProgressCallback(ProgressCallback callback);

    // Asks a running search to stop at its next clock check (for the progress callback).
    void RequestStop() { m_stopRequested = true; }

    // The last search ended because it was asked to stop; cleared when a search starts.
    bool Stopped() const { return m_stopRequested; }

    // Why the last search refused its position; empty when it did not.
    const std::string& PositionError() const { return m_positionError; }

    // Forgets every cached result (results never depend on the cache; only speed does).
    void ClearCache();

    // The progress a report would show now.
    SearchProgress Snapshot() const;

private:
    bool StartSearch(int n);
    bool SearchTopLevel(int n, bool fromNext);
    bool AttackerWins(const SearchBoard& b, int k, int ply);
    bool DefenderLoses(const SearchBoard& b, int k, int ply);
    bool MateInOne(const SearchBoard& b, int ply);
    void Visit();
    void CheckClock();
    CacheEntry* Probe(const SearchBoard& b);
    void Store(const SearchBoard& b, int k, bool proven, Move best);

    SolverSettings m_settings;
    std::array<SearchLevel, MaxLevels + 1> m_levels {};
    std::array<LevelSnapshot, MaxLevels + 1> m_snapshot {};
    int m_searchDepth = 0;
    std::uint64_t m_positions = 0;
    std::uint64_t m_nextClockCheck = 0;
    bool m_stopRequested = false;
    std::string m_positionError;
    SearchBoard m_root {};
    ProgressCallback m_progress;
    std::chrono::steady_clock::time_point m_searchStart {};
    std::chrono::steady_clock::time_point m_lastReport {};
    std::unique_ptr<CacheEntry[]> m_cache;
    std::uint64_t m_cacheMask = 0;
    std::uint8_t m_generation = 1;
    // Per-ply scratch, allocated once: move lists and the last refutation found at each ply.
    struct Ply;
    std::unique_ptr<Ply[]> m_plies;
};

} // namespace solver
