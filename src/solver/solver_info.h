#pragma once

// The text of the solver's information window (Alt+X): the level lists of a running search,
// or, while the user's defence is awaited, the machine's last move and the defences open to
// the user; then the technical data.

#include "rules/position.h"
#include "solver/mate_solver.h"
#include "solver/problem_driver.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

inline constexpr std::string_view InfoCaptionSearching = "GONDOLKOZOM a kulcslépésen - (Alt+X)";
inline constexpr std::string_view InfoCaptionWaiting = "VÁRAKOZOM a válaszlépésre - (Alt+X)";

// What the window knows besides the solver and its problem state.
struct InfoFacts {
    bool searching = false; // a search runs (else the user's defence is awaited)
    // The running search's last report: the solver itself belongs to the search meanwhile.
    SearchProgress progress {};
    std::string fileName; // from the window caption
    rules::PositionNode current {}; // the position on the board
    std::string moveText; // MoveText: the machine's last move in OPTI
    std::uint64_t allocatedBytes = 0;
    std::int64_t secondsSinceSearchStart = 0;
};

struct InfoText {
    std::string caption;
    std::vector<std::string> lines;
};

// The text after the last path separator of a window caption (all of it when it names no
// file).
std::string CaptionFileName(std::string_view caption);

// The window's caption and lines for the moment described. While a search runs the solver
// is not read: its levels and counts come from facts.progress.
InfoText SolverInfo(const MateSolver& solver, const ProblemState& problem, const InfoFacts& facts);

} // namespace solver
