#include "solver/solve_genre.h"

#include "rules/legal_moves.h"
#include "solver/search_board.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace solver {

namespace {

// The fast position of a problem's start, or the outcome's error.
template <typename Outcome>
std::optional<SearchBoard> StartBoard(const rules::PositionNode& start, int n, Outcome& outcome)
{
    if (n < 1 || n > MaxLevels) {
        outcome.status = MateStatus::BadPosition;
        outcome.error = "mate length outside 1-9";
        return std::nullopt;
    }
    std::string why;
    std::optional<SearchBoard> root = BoardFromNode(start, &why);
    if (!root) {
        outcome.status = MateStatus::BadPosition;
        outcome.error = why;
    }
    return root;
}

// A problem whose shorter lengths visited this many positions shares its first moves among
// the threads: a smaller one is over before threads would pay.
constexpr std::uint64_t LargeProblemPositions = 4096;

using Lines = std::vector<std::vector<rules::PackedMove>>;

// Every help-mate line of `plies` moves from `root` into `out`, in the first moves' order. The
// first moves are shared among `threads` solvers, each with a cache of its own: a help-mate
// lists every line, so no thread's work is wasted. False when stopped.
bool CollectHelpLines(
    GenreSolver& solver, const SearchBoard& root, int plies, int threads, Lines& out)
{
    Move moves[MaxMoves];
    const int count = GenerateLegalMoves(root, ComputeCheckInfo(root), moves);
    if (threads < 2 || count < 2 || plies < 3) {
        return solver.HelpLines(root, plies, [&out](const HelpLine& line) {
            std::vector<rules::PackedMove> packed;
            for (const Move m : line)
                packed.push_back(PackedOf(m));
            out.push_back(std::move(packed));
        });
    }
    std::vector<Lines> found(static_cast<std::size_t>(count));
    std::atomic<int> next { 0 };
    auto work = [&](GenreSolver& worker) {
        for (int i = next.fetch_add(1); i < count && !worker.Stopped(); i = next.fetch_add(1)) {
            SearchBoard after;
            MakeMove(root, after, moves[i]);
            Lines& lines = found[static_cast<std::size_t>(i)];
            worker.HelpLines(after, plies - 1, [&](const HelpLine& line) {
                std::vector<rules::PackedMove> packed { PackedOf(moves[i]) };
                for (const Move m : line)
                    packed.push_back(PackedOf(m));
                lines.push_back(std::move(packed));
            });
        }
    };
    std::vector<std::unique_ptr<GenreSolver>> helpers;
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, count); ++t) {
        helpers.push_back(std::make_unique<GenreSolver>(Genre::Help, solver.CacheBits()));
        GenreSolver& helper = *helpers.back();
        helper.Follow(solver);
        helper.Begin();
        pool.emplace_back([&work, &helper] { work(helper); });
    }
    work(solver);
    for (std::thread& thread : pool)
        thread.join();
    for (const auto& helper : helpers)
        solver.AddPositions(helper->PositionCounter());
    for (Lines& lines : found) {
        for (auto& line : lines)
            out.push_back(std::move(line));
    }
    return !solver.Stopped();
}

} // namespace

MateOutcome SolveGenreKeys(GenreSolver& solver, const rules::PositionNode& start,
    const Stipulation& stipulation, bool allKeys, int threads)
{
    MateOutcome outcome;
    const std::optional<SearchBoard> root = StartBoard(start, stipulation.moves, outcome);
    if (!root)
        return outcome;
    solver.Begin();
    rules::MoveList list {};
    const int count = std::max(rules::LegalMoves(start, list), 0);
    // A reflex-mate's attacker that can mate at once must, and is then never mated.
    if (stipulation.genre == Genre::Reflex && solver.CanMateAtOnce(*root))
        return outcome;
    // Helpers on other threads, each with a cache of its own, once a problem proves large.
    std::vector<std::unique_ptr<GenreSolver>> helpers;
    const std::uint64_t startPositions = solver.PositionCounter();
    for (int d = 1; d <= stipulation.moves; ++d) {
        if (helpers.empty() && threads > 1 && count > 1
            && solver.PositionCounter() - startPositions >= LargeProblemPositions) {
            for (int t = 1; t < std::min(threads, count); ++t) {
                helpers.push_back(
                    std::make_unique<GenreSolver>(stipulation.genre, solver.CacheBits()));
                helpers.back()->Follow(solver);
                helpers.back()->Begin();
            }
        }
        std::vector<std::uint8_t> keys(static_cast<std::size_t>(count), 0);
        std::atomic<int> next { 0 };
        std::atomic<int> firstKey { count };
        auto work = [&](GenreSolver& worker) {
            for (int i = next.fetch_add(1); i < count && !worker.Stopped(); i = next.fetch_add(1)) {
                // Only the first key is asked for: moves after a key found need no search.
                if (!allKeys && i > firstKey.load())
                    break;
                SearchBoard after;
                MakeMove(*root, after, MoveOf(list.moves[i]));
                if (!worker.DefenderWithin(after, d) || worker.Stopped())
                    continue;
                keys[static_cast<std::size_t>(i)] = 1;
                for (int known = firstKey.load(); i < known;)
                    firstKey.compare_exchange_weak(known, i);
            }
        };
        std::vector<std::thread> pool;
        for (const auto& helper : helpers)
            pool.emplace_back([&work, &helper] { work(*helper); });
        work(solver);
        for (std::thread& thread : pool)
            thread.join();
        for (int i = 0; i < count; ++i) {
            if (keys[static_cast<std::size_t>(i)] != 0 && (allKeys || outcome.keys.empty()))
                outcome.keys.push_back(list.moves[i]);
        }
        if (!outcome.keys.empty())
            outcome.length = d;
        if (solver.Stopped()) {
            outcome.status = MateStatus::Stopped;
            break;
        }
        if (!outcome.keys.empty()) {
            outcome.status = MateStatus::Solved;
            break;
        }
    }
    for (const auto& helper : helpers)
        solver.AddPositions(helper->PositionCounter());
    return outcome;
}

HelpOutcome SolveHelpMate(
    GenreSolver& solver, const rules::PositionNode& start, int n, bool setPlay, int threads)
{
    HelpOutcome outcome;
    const std::optional<SearchBoard> root = StartBoard(start, n, outcome);
    if (!root)
        return outcome;
    solver.Begin();
    bool finished = CollectHelpLines(solver, *root, 2 * n, threads, outcome.solutions);
    if (finished && setPlay && !InCheck(*root)) {
        SearchBoard passed;
        MakeNullMove(*root, passed);
        finished = CollectHelpLines(solver, passed, 2 * n - 1, threads, outcome.setPlay);
    }
    if (!finished)
        outcome.status = MateStatus::Stopped;
    else if (!outcome.solutions.empty())
        outcome.status = MateStatus::Solved;
    if (!outcome.solutions.empty())
        outcome.length = n;
    return outcome;
}

} // namespace solver
