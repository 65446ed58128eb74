/*
 * Builds the lines of the solver's information window. During a search it shows each level's
 * counts and cursors from the progress snapshot, top level first. Otherwise it shows the machine's
 * last move and the defences to it, or a line saying the problem cannot be solved when there is no
 * key. Both end with technical figures, and CaptionFileName takes the file name out of a window
 * caption.
 */
#include "solver/solver_info.h"

#include "rules/apply_move.h"
#include "rules/legal_moves.h"
#include "rules/notation.h"

#include <algorithm>
#include <cstdio>

namespace solver {

namespace {

std::string LevelLine(int n, const LevelSnapshot& level)
{
    char line[80];
    std::snprintf(line, sizeof line, "VL[%d]  L=%3d  ind=%3d    SL[%d]  L=%3d  ind=%3d", n,
        level.attackerCount, level.attackerCursor, n, level.defenderCount, level.defenderCursor);
    return line;
}

void AddTechnicalLines(std::vector<std::string>& lines, const MateSolver& solver,
    const ProblemState& problem, const InfoFacts& facts)
{
    lines.push_back(std::string("Technikai adatok ") + (problem.analysisRun ? "(ANAL)" : "(OPTI)"));
    lines.push_back("MaxN: " + std::to_string(problem.ProblemMoveCount));
    lines.push_back("Ordo: " + std::to_string(problem.ProblemLevel));
    // While searching, the progress snapshot's count is shown; otherwise the solver's own counter.
    const std::uint64_t positions
        = facts.searching ? facts.progress.positions : solver.PositionCounter();
    lines.push_back("N(poz)    : " + std::to_string(positions));
    lines.push_back("Mem_alloc : " + std::to_string(facts.allocatedBytes));
    if (facts.searching)
        lines.push_back("Eltelt sec: " + std::to_string(facts.secondsSinceSearchStart)
            + "  (Gondolkozás kezdésétől)");
    else
        lines.push_back("Eltelt sec: " + std::to_string(problem.lastSearchSeconds)
            + "  (Az utolsó lépés keresési ideje)");
    lines.emplace_back();
    lines.emplace_back("Az adatok nem frissülnek, BEZÁRHATÓ");
}

std::string MachineMoveLine(
    const MateSolver& solver, const ProblemState& problem, const InfoFacts& facts)
{
    const std::string number = std::to_string(facts.current.moveNumber) + ". ";
    std::string text = facts.moveText;
    std::string line = "Gép utolsó lépése:   ";
    // The solver's level is one above ProblemLevel; SelectedKey counts from 1 into KeyMoveList,
    // hence the check against its count and the minus one.
    const int level = problem.ProblemLevel + 1;
    if (problem.analysisRun && level <= MaxLevels && problem.SelectedKey >= 1
        && problem.SelectedKey <= problem.KeyMoveList.count) {
        const rules::PackedMove key = problem.KeyMoveList.moves[problem.SelectedKey - 1];
        // In an analysis run the selected key's text is written afresh from that level's attacker
        // position, and the "= " label marks it.
        text = rules::PackedMoveNotation(solver.Level(level).attacker, key);
        line = "Gép utolsó lépése: = ";
    }
    // White's move fills the first column and Black's the second, so the dots hold the other
    // side's place.
    if (problem.AttackerSide == rules::White)
        return line + number + text + " .......";
    return line + number + "....... " + text;
}

void AddDefences(
    std::vector<std::string>& lines, const MateSolver& solver, const ProblemState& problem)
{
    const int level = problem.ProblemLevel + 1;
    // Outside the solver's levels there is no key position to read, so no defence lines are added.
    if (level < 1 || level > MaxLevels)
        return;
    const rules::PositionNode& keyPlayed = solver.Level(level).defender;
    rules::MoveList replies;
    const int count = rules::LegalMoves(keyPlayed, replies);
    // LegalMoves reports a mate or a stalemate through these counts instead of a list, so each
    // ends the block with one word.
    if (count == rules::NoMovesMated) {
        lines.emplace_back("MATT");
        return;
    }
    if (count == rules::NoMovesStalemated) {
        lines.emplace_back("PATT");
        return;
    }
    for (int i = 0; i < count; ++i) {
        rules::PositionNode after;
        rules::ApplyPackedMove(keyPlayed, after, replies.moves[i]);
        // Only the first reply carries the label and the move number of the position after it;
        // later ones are indented with spaces to stand beneath it.
        std::string line = i > 0
            ? std::string(24, ' ')
            : (problem.analysisRun ? "Válaszlehetőségek: = " : "Válaszlehetőségek:   ")
                + std::to_string(after.moveNumber) + ". ";
        if (problem.AttackerSide == rules::White)
            line += std::string(8, ' ');
        lines.push_back(line + rules::PackedMoveNotation(keyPlayed, replies.moves[i], after));
    }
    lines.emplace_back();
    lines.push_back("Lehetőségek száma:   " + std::to_string(count));
}

} // namespace

// Scans from the end for the last path separator: "C:\p\a.prb /elemzo" gives "a.prb /elemzo",
// since the slash after a space is skipped; with no separator the whole caption is returned.
std::string CaptionFileName(std::string_view caption)
{
    // A slash that begins a word is the mode's switch ("/elemzo"), not a directory.
    for (std::size_t i = caption.size(); i-- > 0;) {
        const bool separator
            = caption[i] == '\\' || (caption[i] == '/' && i > 0 && caption[i - 1] != ' ');
        if (separator)
            return std::string(caption.substr(i + 1));
    }
    return std::string(caption);
}

InfoText SolverInfo(const MateSolver& solver, const ProblemState& problem, const InfoFacts& facts)
{
    InfoText info;
    info.caption = facts.searching ? InfoCaptionSearching : InfoCaptionWaiting;
    std::vector<std::string>& lines = info.lines;
    lines.push_back(facts.fileName);
    lines.emplace_back();
    if (facts.searching) {
        const SearchProgress& progress = facts.progress;
        for (int n = std::min(problem.ProblemMoveCount, MaxLevels); n >= 1; --n)
            lines.push_back(LevelLine(n, progress.levels[static_cast<std::size_t>(n)]));
    } else if (problem.KeyMoveList.count == 0) {
        // Without a key there is no move to show, so only the stated length is reported.
        lines.push_back("HIBÁS FELADVÁNY - " + std::to_string(problem.statedMoveCount)
            + " lépésben nem oldható meg");
    } else {
        lines.push_back(MachineMoveLine(solver, problem, facts));
        lines.emplace_back();
        AddDefences(lines, solver, problem);
    }
    lines.emplace_back();
    AddTechnicalLines(lines, solver, problem, facts);
    return info;
}

} // namespace solver
