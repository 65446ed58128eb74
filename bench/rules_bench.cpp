// Baselines for the legal move generator and a full perft walk.

#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/perft.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* Kiwipete
    = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The position of a FEN the benchmark knows to be good.
rules::PositionNode Position(const char* fen)
{
    const rules::FenResult parsed = rules::NodeFromFen(fen);
    if (!parsed.node)
        throw std::invalid_argument(parsed.error);
    return *parsed.node;
}

// Legal moves of the initial position.
void LegalMovesInitial(benchmark::State& state)
{
    const rules::PositionNode node = rules::InitialPosition();
    rules::MoveList list {};
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::LegalMoves(node, list));
}

// Legal moves of a crowded middle-game position.
void LegalMovesKiwipete(benchmark::State& state)
{
    const rules::PositionNode node = Position(Kiwipete);
    rules::MoveList list {};
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::LegalMoves(node, list));
}

// Perft of the initial position at the given depth.
void PerftInitial(benchmark::State& state)
{
    const rules::PositionNode node = rules::InitialPosition();
    std::uint64_t leaves = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(leaves = rules::Perft(node, static_cast<int>(state.range(0))));
    state.counters["leaves/s"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

// Perft of Kiwipete at the given depth.
void PerftKiwipete(benchmark::State& state)
{
    const rules::PositionNode node = Position(Kiwipete);
    std::uint64_t leaves = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(leaves = rules::Perft(node, static_cast<int>(state.range(0))));
    state.counters["leaves/s"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(LegalMovesInitial);
BENCHMARK(LegalMovesKiwipete);
BENCHMARK(PerftInitial)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PerftKiwipete)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
