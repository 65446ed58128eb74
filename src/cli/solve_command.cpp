#include "cli/solve_command.h"

#include "cli/command.h"
#include "files/game_file_reader.h"
#include "rules/fen.h"
#include "rules/notation.h"
#include "solver/solve_mate.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

namespace {

struct Problem {
    rules::PositionNode start {};
    int n = 0;
};

struct Timed {
    solver::MateOutcome outcome;
    std::uint64_t positions = 0;
    double seconds = 0;
};

// N as a whole number 1..9, or 0.
int ParseMoveCount(std::string_view text)
{
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > solver::MaxLevels)
        return 0;
    return n;
}

// The notation the move list shows, without its padding.
std::string Notation(const rules::PositionNode& start, rules::PackedMove key)
{
    std::string text = rules::PackedMoveNotation(start, key);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

Timed Solve(solver::MateSolver& solver, const Problem& problem, bool allKeys)
{
    solver.ClearCache();
    solver.ResetPositionCounter();
    const auto start = std::chrono::steady_clock::now();
    Timed timed;
    timed.outcome = solver::SolveMate(solver, problem.start, problem.n, allKeys);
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
    default:
        return UsageError;
    }
}

// Prints the report of one problem in several lines.
int Report(const Problem& problem, const Timed& timed, std::ostream& out, std::ostream& err)
{
    const solver::MateOutcome& outcome = timed.outcome;
    if (outcome.status == solver::MateStatus::BadPosition) {
        err << "lanx-tool solve: position cannot be solved: " << outcome.error << '\n';
        return UsageError;
    }
    if (outcome.status == solver::MateStatus::NotSolvable) {
        out << "HIBÁS FELADVÁNY " << problem.n << " lépésben nem oldható meg\n";
    } else {
        if (outcome.length < problem.n)
            out << "HIBÁS KITŰZÉS - Matt " << outcome.length << " lépésben (stated " << problem.n
                << ")\n";
        out << "mate in " << outcome.length << '\n';
        int index = 0;
        for (const rules::PackedMove key : outcome.keys)
            out << "key " << ++index << ": " << Notation(problem.start, key) << ' '
                << solver::FromToText(key) << '\n';
    }
    out << "positions " << timed.positions << '\n';
    out << "seconds " << Seconds(timed.seconds) << '\n';
    return StatusOf(outcome);
}

// One result line of a batch: "FEN;N;mate in d;keys;positions;seconds".
void BatchLine(const Problem& problem, const Timed& timed, std::ostream& out)
{
    const solver::MateOutcome& outcome = timed.outcome;
    out << rules::FenFromNode(problem.start) << ';' << problem.n << ';';
    if (outcome.status == solver::MateStatus::BadPosition) {
        out << "error " << outcome.error << '\n';
        return;
    }
    if (outcome.status == solver::MateStatus::NotSolvable) {
        out << "no mate";
    } else {
        out << "mate in " << outcome.length << ';';
        const char* separator = "";
        for (const rules::PackedMove key : outcome.keys) {
            out << separator << solver::FromToText(key) << ' ' << Notation(problem.start, key);
            separator = ", ";
        }
    }
    out << ";positions " << timed.positions << ";seconds " << Seconds(timed.seconds) << '\n';
}

// The problem of a batch line "FEN;N", or why it is not one.
std::optional<Problem> ParseBatchLine(std::string_view line, std::string& why)
{
    const std::size_t split = line.rfind(';');
    if (split == std::string_view::npos) {
        why = "expected FEN;N";
        return std::nullopt;
    }
    std::string_view count = line.substr(split + 1);
    while (!count.empty() && (count.back() == ' ' || count.back() == '\r'))
        count.remove_suffix(1);
    Problem problem;
    problem.n = ParseMoveCount(count);
    if (problem.n == 0) {
        why = "N must be a whole number from 1 to 9";
        return std::nullopt;
    }
    const rules::FenResult parsed = rules::NodeFromFen(line.substr(0, split));
    if (!parsed.node) {
        why = parsed.error;
        return std::nullopt;
    }
    problem.start = *parsed.node;
    return problem;
}

int RunBatch(std::string_view path, std::ostream& out, std::ostream& err)
{
    std::ifstream in { std::string(path), std::ios::binary };
    if (!in) {
        err << "lanx-tool solve: cannot read " << path << '\n';
        return UsageError;
    }
    solver::MateSolver solver;
    int status = 0;
    int lineNumber = 0;
    double total = 0;
    int problems = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#')
            continue;
        std::string why;
        const std::optional<Problem> problem = ParseBatchLine(line, why);
        if (!problem) {
            out << "line " << lineNumber << ": error " << why << '\n';
            status = UsageError;
            continue;
        }
        const Timed timed = Solve(solver, *problem, true);
        BatchLine(*problem, timed, out);
        total += timed.seconds;
        ++problems;
        status = std::max(status, StatusOf(timed.outcome));
    }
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
    if (file->fileKind != files::KindPuzzle || file->positions.empty()) {
        err << "lanx-tool solve: " << path << " is not a puzzle file\n";
        return std::nullopt;
    }
    return Problem { file->positions.front(), file->problemMoveCount };
}

constexpr std::string_view Synopsis
    = "expected \"<FEN>\" <N> [--all], <file.rejt> [--all] or --batch <file>";

} // namespace

int RunSolve(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 2 && args[0] == "--batch")
        return RunBatch(args[1], out, err);
    const bool allKeys = !args.empty() && args.back() == "--all";
    const auto rest = args.first(args.size() - (allKeys ? 1 : 0));
    std::optional<Problem> problem;
    if (rest.size() == 1 && !rest[0].starts_with("--")) {
        problem = ReadPuzzle(rest[0], err);
        if (!problem)
            return UsageError;
    } else if (rest.size() == 2 && !rest[0].starts_with("--")) {
        const rules::FenResult parsed = rules::NodeFromFen(rest[0]);
        if (!parsed.node) {
            err << "lanx-tool solve: " << parsed.error << '\n';
            return UsageError;
        }
        const int n = ParseMoveCount(rest[1]);
        if (n == 0) {
            err << "lanx-tool solve: N must be a whole number from 1 to 9\n";
            return UsageError;
        }
        problem = Problem { *parsed.node, n };
    } else {
        err << "lanx-tool solve: " << Synopsis << '\n';
        return UsageError;
    }
    solver::MateSolver solver;
    return Report(*problem, Solve(solver, *problem, allKeys), out, err);
}

} // namespace cli
