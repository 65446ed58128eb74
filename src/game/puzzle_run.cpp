/*
 * Carries out the puzzle solver's changes to the shared mode run state. It resets the state for a
 * run or a search, records keys, verdicts and search times in the puzzle state, and builds the
 * solution's list of text lines. Keys are collected into KeyMoveList through KeepOnlyKey and
 * AddKey. CompleteKeys then marks the last listed line with '=' and sets the cursor to -1, after
 * which SelectKey moves that mark between neighbouring lines. ListKey, AddKey and ListDefence all
 * lay out their moves through ListSolutionMove. TakeMachineMove and TakeFindings bring positions
 * and a work copy's results into the history and the state.
 */
#include "game/puzzle_run.h"

#include "game/move_list.h"
#include "rules/game_history.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Both count and cursor become 1, so the earlier keys of the level are dropped without being
// cleared. Entries past index 0 keep their old values but lie beyond count.
void KeepOnlyKey(rules::MoveList& keys, rules::PackedMove key)
{
    keys.count = 1;
    keys.cursor = 1;
    keys.moves[0] = key;
}

} // namespace

void PuzzleRun::ShowStart()
{
    // Moves made now are attempts again, not defences.
    m_state.input.SolutionRunning = false;
    m_state.game.moveList.clear();
    // The board shows the first position, so the next move must start from it.
    if (m_state.game.history)
        m_state.game.history->SetCurrent(0);
    m_state.puzzle.resolveHintShown = true;
}

void PuzzleRun::Begin(const std::string& heading)
{
    m_state.input.FirstMovePending = false;
    m_state.input.ownLastMove.kind = LastMoveKind::None;
    m_state.input.SolutionRunning = true;
    // Unlike ShowStart, this dereferences the history without a check, so a history must be set
    // before Begin is called.
    rules::TruncateHistory(*m_state.game.history);
    m_state.game.moveList.clear();
    // The puzzle is copied first because the next line wipes it. Only the description, the stated
    // move count and the attacker side survive, and analysisRun comes from the board's mode.
    // Example: a mate in 3 starts ProblemMoveCount, statedMoveCount and ProblemLevel all at 3.
    const PuzzleState set = m_state.puzzle;
    PuzzleState& problem = m_state.puzzle;
    problem = {};
    problem.description = set.description;
    problem.ProblemMoveCount = set.ProblemMoveCount;
    problem.statedMoveCount = set.ProblemMoveCount;
    problem.AttackerSide = set.AttackerSide;
    problem.analysisRun = m_state.board.AnalysisMode;
    problem.ProblemLevel = set.ProblemMoveCount;
    // The heading stands in the list while the search runs.
    m_state.game.moveList.push_back(heading);
}

void PuzzleRun::BeginSearch(int attackerSide, int startMoveNumber, const std::string& heading)
{
    PuzzleState& puzzle = m_state.puzzle;
    puzzle.AttackerSide = attackerSide;
    puzzle.startMoveNumber = startMoveNumber;
    // A count and cursor of 0 with no keyLine mean that no key is known, so SelectKey has no mark
    // to move.
    puzzle.KeyMoveList.count = 0;
    puzzle.KeyMoveList.cursor = 0;
    puzzle.keyLine.reset();
    m_state.game.moveList.clear();
    m_state.game.moveList.push_back(heading);
}

void PuzzleRun::SearchMateIn(int moves)
{
    // ProblemLevel counts down from here through LevelDone. With the provisional flag cleared, a
    // later DropProvisionalMate pops no line.
    m_state.puzzle.ProblemLevel = moves;
    m_state.puzzle.ProvisionalMateLine = false;
}

void PuzzleRun::FindUnsolvable(const std::string& verdict, std::int64_t seconds)
{
    m_state.game.moveList.clear();
    m_state.game.moveList.push_back(verdict);
    m_state.puzzle.lastSearchSeconds = seconds;
}

void PuzzleRun::FindWronglyStated(rules::PackedMove key, int mateLength, const std::string& error,
    std::int64_t seconds, MoveLines listing)
{
    PuzzleState& puzzle = m_state.puzzle;
    KeepOnlyKey(puzzle.KeyMoveList, key);
    puzzle.statementError = error;
    // Only ProblemMoveCount takes the found length. statedMoveCount, set in Begin, keeps the
    // length the puzzle stated.
    puzzle.ProblemMoveCount = mateLength;
    puzzle.lastSearchSeconds = seconds;
    // The listing replaces the whole list, heading included.
    m_state.game.moveList = std::move(listing);
}

void PuzzleRun::ListKey(
    rules::PackedMove key, const rules::PositionNode& after, std::string_view moveText, bool mates)
{
    // Because each call keeps only this key, listing a new level's key discards the keys of the
    // previous level.
    KeepOnlyKey(m_state.puzzle.KeyMoveList, key);
    ListSolutionMove(after, moveText);
    // The mate line goes after the line that ListSolutionMove has just added or extended.
    if (mates)
        m_state.game.moveList.emplace_back(MateLine);
}

void PuzzleRun::AddKey(
    rules::PackedMove key, const rules::PositionNode& after, std::string_view moveText)
{
    rules::MoveList& keys = m_state.puzzle.KeyMoveList;
    // Keys beyond MoveListCapacity are not stored, but their moves are still listed, so the list
    // can hold more key lines than KeyMoveList has entries.
    if (keys.count < rules::MoveListCapacity)
        keys.moves[keys.count++] = key;
    ListSolutionMove(after, moveText);
}

void PuzzleRun::CompleteKeys()
{
    PuzzleState& puzzle = m_state.puzzle;
    MoveLines& lines = m_state.game.moveList;
    // The mark overwrites the first character, which ListSolutionMove left blank. When the list is
    // empty or its last line is empty, keyLine stays unset.
    if (!lines.empty() && !lines.back().empty()) {
        lines.back()[0] = '=';
        puzzle.keyLine = lines.size() - 1;
    }
    // A cursor of -1 tells ListSolutionMove that the key list is complete. SelectedKey is 1-based:
    // three keys give SelectedKey 3, with keyLine on the last line.
    puzzle.KeyMoveList.cursor = -1;
    puzzle.SelectedKey = puzzle.KeyMoveList.count;
}

rules::PackedMove PuzzleRun::SelectKey(bool previous)
{
    PuzzleState& puzzle = m_state.puzzle;
    MoveLines& lines = m_state.game.moveList;
    // At the last level every key mates: its mate line stays while the keys are stepped.
    if (puzzle.ProvisionalMateLine && puzzle.ProblemLevel > 0)
        DropProvisionalMate();
    const int count = puzzle.KeyMoveList.count;
    // Example: with count 3 and SelectedKey 3, only a step to the previous key can move, and it
    // leads to key 2.
    const bool canMove = previous ? puzzle.SelectedKey > 1 : puzzle.SelectedKey < count;
    // A list emptied since the keys were listed has no mark left to move.
    if (canMove && puzzle.keyLine && *puzzle.keyLine < lines.size()) {
        const std::size_t marked = *puzzle.keyLine;
        // Neighbouring keys are taken to sit on neighbouring lines. When marked is 0, marked - 1
        // wraps around and the size test below rejects it.
        const std::size_t target = previous ? marked - 1 : marked + 1;
        if (target < lines.size() && !lines[marked].empty() && !lines[target].empty()) {
            lines[marked][0] = ' ';
            lines[target][0] = '=';
            puzzle.keyLine = target;
            puzzle.SelectedKey += previous ? -1 : 1;
        }
    }
    // Clamping keeps the index within 1 to count, even when the mark could not move.
    const int selected = std::clamp(puzzle.SelectedKey, 1, std::max(count, 1));
    return puzzle.KeyMoveList.moves[selected - 1];
}

void PuzzleRun::ShowProvisionalMate()
{
    // The flag lets DropProvisionalMate later remove exactly this last line.
    m_state.game.moveList.emplace_back(MateLine);
    m_state.puzzle.ProvisionalMateLine = true;
}

void PuzzleRun::DropProvisionalMate()
{
    // The line is popped only while the flag is set, so a call without a matching
    // ShowProvisionalMate leaves the list alone.
    if (m_state.puzzle.ProvisionalMateLine && !m_state.game.moveList.empty())
        m_state.game.moveList.pop_back();
    m_state.puzzle.ProvisionalMateLine = false;
}

void PuzzleRun::LevelDone(std::optional<std::int64_t> searchSeconds)
{
    // SelectKey checks for a level above 0 to decide whether it drops a provisional mate line.
    m_state.puzzle.ProblemLevel -= 1;
    if (searchSeconds)
        m_state.puzzle.lastSearchSeconds = *searchSeconds;
}

void PuzzleRun::ListDefence()
{
    // This reads the history's current position and the stored MoveText, so the defence must
    // already be played and its text set.
    ListSolutionMove(m_state.game.history->Current(), m_state.game.MoveText);
}

void PuzzleRun::ListSolutionMove(const rules::PositionNode& after, std::string_view moveText)
{
    const PuzzleState& puzzle = m_state.puzzle;
    MoveLines& lines = m_state.game.moveList;
    // When white is not to move after the move, the move starts a new line: the number field, a
    // space and the text. Its first character is blanked, as the slot where CompleteKeys and
    // SelectKey put '='.
    if (after.sideToMove != rules::White) {
        std::string line = MoveNumberField(after.moveNumber) + " " + std::string(moveText);
        line[0] = ' ';
        lines.push_back(line);
        return;
    }
    // When black attacks, a number-only field precedes the move on the start move number or when
    // more than one key is stored. Example: move 12 builds a 13-character string, and its last 12
    // characters are " 12." followed by eight spaces.
    if (puzzle.AttackerSide == rules::Black
        && (after.moveNumber == puzzle.startMoveNumber || puzzle.KeyMoveList.count > 1)) {
        std::string line = "  " + std::to_string(after.moveNumber) + ".        ";
        line = line.substr(line.size() - 12);
        line[0] = ' ';
        lines.push_back(line);
    }
    // Once the key list is complete, a move that follows a key other than the last one gets its
    // own indented line of 12 spaces to extend.
    if (puzzle.KeyMoveList.cursor == -1 && puzzle.SelectedKey < puzzle.KeyMoveList.count)
        lines.emplace_back(12, ' ');
    if (lines.empty()) {
        // A black move with nothing before it still needs its number field.
        std::string line = MoveNumberField(after.moveNumber) + "        ";
        line[0] = ' ';
        lines.push_back(line);
    }
    // The text is appended to whatever line is last: the number field pushed above, the blank
    // line, or the previous move's line.
    lines.back() += " " + std::string(moveText);
}

void PuzzleRun::EndSearch(bool closeFirst, std::uint8_t result)
{
    // DeclinedEndedGameSave tests this same exit state value.
    m_state.ExitState = ClosingExpected;
    if (closeFirst)
        m_state.game.history->First().result = result;
}

bool PuzzleRun::TakeMachineMove(
    const rules::PositionNode& after, const std::string& moveText, bool replace)
{
    rules::GameHistory& history = *m_state.game.history;
    // Another key takes the place of the one it replaces, after the same position.
    if (replace && !history.StepPrev())
        return false;
    history.AppendAfterCurrent(after);
    history.StepNext();
    // An empty moveText keeps the earlier MoveText.
    if (!moveText.empty())
        m_state.game.MoveText = moveText;
    return true;
}

void PuzzleRun::TakeFindings(const ModeRunState& work)
{
    // Everything the writer's search steps change.
    m_state.puzzle = work.puzzle;
    // The input and board fields are not taken, so the window's own input flags stay as they were.
    m_state.game.moveList = work.game.moveList;
    m_state.game.history = work.game.history;
    m_state.game.MoveText = work.game.MoveText;
    m_state.ExitState = work.ExitState;
}

void PuzzleRun::CloseBoard() { m_state.input.MayMove = false; }

void PuzzleRun::OpenBoard() { m_state.input.MayMove = true; }

} // namespace game
