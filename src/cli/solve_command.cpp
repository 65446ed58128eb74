/*
 * Solves chess problems of several genres, given as a FEN with a stipulation, as a puzzle file, or
 * as a batch of "FEN;N" lines from a file or standard input. RunSolve reads options through
 * OptionTable, checks which combinations fit the genre, and sends direct mates to a MateSolver and
 * the other genres to a GenreSolver. Help-mates list every solution; the other genres report keys
 * or, with --tree, a solution tree. A batch is solved by a pool of threads with solvers of their
 * own, while the calling thread prints the result lines in input order. Exit statuses come from
 * StatusOf.
 */
#include "cli/solve_command.h"

#include "cli/command.h"
#include "files/game_file_reader.h"
#include "files/regular_file.h"
#include "platform/quoted_text.h"
#include "rules/apply_move.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/notation.h"
#include "solver/genre_play.h"
#include "solver/genre_solver.h"
#include "solver/solution_tree.h"
#include "solver/solve_genre.h"
#include "solver/solve_mate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cli {

namespace {

// One problem to solve; n stays 0 until ReadStipulation sets it together with the genre.
struct Problem {
    rules::PositionNode start {};
    int n = 0;
    long halfMoveClock = 0; // the FEN's own count; 0 for a puzzle file
    solver::Genre genre = solver::Genre::Direct;

    solver::Stipulation Stipulation() const { return { genre, n }; }
};

// A solve's result with its position count and seconds. For a help-mate, `outcome` repeats the
// status, length and error of `help`, so StatusOf and BatchLine can read it.
struct Timed {
    solver::MateOutcome outcome;
    solver::HelpOutcome help; // a help-mate's
    std::uint64_t positions = 0;
    double seconds = 0;
};

constexpr std::string_view StipulationError
    = "the stipulation must be N, #N, h#N, s#N or r#N with N from 1 to 9";

// The stipulation of a command line or a batch line into the problem; false when it is none.
bool ReadStipulation(std::string_view text, Problem& problem)
{
    // The problem is changed only when the text parses.
    const std::optional<solver::Stipulation> stipulation = solver::ParseStipulation(text);
    if (!stipulation)
        return false;
    problem.genre = stipulation->genre;
    problem.n = stipulation->moves;
    return true;
}

// The length line: "mate in d", "self-mate in d", ...
std::string LengthLine(solver::Genre genre, int length)
{
    // Indexed by the genre's value, so this order must follow the Genre enumerators.
    static constexpr const char* Names[] = { "mate", "help-mate", "self-mate", "reflex-mate" };
    return std::string(Names[static_cast<int>(genre)]) + " in " + std::to_string(length);
}

// A batch line's stipulation as given: a direct mate's as its bare N, as always.
std::string BatchStipulation(const Problem& problem)
{
    // Example: a direct mate in 3 prints "3"; any other genre prints its StipulationText form.
    return problem.genre == solver::Genre::Direct ? std::to_string(problem.n)
                                                  : solver::StipulationText(problem.Stipulation());
}

// The notation the move list shows, without its padding.
std::string Notation(const rules::PositionNode& start, rules::PackedMove key)
{
    std::string text = rules::PackedMoveNotation(start, key);
    // Trailing spaces are cut; a notation of spaces only becomes empty, because npos + 1 wraps to
    // 0.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Seconds(double seconds)
{
    char text[32];
    // Three decimals: 1.23456 seconds prints "1.235".
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

Timed Solve(solver::MateSolver& solver, const Problem& problem, bool allKeys)
{
    // The cache is cleared and the counter reset so the count and time belong to this problem
    // alone, even when a batch worker reuses the solver.
    solver.ClearCache();
    solver.ResetPositionCounter();
    const auto start = std::chrono::steady_clock::now();
    Timed timed;
    timed.outcome = solver::SolveMate(solver, problem.start, problem.n, allKeys);
    // Only the search is timed, not the setup before it.
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.positions = solver.PositionCounter();
    return timed;
}

// The same for the other genres; a help-mate's outcome is also summed up in `outcome`.
Timed SolveGenre(
    solver::GenreSolver& solver, const Problem& problem, bool allKeys, bool setPlay, int threads)
{
    solver.ClearCache();
    solver.ResetPositionCounter();
    const auto start = std::chrono::steady_clock::now();
    Timed timed;
    if (problem.genre == solver::Genre::Help) {
        timed.help = solver::SolveHelpMate(
            solver, problem.start, problem.n, setPlay, solver::ThreadCount(threads));
        // The help outcome's summary is copied into `outcome`, which callers read for the exit
        // status and the length.
        timed.outcome.status = timed.help.status;
        timed.outcome.length = timed.help.length;
        timed.outcome.error = timed.help.error;
    } else {
        timed.outcome = solver::SolveGenreKeys(
            solver, problem.start, problem.Stipulation(), allKeys, solver::ThreadCount(threads));
    }
    timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.positions = solver.PositionCounter();
    return timed;
}

// Exit status of one outcome.
int StatusOf(const solver::MateOutcome& outcome)
{
    switch (outcome.status) {
    case solver::MateStatus::Solved:
        return 0;
    case solver::MateStatus::NotSolvable:
        return NotSolvable;
    case solver::MateStatus::Stopped:
        return Interrupted;
    default:
        // BadPosition and any other status count as a usage error.
        return UsageError;
    }
}

// The position the set play starts from: the other side to move.
rules::PositionNode Passed(const rules::PositionNode& start)
{
    rules::PositionNode passed = start;
    // Set play lets the other side move first. The en-passant square is cleared, since a passed
    // turn leaves no pawn to capture en passant.
    passed.sideToMove = static_cast<std::int8_t>(-passed.sideToMove);
    passed.epSquare = 0;
    return passed;
}

std::string FromToLine(const std::vector<rules::PackedMove>& line)
{
    std::string text;
    for (const rules::PackedMove m : line)
        text += (text.empty() ? "" : " ") + solver::FromToText(m);
    return text;
}

// What a problem without a solution shows at its start: mate or stalemate already, or
// neither.
std::string_view NothingFound(const Problem& problem)
{
    rules::MoveList list {};
    // The start's legal moves tell a position already mated or stalemated apart from one that
    // simply has no solution.
    switch (rules::LegalMoves(problem.start, list)) {
    case rules::NoMovesMated:
        return "checkmate";
    case rules::NoMovesStalemated:
        return "stalemate";
    default:
        return problem.genre == solver::Genre::Direct ? "no mate" : "no solution";
    }
}

// The one record of a JSON answer that found nothing.
void WriteNothingJson(const Problem& problem, std::ostream& out)
{
    out << "{\"result\": \"" << NothingFound(problem) << "\", \"stipulation\": \""
        << solver::StipulationText(problem.Stipulation()) << "\"}\n";
}

// A help-mate's answer: every solution a line (then the set play), or a JSON record each.
int ReportHelp(
    const Problem& problem, const Timed& timed, bool json, std::ostream& out, std::ostream& err)
{
    const solver::HelpOutcome& help = timed.help;
    if (help.status == solver::MateStatus::BadPosition) {
        err << "lanx-tool solve: position cannot be solved: " << help.error << '\n';
        return UsageError;
    }
    // A stopped search still prints the lines found before the stop.
    const bool stopped = help.status == solver::MateStatus::Stopped;
    if (json) {
        for (const auto& line : help.solutions) {
            out << "{\"solution\": [";
            const char* separator = "";
            for (const rules::PackedMove m : line) {
                out << separator << '"' << solver::FromToText(m) << '"';
                separator = ", ";
            }
            out << "]}\n";
        }
        for (const auto& line : help.setPlay) {
            out << "{\"set\": [";
            const char* separator = "";
            for (const rules::PackedMove m : line) {
                out << separator << '"' << solver::FromToText(m) << '"';
                separator = ", ";
            }
            out << "]}\n";
        }
        // The closing record is either the stop marker or, when nothing was found, the
        // NothingFound record.
        if (stopped)
            out << "{\"stopped\": true}\n";
        else if (help.solutions.empty())
            WriteNothingJson(problem, out);
        out << std::flush;
        return StatusOf(timed.outcome);
    }
    // With no solution the error line is printed, unless the search was stopped, which prints only
    // its note below.
    if (help.solutions.empty() && !stopped)
        out << "HIBÁS FELADVÁNY " << problem.n << " lépésben nem oldható meg\n";
    else if (!help.solutions.empty())
        out << LengthLine(problem.genre, problem.n) << '\n';
    for (const auto& line : help.solutions)
        out << solver::HelpLineText(problem.start, line) << '\n';
    if (!help.setPlay.empty()) {
        out << "set play:\n";
        // Set-play lines are written from the passed position, where the other side moves first.
        const rules::PositionNode passed = Passed(problem.start);
        for (const auto& line : help.setPlay)
            out << solver::HelpLineText(passed, line, true) << '\n';
    }
    if (stopped)
        out << "stopped: the solutions found before the stop\n";
    out << "positions " << timed.positions << '\n';
    out << "seconds " << Seconds(timed.seconds) << '\n';
    out << std::flush;
    return StatusOf(timed.outcome);
}

// Prints the report of one problem in several lines.
int Report(const Problem& problem, const Timed& timed, std::ostream& out, std::ostream& err)
{
    const solver::MateOutcome& outcome = timed.outcome;
    // A bad position goes to err with a usage status and prints no counts.
    if (outcome.status == solver::MateStatus::BadPosition) {
        err << "lanx-tool solve: position cannot be solved: " << outcome.error << '\n';
        return UsageError;
    }
    if (outcome.status == solver::MateStatus::NotSolvable) {
        out << "HIBÁS FELADVÁNY " << problem.n << " lépésben nem oldható meg\n";
    } else if (outcome.length > 0) {
        // A mate shorter than stated is flagged first; the length line then shows the length
        // found, and keys are numbered from 1.
        if (outcome.length < problem.n)
            out << "HIBÁS KITŰZÉS - Matt " << outcome.length << " lépésben (stated " << problem.n
                << ")\n";
        out << LengthLine(problem.genre, outcome.length) << '\n';
        int index = 0;
        for (const rules::PackedMove key : outcome.keys)
            out << "key " << ++index << ": " << Notation(problem.start, key) << ' '
                << solver::FromToText(key) << '\n';
    }
    if (outcome.status == solver::MateStatus::Stopped)
        out << "stopped: the keys found before the stop\n";
    out << "positions " << timed.positions << '\n';
    out << "seconds " << Seconds(timed.seconds) << '\n';
    return StatusOf(outcome);
}

// One result line of a batch: "FEN;N;mate in d;keys;positions;seconds".
void BatchLine(const Problem& problem, const Timed& timed, std::ostream& out)
{
    const solver::MateOutcome& outcome = timed.outcome;
    // The FEN is written back with the problem's own half-move clock and the full move number of
    // the start node, then the stipulation as the line gave it.
    out << rules::FenFromNode(problem.start,
        rules::FenCounters { problem.halfMoveClock, rules::FullMoveOf(problem.start) })
        << ';' << BatchStipulation(problem) << ';';
    // A bad position's line ends after the error, without counts.
    if (outcome.status == solver::MateStatus::BadPosition) {
        out << "error " << outcome.error << '\n';
        return;
    }
    if (outcome.status == solver::MateStatus::NotSolvable) {
        out << (problem.genre == solver::Genre::Direct ? "no mate" : "no solution");
    } else if (problem.genre == solver::Genre::Help) {
        out << LengthLine(problem.genre, outcome.length) << ';';
        const char* separator = "";
        // A help-mate lists its solutions, each as space-separated from-to moves, joined by ", ".
        for (const auto& line : timed.help.solutions) {
            out << separator << FromToLine(line);
            separator = ", ";
        }
    } else {
        out << LengthLine(problem.genre, outcome.length) << ';';
        const char* separator = "";
        for (const rules::PackedMove key : outcome.keys) {
            out << separator << solver::FromToText(key) << ' ' << Notation(problem.start, key);
            separator = ", ";
        }
    }
    out << ";positions " << timed.positions << ";seconds " << Seconds(timed.seconds) << '\n';
}

// Limits of a batch: a line far longer than any FEN is refused on its own, and a collection
// larger than the total is refused as a whole rather than read without end.
constexpr std::size_t MaxBatchLine = 512;
constexpr std::size_t MaxBatchBytes = 64u << 20;

// Space, tab and carriage return, so CR-LF line ends are trimmed too.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    // All-blank text gives an empty view.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The problem of a batch line "FEN;N", or why it is not one.
std::optional<Problem> ParseBatchLine(std::string_view line, std::string& why)
{
    line = Trimmed(line);
    // The split is at the last semicolon, so only the text after it is the stipulation. The
    // stipulation is checked before the FEN, so a line bad in both reports the stipulation.
    const std::size_t split = line.rfind(';');
    if (split == std::string_view::npos) {
        why = "expected FEN;N";
        return std::nullopt;
    }
    Problem problem;
    if (!ReadStipulation(Trimmed(line.substr(split + 1)), problem)) {
        why = StipulationError;
        return std::nullopt;
    }
    const rules::FenResult parsed = rules::NodeFromFen(Trimmed(line.substr(0, split)));
    if (!parsed.node) {
        why = parsed.error;
        return std::nullopt;
    }
    problem.start = *parsed.node;
    problem.halfMoveClock = parsed.halfMoveClock;
    return problem;
}

// One line of a batch: a problem, or the error its result line reports.
struct BatchItem {
    // The line's number in the input, counting blank and comment lines too.
    int lineNumber = 0;
    std::optional<Problem> problem;
    std::string why;
};

// Adds a line of a batch unless it is blank or a comment (indented comments too).
void AddBatchLine(std::vector<BatchItem>& items, int lineNumber, std::string_view line)
{
    // A UTF-8 byte order mark is dropped from the first line only.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#')
        return;
    BatchItem item;
    item.lineNumber = lineNumber;
    // The limit applies to the untrimmed line. A too-long line still becomes an item, so it gets
    // its own error result line.
    if (line.size() > MaxBatchLine)
        item.why = "line longer than " + std::to_string(MaxBatchLine) + " bytes";
    else
        item.problem = ParseBatchLine(content, item.why);
    items.push_back(std::move(item));
}

// The lines of a batch file, read whole through the regular-file reader.
std::optional<std::vector<BatchItem>> ReadBatchFile(std::string_view path, std::ostream& err)
{
    // The whole file, at most MaxBatchBytes, is read before any line is parsed.
    const auto bytes = files::ReadRegularFile(std::string(path), MaxBatchBytes);
    if (!bytes) {
        err << "lanx-tool solve: " << files::Describe(bytes.failure) << '\n';
        return std::nullopt;
    }
    std::vector<BatchItem> items;
    const std::string_view text = *bytes.value;
    int lineNumber = 0;
    // Lines end at '\n', and a final newline adds no empty line because the loop stops once start
    // reaches the end. A '\r' before the newline is removed later by Trimmed.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        AddBatchLine(items, ++lineNumber, text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The lines of a batch on a stream: a too long line is kept only to its limit (and reported),
// more than the total refuses the whole batch.
std::optional<std::vector<BatchItem>> ReadBatchStream(std::istream& in, std::ostream& err)
{
    std::vector<BatchItem> items;
    std::streambuf* buffer = in.rdbuf();
    std::string line;
    std::size_t total = 0;
    int lineNumber = 0;
    // True while a line has characters not yet ended by '\n', so a last line without a newline is
    // still added and empty input adds nothing.
    bool pending = false;
    for (;;) {
        // A stream without a buffer reads as empty.
        const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof() || c == '\n') {
            if (pending || c == '\n')
                AddBatchLine(items, ++lineNumber, line);
            if (c == std::char_traits<char>::eof())
                break;
            line.clear();
            pending = false;
            continue;
        }
        // Only bytes other than newlines count toward the total, and passing it refuses the whole
        // batch.
        if (++total > MaxBatchBytes) {
            err << "lanx-tool solve: standard input holds more than " << (MaxBatchBytes >> 20)
                << " MiB\n";
            return std::nullopt;
        }
        pending = true;
        // The line keeps at most MaxBatchLine + 1 characters, just enough for AddBatchLine to see
        // it is too long, without storing the rest.
        if (line.size() <= MaxBatchLine)
            line += static_cast<char>(c);
    }
    return items;
}

// Solves the batch with `jobs` solvers at once; the result lines come in input order.
int RunBatch(const std::vector<BatchItem>& items, int jobs, const solver::SolverSettings& settings,
    std::ostream& out)
{
    std::vector<std::string> lines(items.size());
    std::vector<int> statuses(items.size(), 0);
    std::vector<double> seconds(items.size(), 0);
    std::vector<char> done(items.size(), 0);
    std::mutex mutex;
    std::condition_variable ready;
    // Workers claim lines by fetch_add, so each line is solved exactly once whatever the number of
    // threads.
    std::atomic<std::size_t> next { 0 };
    auto work = [&] {
        // Each worker builds its solvers on first need and reuses them for later lines; the genre
        // solver is switched to each line's genre.
        std::optional<solver::MateSolver> solver;
        std::optional<solver::GenreSolver> genreSolver;
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= items.size())
                break;
            const BatchItem& item = items[i];
            std::ostringstream line;
            // A line that failed to parse gets an error result line and a usage status without
            // being solved.
            if (!item.problem) {
                line << "line " << item.lineNumber << ": error " << item.why << '\n';
                statuses[i] = UsageError;
            } else {
                const Problem& problem = *item.problem;
                Timed timed;
                if (problem.genre == solver::Genre::Direct) {
                    if (!solver)
                        solver.emplace(settings);
                    timed = Solve(*solver, problem, true);
                } else {
                    if (!genreSolver)
                        genreSolver.emplace(problem.genre, settings.cacheBits);
                    genreSolver->SetGenre(problem.genre);
                    timed = SolveGenre(*genreSolver, problem, true, false, settings.threads);
                }
                BatchLine(*item.problem, timed, line);
                statuses[i] = StatusOf(timed.outcome);
                seconds[i] = timed.seconds;
            }
            // Writes to statuses and seconds made before this lock are published to the printing
            // thread by the same mutex that guards done.
            const std::lock_guard lock(mutex);
            lines[i] = line.str();
            done[i] = 1;
            ready.notify_all();
        }
    };
    // The pool has at least one thread and no more threads than lines; an empty batch starts none
    // and prints only the total.
    const std::size_t helpers
        = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), items.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back(work);
    int status = 0;
    double total = 0;
    int problems = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::unique_lock lock(mutex);
        // The calling thread waits for each line in turn and prints it at once, so output keeps
        // input order while later lines may already be finished.
        ready.wait(lock, [&] { return done[i] != 0; });
        out << lines[i] << std::flush;
        // The batch's status is the largest of its lines' statuses.
        status = std::max(status, statuses[i]);
        if (items[i].problem) {
            // The total sums each problem's own solving time, which exceeds the wall time when
            // jobs run in parallel.
            total += seconds[i];
            ++problems;
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    // The count takes only lines that held a problem, not error lines.
    out << "problems " << problems << ";seconds " << Seconds(total) << '\n';
    return status;
}

// The puzzle of a .rejt file, or an explanation on err.
std::optional<Problem> ReadPuzzle(std::string_view path, std::ostream& err)
{
    const auto bytes = files::LoadFileBytes(std::string(path));
    if (!bytes) {
        err << "lanx-tool solve: " << files::Describe(bytes.failure) << '\n';
        return std::nullopt;
    }
    const auto file = files::ParseGameFile(*bytes);
    if (!file) {
        err << "lanx-tool solve: " << files::Describe(file.failure) << '\n';
        return std::nullopt;
    }
    // Only a puzzle file with at least one position is accepted. Its first position and problem
    // move count make a direct mate with a half-move clock of 0.
    if (file->fileKind != files::KindPuzzle || file->positions.empty()) {
        err << "lanx-tool solve: " << platform::QuotedInput(path) << " is not a puzzle file\n";
        return std::nullopt;
    }
    return Problem { file->positions.front(), file->problemMoveCount };
}

// A count option's value 1..256, or 0.
int ParseCount(std::string_view text) { return WholeNumber(text, 1, 256).value_or(0); }

// Everything the options of one call say.
struct SolveOptions {
    solver::SolverSettings settings; // the same value the window's "Megoldás" solves with
    bool allKeys = false;
    bool tree = false;
    solver::TreeOptions treeOptions;
    bool json = false;
    bool setPlay = false; // a help-mate's set play
    // 0 means --jobs was not given; only a batch accepts it.
    int jobs = 0;
    // The --batch value; "-" reads standard input.
    std::optional<std::string_view> batch;
};

// One option: its name, whether a value follows, and what it sets (false: the value is bad,
// with the reason in `why`).
struct Option {
    std::string_view name;
    bool takesValue;
    // Fills its field of the options from the value, or returns false with a reason when the value
    // is refused.
    bool (*apply)(SolveOptions& options, std::string_view value, std::string& why);
};

bool CountValue(std::string_view value, int& target, std::string_view name, std::string& why)
{
    // The target is written even when the value is refused, then holding 0.
    target = ParseCount(value);
    if (target == 0)
        why = std::string(name) + " must be a whole number from 1 to 256";
    return target != 0;
}

// Options are matched by exact name; the flag entries return true through the value they assign.
constexpr Option OptionTable[] = {
    { "--all", false,
        [](SolveOptions& o, std::string_view, std::string&) { return o.allKeys = true; } },
    { "--tree", false,
        [](SolveOptions& o, std::string_view, std::string&) { return o.tree = true; } },
    { "--tries", false,
        [](SolveOptions& o, std::string_view, std::string&) {
            return o.treeOptions.tries = true;
        } },
    { "--json", false,
        [](SolveOptions& o, std::string_view, std::string&) { return o.json = true; } },
    { "--set", false,
        [](SolveOptions& o, std::string_view, std::string&) { return o.setPlay = true; } },
    { "--refutations", true,
        [](SolveOptions& o, std::string_view v, std::string& why) {
            return CountValue(v, o.treeOptions.maxRefutations, "--refutations", why);
        } },
    { "--threads", true,
        [](SolveOptions& o, std::string_view v, std::string& why) {
            return CountValue(v, o.settings.threads, "--threads", why);
        } },
    { "--cache-bits", true,
        [](SolveOptions& o, std::string_view v, std::string& why) {
            // 2^B entries of 24 bytes: 16 (1.5 MiB) to 28 (6 GiB).
            const int bits = ParseCount(v);
            // ParseCount already limits the value to 1..256 and gives 0 for text it refuses, so
            // this range catches both.
            if (bits < 16 || bits > 28) {
                why = "--cache-bits must be a whole number from 16 to 28";
                return false;
            }
            o.settings.cacheBits = bits;
            return true;
        } },
    { "--jobs", true,
        [](SolveOptions& o, std::string_view v, std::string& why) {
            return CountValue(v, o.jobs, "--jobs", why);
        } },
    { "--batch", true,
        [](SolveOptions& o, std::string_view v, std::string&) {
            o.batch = v;
            return true;
        } },
};

// Report of a tree: the shortest mate, the tree in text or JSON, positions and seconds.
int ReportTree(const Problem& problem, const SolveOptions& options,
    const std::function<solver::SolutionTree()>& build,
    const std::function<std::uint64_t()>& positions, std::ostream& out, std::ostream& err)
{
    const auto start = std::chrono::steady_clock::now();
    // The build is timed as a whole, including the cache clear inside it.
    const solver::SolutionTree tree = build();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (tree.status == solver::MateStatus::BadPosition) {
        err << "lanx-tool solve: position cannot be solved: " << tree.error << '\n';
        return UsageError;
    }
    if (options.json) {
        solver::WriteTreeJson(tree, options.treeOptions, out);
        // A JSON tree with no solution is followed by the NothingFound record.
        if (tree.status == solver::MateStatus::NotSolvable)
            WriteNothingJson(problem, out);
    } else {
        if (tree.status == solver::MateStatus::NotSolvable) {
            out << "HIBÁS FELADVÁNY " << problem.n << " lépésben nem oldható meg\n";
        } else if (tree.length > 0) {
            if (tree.length < problem.n)
                out << "HIBÁS KITŰZÉS - Matt " << tree.length << " lépésben (stated " << problem.n
                    << ")\n";
            out << LengthLine(problem.genre, tree.length) << '\n';
        }
        solver::WriteTreeText(tree, out);
        // The stop note is printed only when no key had been found; otherwise the partial tree
        // above shows what was found.
        if (tree.stopped && tree.keys.empty())
            out << "stopped before a key was found\n";
        out << "positions " << positions() << '\n';
        out << "seconds " << Seconds(seconds) << '\n';
    }
    out << std::flush;
    // A stopped build exits with Interrupted even when part of the tree was found.
    if (tree.stopped)
        return Interrupted;
    return tree.status == solver::MateStatus::NotSolvable ? NotSolvable : 0;
}

// Set by an interrupt while a tree is built: the tree found so far is printed.
std::atomic<bool> interruptRequested { false };

// The handler only sets the atomic flag; the solver reads it at its next progress report.
extern "C" void OnInterrupt(int) { interruptRequested.store(true); }

// Stops the solver at its next report once an interrupt came, for as long as it lives.
class InterruptStop {
public:
    template <typename Solver> explicit InterruptStop(Solver& solver)
    {
        // The flag is cleared first so an interrupt from an earlier solve does not stop this one.
        interruptRequested.store(false);
        // The previous handler is kept so the destructor can put it back.
        m_previous = std::signal(SIGINT, OnInterrupt);
        // The callback returns false once an interrupt arrived, which tells the solver to stop.
        solver.SetProgressCallback(
            [](const solver::SearchProgress&) { return !interruptRequested.load(); });
    }
    ~InterruptStop() { std::signal(SIGINT, m_previous); }
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

private:
    void (*m_previous)(int) = SIG_DFL;
};

} // namespace

int RunSolve(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    return RunSolve(args, std::cin, out, err);
}

int RunSolve(
    std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Options first; what is left are the positional arguments.
    std::vector<std::string_view> rest;
    SolveOptions options;
    // Options may stand anywhere among the arguments; anything not in the table is kept as
    // positional.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto option = std::find_if(std::begin(OptionTable), std::end(OptionTable),
            [&](const Option& o) { return o.name == arg; });
        if (option == std::end(OptionTable)) {
            rest.push_back(arg);
            continue;
        }
        std::string_view value;
        if (option->takesValue) {
            if (i + 1 == args.size()) {
                err << "lanx-tool solve: " << arg << " needs a value\n";
                return UsageError;
            }
            // The value is the next argument whatever it looks like, even one starting with "--".
            value = args[++i];
        }
        std::string why;
        if (!option->apply(options, value, why)) {
            err << "lanx-tool solve: " << why << '\n';
            return UsageError;
        }
    }
    // Tries count as asked when --tries is set or --refutations differs from its default.
    const bool triesAsked = options.treeOptions.tries
        || options.treeOptions.maxRefutations != solver::TreeOptions {}.maxRefutations;
    if (options.batch) {
        // A batch takes no positional arguments and none of the per-problem output options.
        if (!rest.empty() || options.allKeys || options.tree || options.json || triesAsked
            || options.setPlay) {
            err << "lanx-tool solve: expected " << SolveUsage << '\n';
            return UsageError;
        }
        const auto items
            = *options.batch == "-" ? ReadBatchStream(in, err) : ReadBatchFile(*options.batch, err);
        if (!items)
            return UsageError;
        // Several problems at once share the cores; one at a time takes them all.
        const int jobs = options.jobs == 0 ? 1 : options.jobs;
        // With several jobs and no --threads, each solver uses one thread, so the jobs do not each
        // claim every core.
        if (options.settings.threads == 0 && jobs > 1)
            options.settings.threads = 1;
        return RunBatch(*items, jobs, options.settings, out);
    }
    if (options.jobs != 0) {
        err << "lanx-tool solve: --jobs is for --batch\n";
        return UsageError;
    }
    std::optional<Problem> problem;
    // One positional argument is a puzzle file, and two are a FEN and a stipulation. An unknown
    // option left among them fails here.
    if (rest.size() == 1 && !rest[0].starts_with("--")) {
        problem = ReadPuzzle(rest[0], err);
        if (!problem)
            return UsageError;
    } else if (rest.size() == 2 && !rest[0].starts_with("--")) {
        const rules::FenResult parsed = ReadFenArgument("solve", rest[0], err);
        if (!parsed.node)
            return UsageError;
        problem = Problem { *parsed.node, 0, parsed.halfMoveClock };
        if (!ReadStipulation(rest[1], *problem)) {
            err << "lanx-tool solve: " << StipulationError << '\n';
            return UsageError;
        }
    } else {
        err << "lanx-tool solve: expected " << SolveUsage << '\n';
        return UsageError;
    }
    const solver::Genre genre = problem->genre;
    // A help-mate's answer is every solution, in text or JSON; the tree's options are for the
    // other genres, and set play is a help-mate's.
    if (genre == solver::Genre::Help ? triesAsked : (triesAsked || options.json) && !options.tree) {
        err << "lanx-tool solve: "
            << (genre == solver::Genre::Help ? "--tries and --refutations are not for help-mates"
                                             : "--tries, --refutations and --json are for --tree")
            << '\n';
        return UsageError;
    }
    if (options.setPlay && genre != solver::Genre::Help) {
        err << "lanx-tool solve: --set is for help-mates\n";
        return UsageError;
    }
    if (genre == solver::Genre::Direct) {
        solver::MateSolver solver(options.settings);
        if (options.tree) {
            // The interrupt stop covers only the tree build; the plain direct solve below runs
            // without one.
            const InterruptStop stop(solver);
            return ReportTree(
                *problem, options,
                [&] {
                    solver.ClearCache();
                    solver.ResetPositionCounter();
                    return solver::BuildSolutionTree(
                        solver, problem->start, problem->n, options.treeOptions);
                },
                [&] { return solver.PositionCounter(); }, out, err);
        }
        return Report(*problem, Solve(solver, *problem, options.allKeys), out, err);
    }
    solver::GenreSolver solver(genre, options.settings.cacheBits);
    // The genre solver's interrupt stop covers help-mates, trees and plain key searches alike.
    const InterruptStop stop(solver);
    if (genre == solver::Genre::Help) {
        // A help-mate always searches for every solution, whatever --all says.
        return ReportHelp(*problem,
            SolveGenre(solver, *problem, true, options.setPlay, options.settings.threads),
            options.json, out, err);
    }
    if (options.tree) {
        return ReportTree(
            *problem, options,
            [&] {
                solver.ClearCache();
                solver.ResetPositionCounter();
                return solver::BuildGenreTree(
                    solver, problem->start, problem->Stipulation(), options.treeOptions);
            },
            [&] { return solver.PositionCounter(); }, out, err);
    }
    return Report(*problem,
        SolveGenre(solver, *problem, options.allKeys, false, options.settings.threads), out, err);
}

} // namespace cli
