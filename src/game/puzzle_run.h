#pragma once

// The puzzle solution's writer of the mode run's state, as the solution run uses it: the start
// shown again for a re-solve, a run begun afresh from the puzzle as it was set, what the
// solver finds as it goes (levels, keys, verdicts, the lines of the solution's list), the puzzle
// closed, and the machine's move taken onto the board. The solver reads the puzzle through
// State() and changes it only here, step by step. A search off the window's thread writes
// through a writer of its own copy, and the window's writer takes its findings at the end.

#include "game/mode_run_state.h"
#include "game/state_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The line that follows a mating move in the solution's list.
inline constexpr std::string_view MateLine = " MATT";

class PuzzleRun : public StateWriter {
public:
    using StateWriter::StateWriter;

    // The shown solution is given up: the list empties, the first position is current again
    // and the re-solve hint is up.
    void ShowStart();
    // A run begins: the history cut back to its first position, the list holding only
    // `heading`, the solution marked running and the puzzle's findings of an earlier run gone.
    void Begin(const std::string& heading);

    // A search of the puzzle begins from its first position: `attackerSide` attacks, black's
    // first attacking move keeps `startMoveNumber`, no key is known and the list holds only
    // `heading`.
    void BeginSearch(int attackerSide, int startMoveNumber, const std::string& heading);
    // The search looks for a mate in `moves`: its level shows that, with no provisional mate
    // line.
    void SearchMateIn(int moves);
    // The search found no solution: the list holds only `verdict`; the search took `seconds`.
    void FindUnsolvable(const std::string& verdict, std::int64_t seconds);
    // The puzzle mates in `mateLength`, fewer moves than stated (`error` says so): `key` is
    // kept, the puzzle's length becomes `mateLength` and `listing` replaces the list; the
    // search took `seconds`.
    void FindWronglyStated(rules::PackedMove key, int mateLength, const std::string& error,
        std::int64_t seconds, MoveLines listing);
    // The key of the current level: the key list holds it alone and collects, and its move
    // (leading to `after`) is listed; `mates` ends the solution with the mate line.
    void ListKey(rules::PackedMove key, const rules::PositionNode& after, std::string_view moveText,
        bool mates);
    // Another key of the level (analysis lists every one), its move listed.
    void AddKey(rules::PackedMove key, const rules::PositionNode& after, std::string_view moveText);
    // Every key of the level is listed: the last one listed, which is played, is marked "=" and
    // selected, and the key list is complete.
    void CompleteKeys();
    // Alt+Up/Alt+Down over the complete key list: the "=" mark moves to the previous or next
    // key's line when there is one; a provisional mate line goes unless the keys are the last
    // level's. Returns the key now selected.
    rules::PackedMove SelectKey(bool previous);
    // The played key mates before the last level: a mate line follows it until the next step.
    void ShowProvisionalMate();
    void DropProvisionalMate();
    // The machine's answer at the current level is settled: the next answer is one level
    // lower; `searchSeconds`, when known, is what its search took.
    void LevelDone(std::optional<std::int64_t> searchSeconds);
    // The user's defence (the current position and its move text) is listed.
    void ListDefence();

    // The search is over: the window closes next; without a key the first position is closed
    // with `result`.
    void EndSearch(bool closeFirst, std::uint8_t result);
    // The machine's move leads to `after` (it replaces the move shown when `replace`): true
    // when it was taken.
    bool TakeMachineMove(
        const rules::PositionNode& after, const std::string& moveText, bool replace);
    // A search worked on its own copy of the state (`work`): what it found, listed and
    // played becomes the state's.
    void TakeFindings(const ModeRunState& work);
    // The board waits for the solver, and takes the user's move again once it has answered.
    void CloseBoard();
    void OpenBoard();

private:
    // Appends a move of the solution in the listing layout: `after` is the position it made.
    void ListSolutionMove(const rules::PositionNode& after, std::string_view moveText);
};

// A search's own copy of the mode run's state with the puzzle writer over it: a search off the
// window's thread writes here, and the window's writer takes the findings afterwards.
class PuzzleWork {
public:
    explicit PuzzleWork(const ModeRunState& state)
        : m_state(state)
    {
    }
    PuzzleWork(const PuzzleWork&) = delete;
    PuzzleWork& operator=(const PuzzleWork&) = delete;

    PuzzleRun& Writer() { return m_writer; }
    const ModeRunState& State() const { return m_state; }

private:
    ModeRunState m_state;
    PuzzleRun m_writer { m_state };
};

} // namespace game
