/*
 * GameCore's simpler operations on the mode-run state: resetting a run, switches, the network log,
 * board flips, the editor's hand and the set-up answers. Each writes m_state directly. The
 * operations that touch the history do nothing to it when none exists.
 */
#include "game/game_core.h"

#include "files/game_header.h"
#include "game/captured_pieces.h"
#include "rules/position.h"

namespace game {

void GameCore::Reset(resources::GameMode mode, bool frameInfo)
{
    // The whole state is replaced, so the history, log, demo and puzzle data of the previous run
    // are gone. GameMode::None keeps the default phase.
    m_state = ModeRunState {};
    m_state.GameMode = mode;
    m_state.frameInfo = frameInfo;
    switch (mode) {
    case resources::GameMode::Analyser:
        m_state.WorkPhase = PositionEditing;
        break;
    case resources::GameMode::Server:
    case resources::GameMode::Client:
        m_state.WorkPhase = NetworkPlay;
        break;
    case resources::GameMode::None:
        break;
    }
}

void GameCore::Toggle(Switch which)
{
    switch (which) {
    case Switch::FrameInfo:
        m_state.frameInfo = !m_state.frameInfo;
        break;
    case Switch::AnalysisMode:
        m_state.board.AnalysisMode = !m_state.board.AnalysisMode;
        break;
    case Switch::MoveHints:
        m_state.board.MoveHintsOn = !m_state.board.MoveHintsOn;
        break;
    case Switch::Sound:
        m_state.ModeSoundFlags.Toggle(m_state.GameMode);
        break;
    }
}

std::optional<resources::EventLogBuffer> GameCore::TakeNetworkLog()
{
    // The log leaves the state, so later AppendLog calls are dropped until StartNetworkRun opens a
    // new one.
    return std::exchange(m_state.log, std::nullopt);
}

void GameCore::StartAnalyserBoard()
{
    // emplace replaces any earlier history with a single empty analyser position.
    m_state.game.history.emplace(rules::EmptyAnalyserPosition());
    files::SetStartPositionNames(m_state.game.gameHeader);
}

void GameCore::StartNetworkRun()
{
    m_state.log.emplace();
    CloseInput(m_state);
}

void GameCore::AppendLog(const std::string& time, const std::string& message)
{
    // Without an open log, for example in the analyser or after TakeNetworkLog, the message is
    // dropped.
    if (m_state.log)
        m_state.log->Append(time, message);
}

bool GameCore::FlipForPlay()
{
    // The board is not flipped while a piece is lifted or while the player may not move.
    if (m_state.input.PieceLifted || !m_state.input.MayMove)
        return false;
    m_state.board.WhiteAtBottom = !m_state.board.WhiteAtBottom;
    return true;
}

bool GameCore::FlipInDemo()
{
    if (!m_state.demo.On)
        return false;
    m_state.board.WhiteAtBottom = !m_state.board.WhiteAtBottom;
    return true;
}

void GameCore::RewindAfterDemo()
{
    m_state.game.moveList.clear();
    if (m_state.game.history)
        m_state.game.history->SetCurrent(0);
}

void GameCore::LiftFromPalette(std::optional<int> piece)
{
    // A press that lifts nothing clears the flag but keeps the previous PieceInHand value.
    m_state.input.PieceLifted = piece.has_value();
    if (piece)
        m_state.editor.PieceInHand = static_cast<std::int8_t>(*piece);
}

void GameCore::PlaceInHand(int file, int rank)
{
    if (!m_state.game.history)
        return;
    // The piece is written straight onto the current position. Legality is judged separately by
    // PrepareSetUpPosition.
    m_state.game.history->Current().board[rules::BoardIndex(file, rank)]
        = m_state.editor.PieceInHand;
    m_state.editor.PositionEdited = true;
    m_state.input.PieceLifted = false;
}

void GameCore::TakeSetUp(const SetUpAnswers& answers)
{
    if (m_state.game.history)
        m_state.game.history->Current() = answers.position;
    m_state.puzzle.ProblemMoveCount = answers.problemMoveCount;
    // The genre is kept only for a problem (move count above 0); anything else becomes Direct.
    m_state.puzzle.genre = answers.problemMoveCount > 0 ? answers.genre : ProblemGenre::Direct;
    m_state.puzzle.description = answers.description;
    m_state.game.gameHeader = answers.header;
}

void GameCore::ClearCommentLines() { files::ClearCommentLines(m_state.game.gameHeader); }

void GameCore::ListSolutionLines(MoveLines lines) { m_state.game.moveList = std::move(lines); }

} // namespace game
