// The machine's answer time at each strength level with stockfish (skipped without it): one
// engine per level, started once; each iteration asks for a move in one of a few positions
// of a game, as the window and lanx-tool partner ask. Run bin/machine_bench; level 8 thinks
// five seconds a move.

#include "engine/engine_runner.h"
#include "engine/machine_runner.h"
#include "rules/fen.h"

#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 b - - 0 40",
};

void MachineAnswer(benchmark::State& state)
{
    const char* searchPath = std::getenv("PATH");
    const std::string stockfish = engine::LocateEngine("", searchPath ? searchPath : "");
    if (stockfish.empty()) {
        state.SkipWithError("stockfish is not installed");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    engine::MachineRunner runner(level);
    if (runner.Start(stockfish)) {
        state.SkipWithError("stockfish did not start");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const engine::PlayedLine game { *rules::NodeFromFen(Positions[next]).node, {}, 0 };
        next = (next + 1) % std::size(Positions);
        const auto answer = runner.Answer(game);
        if (!answer.move && !answer.resigns) {
            state.SkipWithError("no answer");
            return;
        }
    }
    state.SetLabel(engine::LevelOf(level).name);
}

BENCHMARK(MachineAnswer)
    ->DenseRange(engine::MinLevel, engine::MaxLevel)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
