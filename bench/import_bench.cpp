// A whole PGN collection imported at once (lanx-tool import --all): every game read, played,
// judged and written as its own file. The collection is the largest *.pgn in bench/data, or,
// without one, a fixed set of 1000 random games of up to 160 plies made here (the same games
// every run). "games/s" is the figure to watch; "_no_files" leaves the writing out.

#include "files/game_file_reader.h"
#include "files/game_file_writer.h"
#include "files/game_header.h"
#include "files/pgn_collection.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "files/regular_file.h"
#include "random_game.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// One random game from the initial position, as a file the program would save.
std::string RandomGamePgn(std::mt19937& rng, int number)
{
    rules::GameHistory game = rules::NewGameHistory();
    if (!testsupport::PlayRandomMoves(game, rng, 160))
        throw std::runtime_error("a legal move was not made");
    files::SaveFields fields;
    files::SetNamesAndClocks(fields.header, "Világos " + std::to_string(number),
        "Sötét " + std::to_string(number), "00:00:00", "00:00:00");
    fields.whiteAtBottom = 1;
    fields.resultCode = game.Last().result;
    const auto file = files::ParseGameFile(files::BuildAnalysedGameFile(fields, game));
    if (!file)
        throw std::runtime_error(files::Describe(file.failure));
    return files::PgnFromGameFile(*file);
}

// The collection the benchmarks import.
const std::string& Collection()
{
    static const std::string text = [] {
        std::filesystem::path largest;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(LANX_BENCH_DATA, error)) {
            if (entry.path().extension() == ".pgn"
                && (largest.empty() || entry.file_size() > std::filesystem::file_size(largest)))
                largest = entry.path();
        }
        if (!largest.empty()) {
            const auto read = files::ReadRegularFile(largest, files::MaxPgnFileSize);
            if (!read)
                throw std::runtime_error(files::Describe(read.failure));
            return *read;
        }
        std::mt19937 rng(2212);
        std::string made;
        for (int number = 1; number <= 1000; ++number)
            made += RandomGamePgn(rng, number) + "\n";
        return made;
    }();
    return text;
}

// The whole collection into a fresh folder per round, as lanx-tool import --all does it.
void BM_ImportCollection(benchmark::State& state)
{
    const std::string& text = Collection();
    const std::filesystem::path root
        = std::filesystem::temp_directory_path() / "lanx_import_bench";
    int games = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root);
        const std::filesystem::path folder = root / std::to_string(round++);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        const files::CollectionTotals totals
            = files::ImportPgnCollection(text, folder, false, [](const files::CollectedGame&) {});
        if (totals.skipped() != 0)
            state.SkipWithError("a game of the collection was skipped");
        games = totals.games;
    }
    std::filesystem::remove_all(root);
    state.counters["games"] = games;
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportCollection)->Unit(benchmark::kMillisecond);

// The same without the files: reading, playing and judging the games, building their bytes.
void BM_ImportCollection_no_files(benchmark::State& state)
{
    const std::string& text = Collection();
    int games = 0;
    for (auto _ : state) {
        games = 0;
        files::ForEachPgnGame(text, [&](int, files::Expected<files::PgnGame> game) {
            if (game)
                benchmark::DoNotOptimize(files::ImportGame(*game));
            ++games;
        });
    }
    state.counters["games"] = games;
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportCollection_no_files)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
