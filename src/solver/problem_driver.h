#pragma once

// The decisions of the problem-solving run ("Megoldás"), of the answers to the user's defence
// and of the key selection. What they find reaches the puzzle and its move list through the
// puzzle run's writer as they find it; the status line and the position to show come back as
// data. The window shows what these report and adds only cursors, buttons and timers.

#include "game/mode_run_state.h"
#include "game/puzzle_run.h"
#include "rules/legal_moves.h"
#include "rules/position.h"
#include "solver/mate_solver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace solver {

inline constexpr std::string_view HeadingAnalysis = "    =MEGOLDÁS=";
inline constexpr std::string_view HeadingOpti = "     MEGOLDÁS";
inline constexpr std::string_view ResolveHint = "Újrafejtés: a Megoldás gombot ismét megnyomni";
inline constexpr std::string_view PuzzleEnd = "FELADVÁNY VÉGE";
inline constexpr std::string_view PuzzleUnsolvable = "HIBÁS FELADVÁNY";
inline constexpr std::string_view StopAnalysis = "Ordo_vizsgANAL-HALT";
inline constexpr std::string_view StopOpti = "Ordo_vizsgOPTI-HALT";

// The status line beside the board as the driver sets it.
struct StatusLine {
    std::string text;
    bool bold = false;
};

// What the first press of "Megoldás" does.
enum class PressDecision {
    Solve, // run the solution now
    ClearInfoAndSolve, // clear the information line first, then run
    ShowResolveHint, // show the start position and ResolveHint; the next press solves
};

// Decides a press of "Megoldás" from FirstMovePending and whether the re-solve hint is shown.
PressDecision DecideSolvePress(bool firstMovePending, bool resolveHintShown);

// Seconds since the search start, as the caller's clock tells them.
using ElapsedSeconds = std::function<std::int64_t()>;

// The puzzle as the solver works on it is the mode run's puzzle.
using ProblemState = game::PuzzleState;

// What one driver step leaves for the window.
struct DriverReport {
    rules::PositionNode current {}; // the position to show (result 240 when closed)
    std::optional<StatusLine> status; // the status line, when it changes
    std::string moveText; // notation of the machine's last move
    bool closed = false; // the puzzle is closed: no further move is accepted
    bool stopped = false; // the search was stopped from the progress callback
    std::string haltMessage; // an internal inconsistency: show it and end the program
    std::string positionError; // the search refused the position (closed, not a verdict)
};

// The problem run: iterative deepening from 1 to N on `first`, the statement check, the key
// (in analysis every key) listed and played. Each finding reaches the puzzle through `puzzle`
// as the search makes it. Leaves ProblemLevel one below the level of the keys.
DriverReport SolveProblem(MateSolver& solver, const rules::PositionNode& first,
    game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed);

// Alt+Up / Alt+Down in analysis: plays the previous or next key of the complete key list.
DriverReport SelectKey(
    MateSolver& solver, game::PuzzleRun& puzzle, bool previous, const rules::PositionNode& current);

// Answers the user's defence from `current` (the position after the reply) at ProblemLevel,
// in the run's mode; lowers ProblemLevel by one.
DriverReport AnswerReply(MateSolver& solver, const rules::PositionNode& current,
    game::PuzzleRun& puzzle, const ElapsedSeconds& elapsed);

// The mate watch: the first move of the shortest mate in at most n moves for the side to move
// of `node`, or nothing. Uses the solver's levels 1..n.
std::optional<rules::PackedMove> WatchMateInN(
    MateSolver& solver, const rules::PositionNode& node, int n);

} // namespace solver
