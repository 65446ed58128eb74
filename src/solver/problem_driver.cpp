#include "solver/problem_driver.h"

#include "rules/apply_move.h"
#include "rules/notation.h"
#include "solver/solve_mate.h"

#include <algorithm>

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

void SetSingleKey(ProblemState& state, rules::PackedMove key)
{
    state.KeyMoveList.count = 1;
    state.KeyMoveList.cursor = 1;
    state.KeyMoveList.moves[0] = key;
}

void AddKey(ProblemState& state, rules::PackedMove key)
{
    if (state.KeyMoveList.count < rules::MoveListCapacity)
        state.KeyMoveList.moves[state.KeyMoveList.count++] = key;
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

void DropProvisionalMate(ProblemState& state, game::MoveLines& lines)
{
    if (state.ProvisionalMateLine && !lines.empty())
        lines.pop_back();
    state.ProvisionalMateLine = false;
}

// Marks the last line as the line of the key being played and closes the key list.
void MarkLastKey(ProblemState& state, game::MoveLines& lines)
{
    if (!lines.empty() && !lines.back().empty()) {
        lines.back()[0] = '=';
        state.keyLine = lines.size() - 1;
    }
    state.KeyMoveList.cursor = -1;
    state.SelectedKey = state.KeyMoveList.count;
}

} // namespace

PressDecision DecideSolvePress(bool firstMovePending, std::string_view infoLine)
{
    if (firstMovePending)
        return PressDecision::Solve;
    if (!infoLine.empty() && infoLine.front() != ' ')
        return PressDecision::ClearInfoAndSolve;
    return PressDecision::ShowResolveHint;
}

void AppendSolutionMove(game::MoveLines& lines, const rules::PositionNode& after,
    std::string_view moveText, const ProblemState& state)
{
    if (after.sideToMove != rules::White) {
        std::string line = game::MoveNumberField(after.moveNumber) + " " + std::string(moveText);
        line[0] = ' ';
        lines.push_back(line);
        return;
    }
    if (state.AttackerSide == rules::Black
        && (after.moveNumber == state.startMoveNumber || state.KeyMoveList.count > 1)) {
        std::string line = "  " + std::to_string(after.moveNumber) + ".        ";
        line = line.substr(line.size() - 12);
        line[0] = ' ';
        lines.push_back(line);
    }
    if (state.KeyMoveList.cursor == -1 && state.SelectedKey < state.KeyMoveList.count)
        lines.emplace_back(12, ' ');
    if (lines.empty()) {
        // A black move with nothing before it still needs its number field.
        std::string line = game::MoveNumberField(after.moveNumber) + "        ";
        line[0] = ' ';
        lines.push_back(line);
    }
    lines.back() += " " + std::string(moveText);
}

namespace {

// Analysis mode after the first key of `level`: lists and plays every further key, plays the
// last one again marked "=", and labels an early mate (with its provisional " MATT" line) or
// the side to move. False when the search was stopped.
bool ListEveryKey(MateSolver& solver, int level, ProblemState& state, game::MoveLines& lines,
    std::string_view earlyMateLabel, DriverReport& report)
{
    while (solver.NextKeySearch(level)) {
        AddKey(state, solver.KeyAt(level));
        PlayKey(solver, level, solver.KeyAt(level), report);
        AppendSolutionMove(lines, report.current, report.moveText, state);
    }
    if (solver.Stopped()) {
        report.stopped = true;
        return false;
    }
    PlayKey(solver, level, state.KeyMoveList.moves[state.KeyMoveList.count - 1], report);
    MarkLastKey(state, lines);
    if (IsMated(report.current)) {
        report.status = Normal(earlyMateLabel);
        lines.emplace_back(MateLine);
        state.ProvisionalMateLine = true;
    } else {
        report.status = SideLabel(report.current);
    }
    return true;
}

} // namespace

DriverReport SolveProblem(MateSolver& solver, const rules::PositionNode& first, ProblemState& state,
    game::MoveLines& lines, const ElapsedSeconds& elapsed)
{
    DriverReport report;
    report.current = first;
    // Each solve is a search of its own: its counts describe it, not an earlier one's cache.
    solver.ClearCache();
    state.AttackerSide = rules::SideOf(first.sideToMove);
    state.startMoveNumber = first.moveNumber;
    state.KeyMoveList.count = 0;
    state.KeyMoveList.cursor = 0;
    state.keyLine.reset();
    lines.clear();
    lines.push_back(Heading(state.analysisRun));
    for (;;) {
        const int n = state.ProblemMoveCount;
        state.ProblemLevel = n;
        state.ProvisionalMateLine = false;
        solver.ResetPositionCounter();
        const ShortestMate shortest = FindShortestMate(solver, first, n);
        if (shortest.status == MateStatus::Stopped) {
            report.stopped = true;
            return report;
        }
        if (shortest.status == MateStatus::BadPosition && n >= 1 && n <= MaxLevels) {
            // Not a verdict on the problem: the search refused the position itself.
            lines.clear();
            lines.push_back("  " + std::string(PuzzleUnsolvable));
            report.current = first;
            report.current.result = rules::ResultCode::ProblemClosed;
            report.closed = true;
            report.status = Normal(PuzzleUnsolvable);
            report.positionError = shortest.error;
            state.lastSearchSeconds = elapsed();
            return report;
        }
        const int d = shortest.length;
        if (d == 0) {
            lines.clear();
            lines.push_back("  HIBÁS FELADVÁNY " + std::to_string(n) + " lépésben nem oldható meg");
            report.current = first;
            report.current.result = rules::ResultCode::ProblemClosed;
            report.closed = true;
            report.status = Normal(PuzzleUnsolvable);
            state.lastSearchSeconds = elapsed();
            return report;
        }
        const rules::PackedMove key = solver.KeyAt(d);
        solver.Level(n).attacker = first;
        PlayKey(solver, n, key, report);
        SetSingleKey(state, key);
        if (d < n) {
            state.statementError = "HIBÁS KITŰZÉS - Matt " + std::to_string(d) + " lépésben";
            state.ProblemMoveCount = d;
            state.lastSearchSeconds = elapsed();
            lines.clear();
            lines.push_back("   HIBÁS KITŰZÉS");
            lines.push_back(LastCharacters(state.statementError, 15));
            lines.push_back("Idő(sec): " + std::to_string(state.lastSearchSeconds));
            lines.emplace_back();
            lines.push_back(Heading(state.analysisRun));
            continue;
        }
        AppendSolutionMove(lines, report.current, report.moveText, state);
        break;
    }
    const int level = state.ProblemLevel;
    if (state.analysisRun) {
        if (!ListEveryKey(solver, level, state, lines, "KORAI MATT_MaxN", report))
            return report;
        if (level == 1)
            report.status = Normal(PuzzleEnd);
    } else {
        report.status = SideLabel(report.current);
        if (level == 1) {
            report.current.result = rules::ResultCode::ProblemClosed;
            report.closed = true;
            report.status = Normal(PuzzleEnd);
            lines.emplace_back(MateLine);
        }
    }
    state.lastSearchSeconds = elapsed();
    state.ProblemLevel = level - 1;
    return report;
}

DriverReport SelectKey(MateSolver& solver, ProblemState& state, game::MoveLines& lines,
    bool previous, const rules::PositionNode& current)
{
    DriverReport report;
    report.current = current;
    if (state.KeyMoveList.cursor != -1 || state.KeyMoveList.count < 1)
        return report;
    state.ProblemLevel += 1;
    const int level = state.ProblemLevel;
    if (state.ProvisionalMateLine && level > 1)
        DropProvisionalMate(state, lines);
    const bool canMove
        = previous ? state.SelectedKey > 1 : state.SelectedKey < state.KeyMoveList.count;
    // A list emptied since the keys were listed has no mark left to move.
    if (canMove && state.keyLine && *state.keyLine < lines.size()) {
        const std::size_t marked = *state.keyLine;
        const std::size_t target = previous ? marked - 1 : marked + 1;
        if (target < lines.size() && !lines[marked].empty() && !lines[target].empty()) {
            lines[marked][0] = ' ';
            lines[target][0] = '=';
            state.keyLine = target;
            state.SelectedKey += previous ? -1 : 1;
        }
    }
    const int selected = std::clamp(state.SelectedKey, 1, state.KeyMoveList.count);
    if (level >= 1 && level <= MaxLevels)
        PlayKey(solver, level, state.KeyMoveList.moves[selected - 1], report);
    if (level > 1) {
        if (IsMated(report.current)) {
            report.status = Normal(previous ? "KORAI MATTup" : "KORAI MATTdown");
            lines.emplace_back(MateLine);
            state.ProvisionalMateLine = true;
        } else {
            report.status = SideLabel(report.current);
        }
    }
    state.ProblemLevel = level - 1;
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

} // namespace

DriverReport AnswerReply(MateSolver& solver, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed)
{
    const int level = state.ProblemLevel;
    DriverReport report = state.analysisRun
        ? AnswerReplyAnalysis(solver, level, current, state, lines, elapsed)
        : AnswerReplyOpti(solver, level, current, state, lines, elapsed);
    state.ProblemLevel = level - 1;
    return report;
}

DriverReport AnswerReplyAnalysis(MateSolver& solver, int level, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed)
{
    DriverReport report;
    if (!SearchReply(solver, level, current, StopAnalysis, report))
        return report;
    SetSingleKey(state, solver.KeyAt(level));
    DropProvisionalMate(state, lines);
    PlayKey(solver, level, solver.KeyAt(level), report);
    AppendSolutionMove(lines, report.current, report.moveText, state);
    if (!ListEveryKey(solver, level, state, lines, "KORAI MATT_ordovizsg", report))
        return report;
    if (level == 1)
        report.status = Normal(PuzzleEnd);
    state.lastSearchSeconds = elapsed();
    return report;
}

DriverReport AnswerReplyOpti(MateSolver& solver, int level, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed)
{
    DriverReport report;
    if (!SearchReply(solver, level, current, StopOpti, report))
        return report;
    const rules::PackedMove first = solver.KeyAt(level);
    state.KeyMoveList.moves[0] = first;
    auto finishWithMate = [&](rules::PackedMove key) {
        PlayKey(solver, level, key, report);
        AppendSolutionMove(lines, report.current, report.moveText, state);
        report.current.result = rules::ResultCode::ProblemClosed;
        report.closed = true;
        lines.emplace_back(MateLine);
        report.status = Normal(PuzzleEnd);
        return report;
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
        return report;
    }
    PlayKey(solver, level, first, report);
    AppendSolutionMove(lines, report.current, report.moveText, state);
    report.status = SideLabel(report.current);
    state.lastSearchSeconds = elapsed();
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
