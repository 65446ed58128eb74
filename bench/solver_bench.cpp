// Time to list every key of the mate problem sets in bench/data (one "FEN;N" per line):
// the total per set, the median per problem and the positions visited per second, with one
// thread ("_one_thread") and with every hardware thread ("_all_threads", the default of
// lanx-tool and the window; the "threads" counter says how many that was).

#include "problem_sets.h"
#include "rules/fen.h"
#include "solver/genre_solver.h"
#include "solver/mate_solver.h"
#include "solver/solution_tree.h"
#include "solver/solve_genre.h"
#include "solver/solve_mate.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

struct Problem {
    rules::PositionNode start;
    int n;
};

// The problems of one set file.
std::vector<Problem> LoadSet(const std::string& name)
{
    std::vector<Problem> problems;
    for (const bench::ProblemLine& line : bench::ReadProblemSet(name)) {
        const rules::FenResult parsed = rules::NodeFromFen(line.fen);
        if (!parsed.node)
            throw std::runtime_error(parsed.error + ": " + line.fen);
        problems.push_back({ *parsed.node, line.n });
    }
    return problems;
}

// Solves a whole set once per iteration, every key of every problem.
void SolveSet(benchmark::State& state, const std::string& name, int threads)
{
    const std::vector<Problem> problems = LoadSet(name);
    solver::SolverSettings settings;
    settings.threads = threads; // 0: every hardware thread
    solver::MateSolver solver(settings);
    std::uint64_t positions = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        for (const Problem& problem : problems) {
            solver.ClearCache();
            solver.ResetPositionCounter();
            const auto start = std::chrono::steady_clock::now();
            const solver::MateOutcome outcome
                = solver::SolveMate(solver, problem.start, problem.n, true);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (outcome.length != problem.n)
                state.SkipWithError("a problem's shortest mate differs from its set");
            positions += solver.PositionCounter();
            benchmark::DoNotOptimize(outcome.keys.data());
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["problems"] = static_cast<double>(problems.size());
    state.counters["threads"] = solver.Threads();
    state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    state.counters["positions/s"]
        = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

// Times each problem's whole solution tree (with the tries when asked) beside its keys-only
// solve, each on a solver of its own as a batch reuses one: "tree_s" and "keys_s" are the set's
// totals, "ratio" their quotient and "worst_ratio" the largest of one problem.
void TreeSet(benchmark::State& state, const std::string& name, bool tries)
{
    const std::vector<Problem> problems = LoadSet(name);
    solver::TreeOptions options;
    options.tries = tries;
    double keysTotal = 0;
    double treeTotal = 0;
    double worst = 0;
    solver::MateSolver keysSolver;
    solver::MateSolver treeSolver;
    for (auto _ : state) {
        for (const Problem& problem : problems) {
            auto seconds = [](auto&& work) {
                const auto start = std::chrono::steady_clock::now();
                work();
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            keysSolver.ClearCache();
            keysSolver.ResetPositionCounter();
            treeSolver.ClearCache();
            treeSolver.ResetPositionCounter();
            const double keys = seconds([&] {
                const solver::MateOutcome outcome
                    = solver::SolveMate(keysSolver, problem.start, problem.n, true);
                benchmark::DoNotOptimize(outcome.keys.data());
            });
            const double tree = seconds([&] {
                const solver::SolutionTree built
                    = solver::BuildSolutionTree(treeSolver, problem.start, problem.n, options);
                if (built.length != problem.n || built.stopped)
                    state.SkipWithError("a tree's shortest mate differs from its set");
                benchmark::DoNotOptimize(built.keys.data());
            });
            keysTotal += keys;
            treeTotal += tree;
            worst = std::max(worst, tree / std::max(keys, 1e-6));
        }
    }
    state.counters["problems"] = static_cast<double>(problems.size());
    const auto rounds
        = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["keys_s"] = keysTotal / rounds;
    state.counters["tree_s"] = treeTotal / rounds;
    state.counters["ratio"] = treeTotal / std::max(keysTotal, 1e-9);
    state.counters["worst_ratio"] = worst;
}

// A set of the other genres: "FEN;h#2", "FEN;s#3", "FEN;r#2" a line, each solved whole (every
// help-mate solution, every key) on one thread with one solver, as a lanx-tool batch solves them.
void GenreSet(benchmark::State& state, const std::string& name)
{
    struct GenreProblem {
        rules::PositionNode start;
        solver::Stipulation stipulation;
    };
    std::vector<GenreProblem> problems;
    std::ifstream in(std::string(LANX_BENCH_DATA) + "/" + name);
    for (std::string line; std::getline(in, line);) {
        const std::size_t split = line.rfind(';');
        if (split == std::string::npos)
            continue;
        const rules::FenResult parsed = rules::NodeFromFen(line.substr(0, split));
        const auto stipulation = solver::ParseStipulation(line.substr(split + 1));
        if (!parsed.node || !stipulation)
            throw std::runtime_error("not a problem: " + line);
        problems.push_back({ *parsed.node, *stipulation });
    }
    if (problems.empty())
        throw std::runtime_error("cannot read " + name);
    std::uint64_t positions = 0;
    std::vector<double> seconds;
    solver::GenreSolver solver(solver::Genre::Help);
    for (auto _ : state) {
        seconds.clear();
        for (const GenreProblem& problem : problems) {
            solver.SetGenre(problem.stipulation.genre);
            solver.ResetPositionCounter();
            const auto start = std::chrono::steady_clock::now();
            int length = 0;
            if (problem.stipulation.genre == solver::Genre::Help) {
                const solver::HelpOutcome outcome = solver::SolveHelpMate(
                    solver, problem.start, problem.stipulation.moves, false);
                length = outcome.length;
                benchmark::DoNotOptimize(outcome.solutions.data());
            } else {
                const solver::MateOutcome outcome
                    = solver::SolveGenreKeys(solver, problem.start, problem.stipulation, true);
                length = outcome.length;
                benchmark::DoNotOptimize(outcome.keys.data());
            }
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (length != problem.stipulation.moves)
                state.SkipWithError("a problem's solution length differs from its set");
            positions += solver.PositionCounter();
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["problems"] = static_cast<double>(problems.size());
    state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    state.counters["positions/s"]
        = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

} // namespace

// The other genres' sets, each on one thread.
BENCHMARK_CAPTURE(GenreSet, help2, std::string("help2.txt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenreSet, help3, std::string("help3.txt"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(GenreSet, help3_few, std::string("help3_few.txt"))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(GenreSet, self, std::string("self.txt"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenreSet, reflex, std::string("reflex.txt"))->Unit(benchmark::kMillisecond);

// Each set's trees beside its keys: without and with the tries.
BENCHMARK_CAPTURE(TreeSet, mate2_tree, std::string("mate2.txt"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TreeSet, mate2_tree_tries, std::string("mate2.txt"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TreeSet, mate3_tree, std::string("mate3.txt"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TreeSet, mate3_tree_tries, std::string("mate3.txt"), true)
    ->Unit(benchmark::kMillisecond);

// Each set with one thread and with all; the deeper sets run once, and take a while.
#define LANX_SOLVE_SET(set)                                                                        \
    BENCHMARK_CAPTURE(SolveSet, set##_one_thread, std::string(#set ".txt"), 1);                    \
    BENCHMARK_CAPTURE(SolveSet, set##_all_threads, std::string(#set ".txt"), 0)
#define LANX_SOLVE_DEEP_SET(set)                                                                   \
    BENCHMARK_CAPTURE(SolveSet, set##_one_thread, std::string(#set ".txt"), 1)                     \
        ->Unit(benchmark::kSecond)                                                                 \
        ->Iterations(1);                                                                           \
    BENCHMARK_CAPTURE(SolveSet, set##_all_threads, std::string(#set ".txt"), 0)                    \
        ->Unit(benchmark::kSecond)                                                                 \
        ->Iterations(1)

LANX_SOLVE_SET(mate2)->Unit(benchmark::kMillisecond);
LANX_SOLVE_SET(mate3)->Unit(benchmark::kMillisecond);
LANX_SOLVE_DEEP_SET(mate4);
LANX_SOLVE_DEEP_SET(mate5);
LANX_SOLVE_DEEP_SET(mate6);
LANX_SOLVE_DEEP_SET(mate7);
LANX_SOLVE_DEEP_SET(mate8);
// Crowded mates in 7, the slowest problems known: every thread only.
BENCHMARK_CAPTURE(SolveSet, deep7_all_threads, std::string("deep7.txt"), 0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

BENCHMARK_MAIN();
