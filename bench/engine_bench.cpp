// The engine under the program beside the engine alone, with stockfish (skipped without it):
// - EngineNps: nodes per second of one search with the analyser's engine panel open, and of
//   the same engine driven by a bare harness that only writes its commands and reads its
//   lines; same threads and hash, one after the other in each iteration.
// - PanelLatency: from a new position on the board to its first evaluation in the panel.
// - AnnotateOverhead: a 40-move game judged at 100 ms a position, as lanx-tool annotate does,
//   against the engine's own time (positions x 100 ms).

#include "board_ui/engine_panel.h"
#include "engine/engine_runner.h"
#include "engine/uci_move.h"
#include "platform/child_process.h"
#include "rules/apply_move.h"
#include "rules/fen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* Middlegame
    = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8";
constexpr int Threads = 1;
constexpr int HashMb = 64;
constexpr auto SearchTime = 2000ms;

std::string Stockfish()
{
    const char* path = std::getenv("PATH");
    return engine::LocateEngine("", path ? path : "");
}

// Handles window events for a while, or until `done` holds. It sleeps between events, as the
// program's event loop does: a spinning pump would take the engine's processor.
template <typename Done> bool Pump(std::chrono::milliseconds limit, Done done)
{
    QTimer tick;
    tick.start(2);
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The last "nps" an engine's info lines gave.
std::uint64_t LastNps(const std::vector<std::string>& lines, std::uint64_t nps)
{
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" nps ");
        if (line.rfind("info", 0) == 0 && at != std::string::npos)
            nps = std::strtoull(line.c_str() + at + 5, nullptr, 10);
    }
    return nps;
}

// The engine alone: its commands written, its lines read, nothing interpreted but "nps".
std::uint64_t DirectNps(const std::string& path)
{
    platform::ChildProcess process;
    std::string error;
    if (!process.Start(path, {}, error))
        return 0;
    for (const std::string& line :
        { std::string("uci"), "setoption name Threads value " + std::to_string(Threads),
            "setoption name Hash value " + std::to_string(HashMb), std::string("isready"),
            "position fen " + std::string(Middlegame), std::string("go infinite") })
        process.WriteLine(line);
    std::uint64_t nps = 0;
    std::vector<std::string> lines;
    const auto stopAt = Clock::now() + SearchTime;
    bool stopped = false;
    for (;;) {
        lines.clear();
        if (!process.ReadAvailable(lines))
            break;
        nps = LastNps(lines, nps);
        bool done = false;
        for (const std::string& line : lines)
            done = done || line.rfind("bestmove", 0) == 0;
        if (done)
            break;
        if (!stopped && Clock::now() >= stopAt) {
            process.WriteLine("stop");
            stopped = true;
        }
        process.WaitReadable(10ms);
    }
    process.WriteLine("quit");
    process.Finish(500ms);
    return nps;
}

// A program directory with the engine settings the panel reads.
struct SettingsFolder {
    SettingsFolder(const std::string& engine, int lines)
        : dir(std::filesystem::temp_directory_path()
            / ("lanx_engine_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir);
        std::ofstream(file()) << "path=" << engine << "\nthreads=" << Threads << "\nhash=" << HashMb
                              << "\nlines=" << lines << "\n";
    }
    ~SettingsFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string file() const { return (dir / engine::EngineSettingsFileName).string(); }
    std::filesystem::path dir;
};

struct PanelWindow {
    explicit PanelWindow(const SettingsFolder& settings)
    {
        window.resize(674, 666);
        board_ui::EnginePanelSetup setup;
        setup.settingsFile = settings.file();
        panel = std::make_unique<board_ui::EnginePanel>(window, std::move(setup));
        window.show();
    }
    QWidget window;
    std::unique_ptr<board_ui::EnginePanel> panel;
};

void EngineNps(benchmark::State& state)
{
    const std::string path = Stockfish();
    if (path.empty())
        return state.SkipWithError("stockfish is not installed");
    SettingsFolder settings(path, 1);
    double direct = 0, panel = 0;
    bool directFirst = true;
    const auto underPanel = [&] {
        PanelWindow window(settings);
        window.panel->SwitchOn();
        window.panel->Follow(*rules::NodeFromFen(Middlegame).node);
        Pump(SearchTime, [] { return false; });
        panel += static_cast<double>(window.panel->NodesPerSecond());
        window.panel->SwitchOff();
        Pump(600ms, [] { return false; });
    };
    for (auto _ : state) {
        // Turn about, so that neither always runs on a warmer machine.
        if (!directFirst)
            underPanel();
        direct += static_cast<double>(DirectNps(path));
        if (directFirst)
            underPanel();
        directFirst = !directFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["direct_kNps"] = direct / n / 1000;
    state.counters["panel_kNps"] = panel / n / 1000;
    state.counters["panel_share"] = direct > 0 ? panel / direct : 0;
}
BENCHMARK(EngineNps)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void PanelLatency(benchmark::State& state)
{
    const std::string path = Stockfish();
    if (path.empty())
        return state.SkipWithError("stockfish is not installed");
    SettingsFolder settings(path, 2);
    PanelWindow window(settings);
    const rules::PositionNode start = rules::InitialPosition();
    rules::PositionNode e4 = start, d4 = start;
    rules::ApplyPackedMove(start, e4, *engine::LegalMoveOf(start, "e2e4"));
    rules::ApplyPackedMove(start, d4, *engine::LegalMoveOf(start, "d2d4"));
    window.panel->SwitchOn();
    window.panel->Follow(start);
    Pump(5s, [&] { return !window.panel->EvaluationText().isEmpty(); });
    bool flip = false;
    double worst = 0;
    for (auto _ : state) {
        flip = !flip;
        const auto begin = Clock::now();
        window.panel->Follow(flip ? e4 : d4);
        const bool shown = Pump(5s, [&] { return !window.panel->EvaluationText().isEmpty(); });
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        if (!shown)
            return state.SkipWithError("no evaluation within 5 s");
        // Let the search run a little, as a player looks at it before the next move.
        Pump(150ms, [] { return false; });
    }
    state.counters["worst_ms"] = worst;
    window.panel->SwitchOff();
    Pump(600ms, [] { return false; });
}
BENCHMARK(PanelLatency)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void AnnotateOverhead(benchmark::State& state)
{
    const std::string path = Stockfish();
    if (path.empty())
        return state.SkipWithError("stockfish is not installed");
    // A 40-move game: the engine plays both sides at depth 4 (made once, not timed).
    std::vector<rules::PackedMove> moves;
    {
        engine::EngineRunner player;
        if (player.Start(path))
            return state.SkipWithError("stockfish did not start");
        while (moves.size() < 80) {
            const auto result = player.Search(
                rules::InitialPosition(), moves, { engine::SearchLimit::Kind::Depth, 4 });
            if (!result.bestMove)
                break;
            moves.push_back(*result.bestMove);
        }
    }
    const std::size_t positions = moves.size() + 1;
    constexpr int MoveTimeMs = 100;
    double overhead = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        engine::EngineRunner runner(engine::EngineOptions { Threads, HashMb, 1 });
        if (runner.Start(path))
            return state.SkipWithError("stockfish did not start");
        for (std::size_t i = 0; i < positions; ++i) {
            const std::vector<rules::PackedMove> played(
                moves.begin(), moves.begin() + static_cast<long>(i));
            benchmark::DoNotOptimize(runner.Search(rules::InitialPosition(), played,
                { engine::SearchLimit::Kind::MoveTime, MoveTimeMs }));
        }
        runner.Quit();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        overhead += seconds / (static_cast<double>(positions) * MoveTimeMs / 1000) - 1;
    }
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["overhead_pct"] = 100 * overhead / static_cast<double>(state.iterations());
}
BENCHMARK(AnnotateOverhead)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
