#pragma once

// What can go wrong with an outside engine, and the one Hungarian line the user reads.

#include <string>
#include <string_view>

namespace engine {

enum class EngineProblem {
    NotFound, // no engine chosen, and none found by the default name
    ChosenNotFound, // nothing at the path (or by the name) the user chose
    NotStarted, // the file could not be run
    NotUci, // it did not answer "uci" with "uciok" (or "isready" with "readyok") in time
    EndedAtStart, // it ended before it answered "uci"
    Crashed, // its output ended while the program still spoke to it
    Garbage, // it wrote nothing but lines without meaning
    IllegalMove, // its best move is not legal in the position
    NoAnswer, // a search that should have ended did not
    Silent, // a new search brought no line at all
};

// How long an engine may take to answer the start of the dialogue: one that loads its network
// on a busy machine may take seconds.
constexpr int StartTimeoutMs = 15000;
// How long a searching engine may stay silent before it is taken for hung.
constexpr int SilenceLimitMs = 30000;
// How long a new search may go without its first line: a working engine sends one within
// milliseconds.
constexpr int FirstLineLimitMs = 5000;
// How long an engine may take to end after "quit" before it is killed.
constexpr int QuitGraceMs = 500;

// The user's line for a problem; `what` names the engine (its path or name), quoted already.
std::string ProblemText(EngineProblem problem, std::string_view what);

} // namespace engine
