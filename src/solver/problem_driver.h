#pragma once

// The decisions of the problem-solving run ("Megoldás"), of the answers to the user's defence
// and of the key selection, as data: the move-list lines, the status line, the position to
// show. The window shows what these report and adds only cursors, buttons and timers.

#include "game/move_list.h"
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
inline constexpr std::string_view MateLine = " MATT";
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

// Decides a press of "Megoldás" from FirstMovePending and the information line's text.
PressDecision DecideSolvePress(bool firstMovePending, std::string_view infoLine);

// Seconds since the search start, as the caller's clock tells them.
using ElapsedSeconds = std::function<std::int64_t()>;

// The solver's state of one analyser mode run.
struct ProblemState {
    int ProblemMoveCount = 0; // N; lowered when a shorter mate is found
    int statedMoveCount = 0; // N as it was set
    int AttackerSide = rules::White;
    // The start position's move number: black's first attacking move keeps it.
    int startMoveNumber = 1;
    bool analysisRun = false; // the run's copy of AnalysisMode
    int ProblemLevel = 0;
    rules::MoveList KeyMoveList {}; // cursor 1 while collecting, -1 when complete
    int SelectedKey = 0;
    // The move-list line marked "=" as the selected key's, once the key list is complete.
    std::optional<std::size_t> keyLine;
    bool ProvisionalMateLine = false;
    std::int64_t lastSearchSeconds = 0;
    std::string statementError; // "HIBÁS KITŰZÉS - Matt d lépésben" once found
};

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

// Appends a move of a solution to the move list in the listing layout: `after` is the
// position the move produced.
void AppendSolutionMove(game::MoveLines& lines, const rules::PositionNode& after,
    std::string_view moveText, const ProblemState& state);

// The problem run: iterative deepening from 1 to N on `first`, the statement check, the key
// (in analysis every key) listed in `lines` and played. Leaves ProblemLevel one below the
// level of the keys.
DriverReport SolveProblem(MateSolver& solver, const rules::PositionNode& first, ProblemState& state,
    game::MoveLines& lines, const ElapsedSeconds& elapsed);

// Alt+Up / Alt+Down in analysis: plays the previous or next key of the complete key list.
DriverReport SelectKey(MateSolver& solver, ProblemState& state, game::MoveLines& lines,
    bool previous, const rules::PositionNode& current);

// Answers the user's defence from `current` (the position after the reply) at ProblemLevel,
// in the run's mode; lowers ProblemLevel by one.
DriverReport AnswerReply(MateSolver& solver, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed);

// The same, as the two modes do it.
DriverReport AnswerReplyAnalysis(MateSolver& solver, int level, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed);
DriverReport AnswerReplyOpti(MateSolver& solver, int level, const rules::PositionNode& current,
    ProblemState& state, game::MoveLines& lines, const ElapsedSeconds& elapsed);

// The mate watch: the first move of the shortest mate in at most n moves for the side to move
// of `node`, or nothing. Uses the solver's levels 1..n.
std::optional<rules::PackedMove> WatchMateInN(
    MateSolver& solver, const rules::PositionNode& node, int n);

} // namespace solver
