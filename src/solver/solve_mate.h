#pragma once

// The whole question a problem asks: the shortest mate within n moves and its keys.

#include "rules/packed_move.h"
#include "rules/position.h"
#include "solver/mate_solver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

enum class MateStatus {
    Solved, // a mate in `length` moves, keys listed
    NotSolvable, // no mate in n moves or fewer
    Stopped, // the progress callback stopped the search
    BadPosition, // the record cannot be searched (see error)
};

struct MateOutcome {
    MateStatus status = MateStatus::NotSolvable;
    int length = 0; // the shortest mate found, 1..n; 0 when none
    std::vector<rules::PackedMove> keys; // in LegalMoves order
    std::string error;
};

// A move as from and to squares with a promotion's piece in lower case: e2e4, e7e8q.
std::string FromToText(rules::PackedMove move);

// The first length 1..n with a key, deepening on C[d] = start for d = 1, 2, ...; the key is
// then at B[length]'s cursor. Solved with its length, NotSolvable, Stopped or BadPosition (a
// record the solver refuses, with the reason).
struct ShortestMate {
    MateStatus status = MateStatus::NotSolvable;
    int length = 0;
    std::string error;
};
ShortestMate FindShortestMate(MateSolver& solver, const rules::PositionNode& start, int n);

// Deepens from 1 to n moves as the problem driver does: the first length with a key is the
// shortest mate; then the first key, or with `allKeys` every key of that length in order.
// Uses the solver's top levels 1..n; the position counter is not reset.
MateOutcome SolveMate(MateSolver& solver, const rules::PositionNode& start, int n, bool allKeys);

} // namespace solver
