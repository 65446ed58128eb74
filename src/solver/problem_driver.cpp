#include "solver/problem_driver.h"

#include "game/move_list.h"
#include "rules/apply_move.h"
#include "rules/notation.h"
#include "solver/solve_mate.h"

#include <optional>

namespace solver {

namespace {

// The last `count` characters of a UTF-8 text (characters, not bytes).
std::string LastCharacters(std::string_view text, std::size_t count)
{
    std::size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
            --count;
    }
    return std::string(text.substr(start));
}

std::string Heading(bool analysis) { return std::string(analysis ? HeadingAnalysis : HeadingOpti); }

StatusLine Normal(std::string_view text) { return StatusLine { std::string(text), false }; }

StatusLine SideLabel(const rules::PositionNode& node)
{
    return StatusLine { game::SideToMoveText(node.sideToMove), true };
}

// Plays a key from C[level] into D[level] and makes it the position to show.
void PlayKey(MateSolver& solver, int level, rules::PackedMove key, DriverReport& report)
{
    SearchLevel& l = solver.Level(level);
    rules::ApplyPackedMove(l.attacker, l.defender, key);
    report.current = l.defender;
    report.moveText = rules::PackedMoveNotation(l.attacker, key, l.defender);
}

bool IsMated(const rules::PositionNode& node)
{
    rules::MoveList scratch;
    return rules::LegalMoves(node, scratch) == rules::NoMovesMated;
}

} // namespace

PressDecision DecideSolvePress(bool firstMovePending, bool resolveHintShown)
{
    if (firstMovePending)
        return PressDecision::Solve;
    if (resolveHintShown)
        return PressDecision::ClearInfoAndSolve;
    return PressDecision::ShowResolveHint;
}

namespace {

// Analysis mode after the first key of `level`: lists and plays every further key, plays the
// last one again marked "=", and labels an early mate (with its provisional mate line) or the
// side to move. False when the search was stopped.
bool ListEveryKey(MateSolver& solver, int level, game::PuzzleRun& puzzle,
    std::string_view earlyMateLabel, DriverReport& report)
{
    while (solver.NextKeySearch(level)) {
        PlayKey(solver, level, solver.KeyAt(level), report);
        puzzle.AddKey(solver.KeyAt(level), report.current, report.moveText);
    }
    if (solver.Stopped()) {
        report.stopped = true;
        return false;
    }
    const rules::MoveList& keys = puzzle.State().puzzle.KeyMoveList;
    PlayKey(solver, level, keys.moves[keys.count - 1], report);
    puzzle.CompleteKeys();
    if (IsMated(report.current)) {
        report.status = Normal(earlyMateLabel);
        puzzle.ShowProvisionalMate();
    } else {
        report.status = SideLabel(report.current);
    }
    return true;
}

// The search's verdict that the puzzle has no solution: the first position is closed.
void ReportUnsolved(const rules::PositionNode& first, DriverReport& report)
{
    report.current = first;
    report.current.result = rules::ResultCode::ProblemClosed;
    report.closed = true;
    report.status = Normal(PuzzleUnsolvable);
}

} // namespace

DriverReport SolveProblem(MateSolver& solver, const rules::PositionNode& first,
    game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed)
{
    const ProblemState& state = puzzle.State().puzzle;
    DriverReport report;
    report.current = first;
    // Each solve is a search of its own: its counts describe it, not an earlier one's cache.
    solver.ClearCache();
    puzzle.BeginSearch(
        rules::SideOf(first.sideToMove), first.moveNumber, Heading(state.analysisRun));
    for (;;) {
        const int n = state.ProblemMoveCount;
        puzzle.SearchMateIn(n);
        solver.ResetPositionCounter();
        const ShortestMate shortest = FindShortestMate(solver, first, n);
        if (shortest.status == MateStatus::Stopped) {
            report.stopped = true;
            return report;
        }
        if (shortest.status == MateStatus::BadPosition && n >= 1 && n <= MaxLevels) {
            // Not a verdict on the problem: the search refused the position itself.
            ReportUnsolved(first, report);
            report.positionError = shortest.error;
            puzzle.FindUnsolvable("  " + std::string(PuzzleUnsolvable), elapsed());
            return report;
        }
        const int d = shortest.length;
        if (d == 0) {
            ReportUnsolved(first, report);
            puzzle.FindUnsolvable(
                "  HIBÁS FELADVÁNY " + std::to_string(n) + " lépésben nem oldható meg", elapsed());
            return report;
        }
        const rules::PackedMove key = solver.KeyAt(d);
        solver.Level(n).attacker = first;
        PlayKey(solver, n, key, report);
        if (d < n) {
            const std::string error = "HIBÁS KITŰZÉS - Matt " + std::to_string(d) + " lépésben";
            const std::int64_t seconds = elapsed();
            puzzle.FindWronglyStated(key, d, error, seconds,
                { "   HIBÁS KITŰZÉS", LastCharacters(error, 15),
                    "Idő(sec): " + std::to_string(seconds), "", Heading(state.analysisRun) });
            continue;
        }
        // Outside analysis the key of a mate in one ends the puzzle.
        puzzle.ListKey(key, report.current, report.moveText, !state.analysisRun && n == 1);
        break;
    }
    const int level = state.ProblemLevel;
    if (state.analysisRun) {
        if (!ListEveryKey(solver, level, puzzle, "KORAI MATT_MaxN", report))
            return report;
        if (level == 1)
            report.status = Normal(PuzzleEnd);
    } else {
        report.status = SideLabel(report.current);
        if (level == 1) {
            report.current.result = rules::ResultCode::ProblemClosed;
            report.closed = true;
            report.status = Normal(PuzzleEnd);
        }
    }
    puzzle.LevelDone(elapsed());
    return report;
}

DriverReport SelectKey(
    MateSolver& solver, game::PuzzleRun& puzzle, bool previous, const rules::PositionNode& current)
{
    const ProblemState& state = puzzle.State().puzzle;
    DriverReport report;
    report.current = current;
    if (state.KeyMoveList.cursor != -1 || state.KeyMoveList.count < 1)
        return report;
    // The keys are those of the level above the answer's.
    const int level = state.ProblemLevel + 1;
    const rules::PackedMove key = puzzle.SelectKey(previous);
    if (level >= 1 && level <= MaxLevels)
        PlayKey(solver, level, key, report);
    if (level > 1) {
        if (IsMated(report.current)) {
            report.status = Normal(previous ? "KORAI MATTup" : "KORAI MATTdown");
            puzzle.ShowProvisionalMate();
        } else {
            report.status = SideLabel(report.current);
        }
    }
    return report;
}

namespace {

// Searches the remaining mate after the user's reply; false with the report saying why when
// there is none (a halt: the problem was not sound) or the search was stopped.
bool SearchReply(MateSolver& solver, int level, const rules::PositionNode& current,
    std::string_view haltText, DriverReport& report)
{
    report.current = current;
    if (level < 1 || level > MaxLevels) {
        report.haltMessage = std::string(haltText);
        return false;
    }
    solver.Level(level).attacker = current;
    if (solver.MateSearch(level))
        return true;
    report.stopped = solver.Stopped();
    if (!report.stopped)
        report.haltMessage = std::string(haltText);
    return false;
}

// The answer in analysis, after the search found a key: every key of the level listed, the
// last one played. True when the search ran to its end (its time is the answer's).
bool AnswerAnalysis(MateSolver& solver, int level, game::PuzzleRun& puzzle, DriverReport& report)
{
    puzzle.DropProvisionalMate();
    PlayKey(solver, level, solver.KeyAt(level), report);
    puzzle.ListKey(solver.KeyAt(level), report.current, report.moveText, false);
    if (!ListEveryKey(solver, level, puzzle, "KORAI MATT_ordovizsg", report))
        return false;
    if (level == 1)
        report.status = Normal(PuzzleEnd);
    return true;
}

// The answer outside analysis, after the search found a key: that first key, or one that
// mates at once. True when the first key is played after the search ran to its end (its time
// is the answer's); a mate closes the puzzle instead.
bool AnswerOpti(MateSolver& solver, int level, game::PuzzleRun& puzzle, DriverReport& report)
{
    const rules::PackedMove first = solver.KeyAt(level);
    // The key list keeps the first key found, whichever key is played.
    auto finishWithMate = [&](rules::PackedMove key) {
        PlayKey(solver, level, key, report);
        puzzle.ListKey(first, report.current, report.moveText, true);
        report.current.result = rules::ResultCode::ProblemClosed;
        report.closed = true;
        report.status = Normal(PuzzleEnd);
        return false;
    };
    // A key that mates at once is preferred to the first key found.
    if (IsMated(solver.Level(level).defender))
        return finishWithMate(first);
    while (solver.NextKeySearch(level)) {
        const rules::PackedMove key = solver.KeyAt(level);
        if (IsMated(solver.Level(level).defender))
            return finishWithMate(key);
    }
    if (solver.Stopped()) {
        report.stopped = true;
        return false;
    }
    PlayKey(solver, level, first, report);
    puzzle.ListKey(first, report.current, report.moveText, false);
    report.status = SideLabel(report.current);
    return true;
}

} // namespace

DriverReport AnswerReply(MateSolver& solver, const rules::PositionNode& current,
    game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed)
{
    const int level = puzzle.State().puzzle.ProblemLevel;
    const bool analysis = puzzle.State().puzzle.analysisRun;
    DriverReport report;
    std::optional<std::int64_t> searchSeconds;
    if (SearchReply(solver, level, current, analysis ? StopAnalysis : StopOpti, report)
        && (analysis ? AnswerAnalysis(solver, level, puzzle, report)
                     : AnswerOpti(solver, level, puzzle, report)))
        searchSeconds = elapsed();
    puzzle.LevelDone(searchSeconds);
    return report;
}

std::optional<rules::PackedMove> WatchMateInN(
    MateSolver& solver, const rules::PositionNode& node, int n)
{
    const ShortestMate shortest = FindShortestMate(solver, node, n);
    if (shortest.status != MateStatus::Solved)
        return std::nullopt;
    return solver.KeyAt(shortest.length);
}

} // namespace solver
