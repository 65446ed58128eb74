#pragma once

// The whole question a help-, self- or reflex-mate asks, as SolveMate answers a direct mate's.

#include "rules/packed_move.h"
#include "rules/position.h"
#include "solver/genre_solver.h"
#include "solver/solve_mate.h"

#include <vector>

namespace solver {

// Self- and reflex-mates: the first length 1..n with a key, then the first key or with
// `allKeys` every key of that length, in rules::LegalMoves order; as a direct mate's outcome
// (Stopped keeps the keys and the length found before the stop). With more than one thread
// a problem whose shorter lengths proved large shares its first moves among that many solvers
// (`solver` reports and stops them all); the keys are the same.
MateOutcome SolveGenreKeys(GenreSolver& solver, const rules::PositionNode& start,
    const Stipulation& stipulation, bool allKeys, int threads = 1);

struct HelpOutcome {
    MateStatus status = MateStatus::NotSolvable;
    int length = 0; // the stated length when solved
    std::vector<std::vector<rules::PackedMove>>
        solutions; // both sides' moves, the side to move first
    // With set play: the lines in which the other side begins (one move fewer).
    std::vector<std::vector<rules::PackedMove>> setPlay;
    std::string error;
};

// Help-mates: every line of exactly n moves of each side in which the side to move begins
// and the other side mates with its nth move; with `setPlay` also the lines in which the
// other side begins (when the side to move is not in check). Solved when there is a
// solution; Stopped keeps the lines found before the stop. With more than one thread the
// first moves are shared among that many solvers (`solver` reports and stops them all); the
// lines come in the same order.
HelpOutcome SolveHelpMate(
    GenreSolver& solver, const rules::PositionNode& start, int n, bool setPlay, int threads = 1);

} // namespace solver
