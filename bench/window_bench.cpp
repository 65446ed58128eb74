// The analyser's "Megoldás" beside the command line's solve on the same problems: every key
// of each problem, a fresh solver each time as a new process or a new solution run has. The
// window's figure includes the result's way back to the window and its drawing. Beside them,
// how long the window takes to answer an event while the solver works on a deep problem.

#include "board_ui/main_window.h"
#include "files/game_file_writer.h"
#include "problem_sets.h"
#include "rules/fen.h"
#include "shell/application.h"
#include "shell/launcher.h"
#include "shell/mode_run.h"
#include "solver/mate_solver.h"
#include "solver/solve_mate.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Problem = bench::ProblemLine;

// A program directory of its own beside the built resource pack.
class ProgramDirectory {
public:
    ProgramDirectory()
        : m_dir(std::filesystem::temp_directory_path()
            / ("lanx_window_bench_" + std::to_string(::getpid())))
    {
        const auto binary = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        std::filesystem::create_directories(m_dir);
        std::filesystem::copy_file(binary / "Zori_Lanx.add", m_dir / "Zori_Lanx.add",
            std::filesystem::copy_options::overwrite_existing);
    }
    ~ProgramDirectory()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path() const { return m_dir.string() + "/"; }

private:
    std::filesystem::path m_dir;
};

// The analyser with a puzzle file loaded by its load button and entered with "Tovább", then
// switched to analysis (Alt+A), so
// "Megoldás" lists every key as `lanx-tool solve --all` does.
std::unique_ptr<shell::Application> AnalyserWith(const ProgramDirectory& dir, const Problem& p)
{
    const auto bytes = files::BuildPuzzleFile(*rules::NodeFromFen(p.fen).node, p.n, "bench");
    if (!bytes)
        throw std::runtime_error("no puzzle file for " + p.fen);
    const std::string puzzle = dir.Path() + "bench.rejt";
    std::ofstream(puzzle, std::ios::binary | std::ios::trunc) << *bytes;
    shell::Environment env;
    env.folders = platform::FoldersBeside(dir.Path());
    env.port = 0;
    env.now = [] { return QDateTime::currentDateTime(); };
    env.showError = [](const QString&) {};
    env.random = [] { return 42; };
    env.fileDialog = [puzzle](const files::FileDialogSetup&, bool) -> std::optional<std::string> {
        return puzzle;
    };
    auto app = std::make_unique<shell::Application>(env);
    QString error;
    if (!app->Create(error))
        throw std::runtime_error(error.toStdString());
    board_ui::TForm1& main = app->mainWindow();
    main.services().stopProgram = [](const std::string&) {};
    shell::ModeRunContext ctx { main, app->core(), app->launcher(), app->helpWindow(), app->pack(),
        app->settings(), app->soundOutput(), QStringLiteral("Zori_Lanx"), 0 };
    shell::ResetForMode(ctx, resources::GameMode::Analyser);
    shell::SetUpMode(ctx);
    main.show();
    main.findChild<QPushButton*>(QStringLiteral("Button6"))->click(); // "Betöltés"
    main.findChild<QPushButton*>(QStringLiteral("Button7"))->click(); // "Tovább"
    if (!main.RunKeyCommand(Qt::Key_A, Qt::AltModifier) || !app->state().board.AnalysisMode)
        throw std::runtime_error("the puzzle did not load into analysis: " + p.fen);
    return app;
}

void WaitUntilIdle(shell::Application& app)
{
    while (app.mainWindow().solverPanel().Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The delay between an event posted to the window and its handling while the solver works on
// a mate in 7 from the start position, which no search ends within the benchmark.
void WindowAnswerDuringSearch(benchmark::State& state)
{
    const ProgramDirectory dir;
    const auto app = AnalyserWith(
        dir, Problem { "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7 });
    app->mainWindow().findChild<QPushButton*>(QStringLiteral("Button5"))->click();
    if (!app->mainWindow().solverPanel().Busy())
        throw std::runtime_error("the deep search did not start");
    for (auto _ : state) {
        bool handled = false;
        const auto start = std::chrono::steady_clock::now();
        QTimer::singleShot(0, &app->mainWindow(), [&handled] { handled = true; });
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Leaving the mode ends the search at once.
    app->mainWindow().done(0);
}

void WindowSolve(benchmark::State& state, const std::string& name)
{
    const std::vector<Problem> problems = bench::ReadProblemSet(name);
    const ProgramDirectory dir;
    for (auto _ : state) {
        double seconds = 0;
        for (const Problem& problem : problems) {
            state.PauseTiming();
            const auto app = AnalyserWith(dir, problem);
            auto* solve = app->mainWindow().findChild<QPushButton*>(QStringLiteral("Button5"));
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            solve->click();
            // The search runs off the window's thread; its result arrives as an event.
            WaitUntilIdle(*app);
            seconds
                += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            app->mainWindow().hide();
            state.ResumeTiming();
        }
        state.SetIterationTime(seconds);
    }
    state.counters["problems"] = static_cast<double>(problems.size());
}

void CommandLineSolve(benchmark::State& state, const std::string& name)
{
    const std::vector<Problem> problems = bench::ReadProblemSet(name);
    for (auto _ : state) {
        for (const Problem& problem : problems) {
            solver::MateSolver solver { solver::SolverSettings {} };
            const auto outcome
                = solver::SolveMate(solver, *rules::NodeFromFen(problem.fen).node, problem.n, true);
            benchmark::DoNotOptimize(outcome.keys.data());
        }
    }
    state.counters["problems"] = static_cast<double>(problems.size());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const char* set : { "mate3.txt", "mate4.txt", "mate5.txt", "mate6.txt" }) {
        const std::string name = std::string(set).substr(0, 5);
        benchmark::RegisterBenchmark(("WindowSolve/" + name).c_str(), WindowSolve, set)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("CommandLineSolve/" + name).c_str(), CommandLineSolve, set)
            ->UseRealTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::RegisterBenchmark("WindowAnswerDuringSearch", WindowAnswerDuringSearch)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
