/*
 * Reads one game from a PGN file or a game file, has an outside engine score every position of its
 * main line, grades each move by the scores before and after it, and writes the game out as PGN
 * with a glyph and an eval comment on each move. ParseArgs checks the arguments first and ReadGame
 * loads the game. RunAnnotate then finds and starts the engine, collects one score per position
 * and builds the annotations. Any failure writes one line to err and returns a non-zero status.
 */
#include "cli/annotate_command.h"

#include "cli/command.h"
#include "engine/engine_runner.h"
#include "engine/engine_settings.h"
#include "engine/evaluation.h"
#include "engine/game_review.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "platform/program_folders.h"
#include "platform/quoted_text.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

// Exit status for a game or engine failure; wrong arguments return UsageError instead.
constexpr int Failed = 1;
constexpr int DefaultDepth = 14;
constexpr int MaxDepth = 99;
constexpr int MaxMoveTimeMs = 600000;

struct AnnotateArgs {
    std::string_view game;
    int number = 1;
    bool numberGiven = false;
    // Without --depth or --movetime, every search goes to depth 14.
    engine::SearchLimit limit { engine::SearchLimit::Kind::Depth, DefaultDepth };
    std::string enginePath;
};

// Takes the arguments apart; nothing when they are wrong.
std::optional<AnnotateArgs> ParseArgs(std::span<const std::string_view> args)
{
    AnnotateArgs parsed;
    bool limitGiven = false;
    std::vector<std::string_view> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Any argument that is not one of the four options counts as a path; the path count is
        // checked after the loop, so two paths or none fail there.
        if (arg != "--game" && arg != "--depth" && arg != "--movetime" && arg != "--engine") {
            paths.push_back(arg);
            continue;
        }
        // An option given as the last argument has no value and fails.
        if (++i == args.size())
            return std::nullopt;
        const std::string_view value = args[i];
        if (arg == "--engine") {
            if (value.empty())
                return std::nullopt;
            parsed.enginePath = std::string(value);
            continue;
        }
        // exchange sets limitGiven and returns its old value, so a second limit option fails
        // whichever came first, and a repeated --depth fails too; --game may repeat, the last one
        // winning.
        if (arg != "--game" && std::exchange(limitGiven, true))
            return std::nullopt; // --depth and --movetime exclude each other
        // The upper bound depends on the option: --game up to 1 << 20 (1048576), --depth up to 99,
        // --movetime up to 600000 ms; the lower bound is always 1.
        const auto number = WholeNumber(value, 1,
            arg == "--game"        ? 1 << 20
                : arg == "--depth" ? MaxDepth
                                   : MaxMoveTimeMs);
        if (!number)
            return std::nullopt;
        if (arg == "--game") {
            parsed.number = *number;
            parsed.numberGiven = true;
        } else {
            parsed.limit = { arg == "--depth" ? engine::SearchLimit::Kind::Depth
                                              : engine::SearchLimit::Kind::MoveTime,
                *number };
        }
    }
    if (paths.size() != 1)
        return std::nullopt;
    parsed.game = paths[0];
    return parsed;
}

// The game to annotate, with the header a PGN game came with.
struct GameToAnnotate {
    files::GameFile file;
    std::optional<files::PgnImport> pgn;
};

// Game K of a PGN file, or a game file.
files::Expected<GameToAnnotate> ReadGame(const AnnotateArgs& args)
{
    const std::string path(args.game);
    if (files::IsPgnPath(path)) {
        auto imported = files::ImportPgnFile(path, args.number);
        if (!imported)
            return files::Expected<GameToAnnotate>::Fail(std::move(imported.failure));
        // The file is copied out before the import is moved into the result, which keeps the
        // import for its header.
        files::GameFile file = imported->analysed.file;
        return files::Expected<GameToAnnotate>::Ok({ std::move(file), std::move(*imported) });
    }
    auto read = files::QuickReadAnalyserFileByName(path);
    if (!read)
        return files::Expected<GameToAnnotate>::Fail(std::move(read.failure));
    return files::Expected<GameToAnnotate>::Ok({ std::move(read->file), std::nullopt });
}

// A progress bar on one terminal line.
void ShowProgress(std::ostream& err, std::size_t done, std::size_t total)
{
    constexpr std::size_t Width = 30;
    // An empty total draws the bar full; otherwise integer division, e.g. done 5 of total 20 fills
    // 5*30/20 = 7 cells.
    const std::size_t filled = total == 0 ? Width : done * Width / total;
    // The carriage return redraws the same line; the newline is written only once done reaches
    // total.
    err << "\r[" << std::string(filled, '#') << std::string(Width - filled, '.') << "] " << done
        << '/' << total << (done == total ? "\n" : "") << std::flush;
}

} // namespace

int RunAnnotate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const std::optional<AnnotateArgs> parsed = ParseArgs(args);
    if (!parsed) {
        err << "lanx-tool annotate: expected <game.pgn|game.Lanx> [--game K] [--depth D | "
               "--movetime MS] [--engine PATH], D 1-99, MS 1-600000\n";
        return UsageError;
    }
    // numberGiven tells an explicit --game from the default 1, so only an explicit one on a game
    // file is refused.
    if (parsed->numberGiven && !files::IsPgnPath(parsed->game)) {
        err << "lanx-tool annotate: --game is for PGN files; a game file holds one game\n";
        return UsageError;
    }
    const auto game = ReadGame(*parsed);
    if (!game) {
        err << "lanx-tool annotate: " << platform::QuotedInput(parsed->game) << ": "
            << files::Describe(game.failure) << '\n';
        return Failed;
    }
    // The engine the analyser was given, unless the command line names one.
    const platform::ProgramFolders folders
        = platform::DecideFolders(platform::SystemFolderSources());
    engine::EngineSettings settings
        = engine::LoadEngineSettings(folders.settings + engine::EngineSettingsFileName);
    if (!parsed->enginePath.empty())
        settings.path = parsed->enginePath;
    // One line of analysis is asked for, the single score each position needs.
    settings.options.lines = 1;
    const char* searchPath = std::getenv("PATH");
    // An unset PATH is passed on as an empty string.
    const std::string path = engine::LocateEngine(settings.path, searchPath ? searchPath : "");
    // Messages name the configured engine path, or "stockfish" when none is set.
    const std::string named
        = platform::QuotedInput(settings.path.empty() ? "stockfish" : settings.path);
    if (path.empty()) {
        err << "lanx-tool annotate: "
            << engine::ProblemText(engine::MissingEngine(settings.path), named) << '\n';
        return Failed;
    }

    const std::vector<rules::PositionNode>& positions = game->file.positions;
    const std::vector<rules::PackedMove> moves = files::StoredMoves(positions);

    engine::EngineRunner runner(settings.options);
    if (const auto problem = runner.Start(path)) {
        err << "lanx-tool annotate: " << engine::ProblemText(*problem, named) << '\n';
        return Failed;
    }
    // The bar is drawn only when err is the process's standard error and that is a terminal, so a
    // caller's own stream or redirected output gets no bar.
    const bool bar = &err == &std::cerr && ::isatty(STDERR_FILENO);
    std::vector<engine::Score> scores;
    // positions holds the start plus one node per stored move; line takes the first moves.size()+1
    // of them, e.g. 40 moves give 41 positions.
    const std::vector<rules::PositionNode> line(
        positions.begin(), positions.begin() + moves.size() + 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (bar)
            ShowProgress(err, i, line.size());
        // A position BoardScore scores by itself is not sent to the engine.
        if (const auto board = engine::BoardScore(line[i])) {
            scores.push_back(*board);
            continue;
        }
        // Position i is searched as the start position followed by the first i moves.
        const std::vector<rules::PackedMove> played(moves.begin(), moves.begin() + i);
        const engine::SearchResult result = runner.Search(line.front(), played, parsed->limit);
        // A search with no problem but no white score is reported as Garbage; the bar's line is
        // ended first so the message starts on a line of its own.
        if (result.problem || !result.white) {
            if (bar)
                err << '\n';
            err << "lanx-tool annotate: "
                << engine::ProblemText(
                       result.problem.value_or(engine::EngineProblem::Garbage), named)
                << '\n';
            return Failed;
        }
        scores.push_back(*result.white);
    }
    if (bar)
        ShowProgress(err, line.size(), line.size());
    runner.Quit();

    std::vector<files::MoveAnnotation> annotations;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        files::MoveAnnotation note;
        // Move i is graded from the scores of positions i and i+1, seen from the side that moved.
        note.glyph
            = engine::GradeGlyph(engine::GradeMove(scores[i], scores[i + 1], line[i].sideToMove));
        // No eval comment follows a move whose resulting position BoardScore scores by itself.
        if (!engine::BoardScore(line[i + 1]))
            note.comment = "[%eval " + engine::PgnEvalText(scores[i + 1]) + "]";
        annotations.push_back(std::move(note));
    }
    // A PGN import is written back with its own header; a game file is written from the file
    // itself.
    out << (game->pgn ? files::PgnFromImport(*game->pgn, annotations)
                      : files::PgnFromGameFile(game->file, annotations));
    return 0;
}

} // namespace cli
