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
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // 2^bits cache entries of 24 bytes: 24 MiB by default, taken from the system as
    // untouched zero pages once a problem proves large (a small one starts with 2^15); 0 for
    // none.
    int cacheBits = 20;
    // How often progress is reported (the window shows it, a stop is noticed): often enough
    // to look alive, rarely enough that reporting costs the search little.
    std::chrono::milliseconds reportInterval { 20 };
    std::uint32_t positionsPerClockCheck = 2048;
    // Threads that share the top level's moves and the cache; 0: one per hardware thread.
    // Mates in 1 and 2 and problems whose shorter searches were small run on one.
    int threads = 0;
    // A problem whose shorter searches visited this many positions is a large one: it gets
    // the whole cache and, from mate in 3 on, every thread (0: every problem).
    std::uint64_t largeProblemPositions = 4096;

    friend bool operator==(const SolverSettings&, const SolverSettings&) = default;
};

// The thread count a setting asks for (0: the hardware's).
int ThreadCount(int setting);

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

    // The top level of the running search (set by MateSearch and NextKeySearch).
    int SearchDepth() const { return m_searchDepth; }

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

    // Single questions about a fast position, as the solution tree asks them: searched on the
    // calling thread with the shared cache. Each answer is false when the search was stopped
    // (see Stopped); BeginQuestions clears the stop and the clock first.
    void BeginQuestions();
    // Attacker to move: some move forces mate within k moves (1 <= k < MaxLevels).
    bool AttackerMatesWithin(const SearchBoard& b, int k);
    // Defender to move: every reply is mated within k attacker moves (k = 0: mated now).
    bool DefenderLosesWithin(const SearchBoard& b, int k);

    // The key at B[n]'s cursor (valid after a successful search).
    rules::PackedMove KeyAt(int n) const;

    // Positions visited since the last reset (by every thread).
    std::uint64_t PositionCounter() const { return m_positions.load(std::memory_order_relaxed); }
    void ResetPositionCounter() { m_positions.store(0, std::memory_order_relaxed); }

    // Installs the progress report (an empty function removes it).
    void SetProgressCallback(ProgressCallback callback);

    // Asks a running search to stop at its next clock check (for the progress callback).
    void RequestStop() { m_stopRequested.store(true, std::memory_order_relaxed); }

    // The last search ended because it was asked to stop; cleared when a search starts.
    bool Stopped() const { return m_stopRequested.load(std::memory_order_relaxed); }

    // Why the last search refused its position; empty when it did not.
    const std::string& PositionError() const { return m_positionError; }

    // Forgets every cached result (results never depend on the cache; only speed does).
    void ClearCache();

    // Threads a search uses.
    int Threads() const { return m_threads; }

    // The progress a report would show now.
    SearchProgress Snapshot() const;

private:
    struct Worker;
    friend struct Worker;
    struct OpenMove;
    // What the top level learnt of each of its moves: 0 not searched, 1 key, 2 no key.
    enum : std::uint8_t { RootUnknown = 0, RootKey = 1, RootNoKey = 2 };

    // The cache a problem starts with: 2^15 entries, 768 KiB.
    static constexpr int SmallCacheBits = 15;

    bool StartSearch(int n, bool fromNext);
    void AllocateCache(int bits);
    void ScaleToProblem(int n);
    void Grow();
    void GrowWhenLarge();
    bool SearchTopLevel(int n, bool fromNext);
    int SearchTopLevelParallel(int n, int first);
    bool AcceptKey(int n, int j);
    void CheckClock();
    bool Probe(const SearchBoard& b, CacheEntry& entry) const;
    bool Probe(std::uint64_t key, std::uint64_t lock, CacheEntry& entry) const;
    // Starts loading a position's cache slot, to be probed a little later.
    void Prefetch(std::uint64_t key) const;
    void Store(const SearchBoard& b, int k, bool proven, Move best);

    SolverSettings m_settings;
    int m_threads = 1;
    std::array<SearchLevel, MaxLevels + 1> m_levels {};
    std::array<LevelSnapshot, MaxLevels + 1> m_snapshot {};
    int m_searchDepth = 0;
    std::atomic<std::uint64_t> m_positions { 0 };
    std::atomic<bool> m_stopRequested { false };
    std::string m_positionError;
    SearchBoard m_root {};
    ProgressCallback m_progress;
    std::chrono::steady_clock::time_point m_searchStart {};
    std::chrono::steady_clock::time_point m_lastReport {};
    struct FreeCache {
        void operator()(CacheEntry* cache) const;
    };
    std::unique_ptr<CacheEntry, FreeCache> m_cache;
    std::uint64_t m_cacheMask = 0;
    int m_cacheBits = 0;
    bool m_parallel = false; // the running search shares its moves among the threads
    bool m_large = false; // the cache and the workers' tables have their full size
    std::uint8_t m_generation = 1;
    // The top level's results for the moves of B[n], kept while the same root is searched.
    std::vector<std::uint8_t> m_rootResults;
    std::uint64_t m_rootKey = 0;
    int m_rootDepth = 0;
    // Worker 0 searches on the calling thread and alone reports progress.
    std::vector<std::unique_ptr<Worker>> m_workers;
};

} // namespace solver
