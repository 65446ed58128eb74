#pragma once

// The whole solution of a mate problem as problemists read it: for each key its threat (or
// zugzwang), every defence with the attacker's continuations down to mate, duals and short
// mates marked; and the tries, the first moves that fail to only a few defences, with their
// refutations. Bounded: at most `maxMoves` moves are listed, the rest is counted as cut.

#include "rules/packed_move.h"
#include "rules/position.h"
#include "solver/genre_solver.h"
#include "solver/mate_solver.h"
#include "solver/solve_mate.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace solver {

struct TreeDefence;

// An attacker move: a key, a try, a threat or a continuation.
struct TreeMove {
    rules::PackedMove move {};
    std::string text; // the program's notation, "+" for a check
    int number = 1; // its move number in the solution (the key is 1)
    bool mate = false; // mates at once
    bool shortMate = false; // its mate comes before the solution's full length
    bool zugzwang = false; // no threat: only the defender's obligation to move loses
    std::vector<TreeMove> threat; // what it mates with if the defender could pass
    std::vector<TreeDefence> defences; // every defence, each once (a try's refutations apart)
};

// A defence with the attacker's continuations of its shortest mate.
struct TreeDefence {
    rules::PackedMove move {};
    std::string text;
    bool mate = false; // a self- or reflex-mate's defence that mates the attacker: the goal
    bool shortMate = false; // that mate comes before the solution's full length
    bool dual = false; // more than one continuation
    std::vector<TreeMove> replies;
};

struct TreeTry {
    TreeMove move;
    std::vector<rules::PackedMove> refutations;
    std::vector<std::string> refutationTexts;
};

struct TreeOptions {
    bool tries = false;
    // A try is a first move that at most this many defences refute.
    int maxRefutations = 1;
    // Moves (attacker moves and defences) the tree holds at most.
    std::size_t maxMoves = 20000;
};

struct SolutionTree {
    MateStatus status = MateStatus::NotSolvable;
    int length = 0; // the shortest mate, as SolveMate finds it (also when stopped after it)
    std::string error;
    std::vector<TreeMove> keys;
    std::vector<TreeTry> tries;
    std::size_t moves = 0; // moves listed
    std::size_t cut = 0; // defences and continuations left out by the cap
    bool stopped = false; // the search was stopped: the tree holds what was found before
};

// Solves as SolveMate does (every key), then builds the tree of each key and the tries; where
// there is no key, the tries of a mate in n. A stop keeps every key found, with its moves
// alone where its tree was not reached.
SolutionTree BuildSolutionTree(
    MateSolver& solver, const rules::PositionNode& start, int n, const TreeOptions& options);

// The same for a self- or reflex-mate: keys, threats and tries as in a direct mate, where a
// defence that mates the attacker ends its line.
SolutionTree BuildGenreTree(GenreSolver& solver, const rules::PositionNode& start,
    const Stipulation& stipulation, const TreeOptions& options);

// A move's text as a solution writes it: "Vh5-f7 #" for a mate, else the notation.
std::string SolutionMoveText(const TreeMove& move);
std::string DefenceMoveText(const TreeDefence& defence);

// The lines of the tree's text: an attacker move with its mark ("!" a key, "?" a try), its
// threat when that mates at once and "zugzwang"; a defence of move `number` with its replies
// when they mate at once and "dual". Other threats and replies stand on lines of their own.
bool AllMateAtOnce(const std::vector<TreeMove>& moves);

// The words a tree line marks its moves with: the command line's English by default, the
// analyser's Hungarian for the window.
struct TreeWords {
    const char* threat = "threat:";
    const char* zugzwang = "zugzwang";
    const char* dual = "dual";
    const char* shortMate = "short";
};
inline constexpr TreeWords HungarianTreeWords { "fenyegetés:", "lépéskényszer", "duál", "rövid" };

std::string AttackerLineText(const TreeMove& move, const char* mark, const TreeWords& words = {});
std::string DefenceLineText(const TreeDefence& defence, int number, const TreeWords& words = {});

// The tree as problemists write it, a move a line, indented by move: "1.Vd1-h5! threat:
// 2.Vh5xf7 #", "    1...Hg8-f6 2.Vh5xf7 #", duals and short mates marked, each try with
// "but 1...Bxd1!"; then a line for what the cap cut and one for a stop.
void WriteTreeText(const SolutionTree& tree, std::ostream& out);

// The same for other programs: one JSON object per line, {"key": M} for each key and
// {"try": M, "refutations": ["d4e3"]} for each try, M an attacker move {"move", "text",
// "mate", "short", "threat" (or "zugzwang": true), "defences": [{"move", "text", "dual",
// "replies": [M]}]}; then {"cut": count, "limit": moves} and {"stopped": true} (with "length"
// once the mate's length is known) when so. A self-mate's defence that mates adds "mate": true
// and "short".
void WriteTreeJson(const SolutionTree& tree, const TreeOptions& options, std::ostream& out);

} // namespace solver
