/*
 * GameCore's game commands and the free queries over the mode-run state. TakeBack steps the
 * history back and rebuilds the taken move's notation to undo its capture. DeclareResult cuts the
 * history at the current node. Demo mode is driven in three steps: StartDemo replays and builds
 * the paged list, StepDemo moves DemoNode, and ShowDemoNode draws that node's page. PendingCapture
 * is filled here by a load and consumed by TakePendingCapture, which counts it and asks for a
 * redraw. Most commands expect a history; some dereference it without checking.
 */
#include "game/game_operations.h"

#include "game/captured_pieces.h"
#include "game/clock_text.h"
#include "game/demo_list.h"
#include "game/game_core.h"
#include "game/move_list.h"
#include "rules/attacks.h"

namespace game {

TakeBackReport GameCore::TakeBack(const rules::StopProgram& stop)
{
    ModeRunState& state = m_state;
    // Taking back is refused during a half-made move (piece lifted) or when there is no history.
    if (state.input.PieceLifted || !state.game.history)
        return TakeBackReport::Ignored;
    rules::GameHistory& history = *state.game.history;
    if (!history.HasPrev()) {
        // At the first position the list shows only the message and the result is cleared.
        state.game.moveList = { "Nincs BACKpoz" };
        history.Current().result = 0;
        return TakeBackReport::NoEarlierPosition;
    }
    // White to move now means the move being taken back was black's.
    const bool blackMoveTakenBack = history.Current().sideToMove == rules::White;
    TakeBackMoveLine(state.game.moveList, blackMoveTakenBack);
    // Returning to index 0 leaves no move made.
    if (history.CurrentIndex() == 1)
        state.game.MoveWasMade = false;
    const std::size_t back = history.CurrentIndex() - 1;
    history.SetCurrent(back);
    std::string longText;
    std::string compact;
    // The taken move's notation is rebuilt from the nodes on both sides of it, so the capture
    // square can be read. This must happen before DropAfterCurrent removes node back+1.
    rules::DiffNotation(history.Current(), &history.At(back + 1), longText, compact, stop);
    UncountMoveCapture(state.game.capturedPieceTable, history.Current(), longText, stop);
    history.DropAfterCurrent();
    state.game.MoveText.clear();
    state.input.ownLastMove.kind = LastMoveKind::None;
    return TakeBackReport::TookBack;
}

bool AnalysingGame(const ModeRunState& state)
{
    // Analysing a game means the analyser's Analysis phase outside a puzzle.
    return state.GameMode == resources::GameMode::Analyser && state.WorkPhase == Analysis
        && state.puzzle.ProblemMoveCount == 0;
}

bool MayDeclareResult(const ModeRunState& state)
{
    return state.game.history && state.game.history->Current().result == 0;
}

bool OnlyResignationAllowed(const ModeRunState& state)
{
    return state.game.history && rules::IsInCheck(state.game.history->Current());
}

void GameCore::DeclareResult(Declaration declaration)
{
    ModeRunState& state = m_state;
    if (!state.game.history)
        return;
    // Anything after the current node is discarded first, so the declared result ends the history.
    state.game.history->DropAfterCurrent();
    rules::PositionNode& ended = state.game.history->Current();
    // The side to move is the one that resigns, and a draw code records who was to move.
    const bool white = ended.sideToMove == rules::White;
    if (declaration == Declaration::Resign) {
        ended.result = white ? rules::ResultCode::WhiteResigned : rules::ResultCode::BlackResigned;
        state.game.ResultText = white ? " Világos feladta" : " Sötét feladta";
    } else {
        ended.result
            = white ? rules::ResultCode::DrawWhiteToMove : rules::ResultCode::DrawBlackToMove;
        state.game.ResultText = " Döntetlen";
    }
    state.game.moveList.push_back(state.game.ResultText);
}

DemoStart GameCore::StartDemo(const rules::StopProgram& stop)
{
    ModeRunState& state = m_state;
    DemoStart start;
    // Starting again while on, or without a history, returns started = false and changes nothing.
    if (state.demo.On || !state.game.history)
        return start;
    start.started = true;
    state.demo.On = true;
    game::CloseInput(state);
    state.demo.AtDemoEnd = false;
    state.demo.AtDemoStart = false;
    // The orientation is saved so that EndDemo can restore it.
    state.demo.DemoSavedOrientation = state.board.WhiteAtBottom;
    // The list holds only the two heading lines before the replay, and BuildDemoList expects
    // exactly those first.
    state.game.moveList = { "      DEMO mód", "      ========" };
    state.game.history->SetCurrent(0);
    start.replay = ReplayHistory(stop);
    const rules::GameHistory& history = *state.game.history;
    start.hasMoves = history.HasPrev();
    if (start.hasMoves)
        state.demo.list = BuildDemoList(state.game.moveList, history.Current());
    return start;
}

bool GameCore::ShowDemoNode(std::size_t index)
{
    ModeRunState& state = m_state;
    const rules::GameHistory& history = *state.game.history;
    state.demo.DemoNode = index;
    // A node is the last one when index+1 equals the history size.
    DemoPage page = ShowDemoList(state.demo.list, history.At(index), index + 1 == history.Size());
    state.game.moveList = std::move(page.lines);
    return page.noMove;
}

DemoStep GameCore::StepDemo(DemoDirection direction)
{
    ModeRunState& state = m_state;
    const bool forward = direction == DemoDirection::Forward;
    DemoState& demo = state.demo;
    // Stepping away from one end forgets that it was reached.
    (forward ? demo.AtDemoStart : demo.AtDemoEnd) = false;
    // Once this flag is set, further steps the same way are ignored until a step the other way
    // clears it.
    auto& atLimit = forward ? demo.AtDemoEnd : demo.AtDemoStart;
    if (atLimit || !state.game.history)
        return DemoStep::Ignored;
    // With five nodes, a forward step from node 4 reports AtEnd and a backward step from 0 reports
    // AtStart. DemoNode stays unchanged in both cases.
    if (forward ? demo.DemoNode + 1 >= state.game.history->Size() : demo.DemoNode == 0) {
        atLimit = true;
        return forward ? DemoStep::AtEnd : DemoStep::AtStart;
    }
    // Only the index moves here; drawing the node is left to ShowDemoNode.
    demo.DemoNode = forward ? demo.DemoNode + 1 : demo.DemoNode - 1;
    return DemoStep::Shown;
}

void GameCore::EndDemo()
{
    ModeRunState& state = m_state;
    state.demo.On = false;
    OpenInput(state);
    state.board.WhiteAtBottom = state.demo.DemoSavedOrientation;
}

const rules::PositionNode& ShownNode(const ModeRunState& state)
{
    const rules::GameHistory& history = *state.game.history;
    // This dereferences the history, so a history must exist.
    return state.demo.On ? history.At(state.demo.DemoNode) : history.Current();
}

int GameCore::PrepareSetUpPosition(rules::LegalityReport& report)
{
    ModeRunState& state = m_state;
    rules::PositionNode& p = state.game.history->Current();
    report = rules::LegalityCheck(p);
    // The game's captured-piece table is replaced by the check's report.
    state.game.capturedPieceTable = report.captured;
    state.game.MoveText.clear();
    state.game.ResultText.clear();
    if (report.forced) {
        p.sideToMove = static_cast<std::int8_t>(report.forcedSide);
        // A forced side also sets the move number: 1 when black is forced, 0 when white is.
        p.moveNumber = report.forcedSide == rules::Black ? 1 : 0;
    }
    // The king squares come from a scan of all 64 squares. With two kings of one colour the later
    // index wins; with none the old square stays.
    for (int index = 0; index < 64; ++index) {
        if (p.board[index] == rules::King)
            p.whiteKing = rules::SquareOfIndex(index);
        else if (p.board[index] == -rules::King)
            p.blackKing = rules::SquareOfIndex(index);
    }
    // The edited position has no known past, so castling rights, the en-passant square and the
    // result are cleared.
    p.castleWhiteShort = p.castleWhiteLong = p.castleBlackShort = p.castleBlackLong = 0;
    p.epSquare = 0;
    p.result = 0;
    return report.code;
}

void GameCore::EnterAnalysis()
{
    ModeRunState& state = m_state;
    state.WorkPhase = Analysis;
    state.game.moveList.clear();
    if (state.puzzle.ProblemMoveCount != 0) {
        // A puzzle's attacker is the side to move when analysis begins.
        state.puzzle.AttackerSide = state.game.history->Current().sideToMove == rules::White
            ? rules::White
            : rules::Black;
    }
    state.ModeSoundFlags.Set(resources::GameMode::Analyser, 1);
}

void GameCore::TakeLoadedAnalyserFile(const files::AnalyserFile& read, const std::string& path)
{
    ModeRunState& state = m_state;
    const files::GameFile& file = read.file;
    state.game.sourceFile = path;
    files::TakeQuickReadHeader(state.game.gameHeader, file);
    state.game.loadedInfo = file.info;
    state.board.WhiteAtBottom = file.info.whiteAtBottom != 0;
    state.game.capturedPieceTable = file.captured;
    // TableReplaced tells TakePendingCapture to redraw the loaded table without counting anything
    // into it.
    state.game.PendingCapture = TableReplaced;
    if (read.content == files::FileContent::Puzzle) {
        state.puzzle.ProblemMoveCount = file.problemMoveCount;
        state.puzzle.genre = ProblemGenre::Direct;
        state.puzzle.description = file.descriptionUtf8;
    }
    state.ModeSoundFlags.Set(resources::GameMode::Analyser, 1);
    state.game.moveList.clear();
    // A game loads all its positions and enters Analysis. A start position or puzzle loads only
    // its first position, and the phase stays as it was.
    if (read.content == files::FileContent::Game) {
        state.WorkPhase = Analysis;
        state.game.MoveWasMade = true;
        state.game.history.emplace(files::HistoryOf(file));
    } else {
        state.game.history.emplace(file.positions.front());
        state.editor.PositionEdited = false;
    }
    state.input.FirstMovePending = true;
    state.input.ownLastMove.kind = LastMoveKind::None;
}

void SetColours(ModeRunState& state)
{
    const bool white = state.board.WhiteAtBottom;
    // White at the bottom gives the server white and the client the opposite colour.
    state.net.serverColour = white ? Colour::White : Colour::Black;
    state.net.clientColour = Opposite(state.net.serverColour);
}

bool GameCore::ConsumeMessageClearing()
{
    ModeRunState& state = m_state;
    InputState& in = state.input;
    const int result = state.game.history ? state.game.history->Current().result : 0;
    const int n = state.puzzle.ProblemMoveCount;
    // The message is cleared when a result is set or a puzzle runs, except for a closed puzzle
    // outside a running solution. With KeepMessageOnce set, an ended game with no solution running
    // returns false once, and the next call returns true.
    const bool clearMessage = (result != 0 || n > 0)
        && !(result == rules::ResultCode::ProblemClosed && n > 0 && !in.SolutionRunning);
    const bool evaluate = !in.KeepMessageOnce
        || (in.SolutionRunning && state.board.AnalysisMode && state.puzzle.ProblemLevel == 0);
    // The flag is cleared on every call, so a kept message survives exactly one showing.
    in.KeepMessageOnce = false;
    return evaluate && clearMessage;
}

const LastMoveRecord* LastMoveToShow(const ModeRunState& state)
{
    const InputState& in = state.input;
    if (!state.game.history)
        return nullptr;
    if (state.GameMode == resources::GameMode::Analyser)
        return state.WorkPhase == Analysis && in.ownLastMove.kind != LastMoveKind::None
            ? &in.ownLastMove
            : nullptr;
    // In network modes, a player who may move and holds nothing is shown the partner's last move;
    // otherwise the player's own last move is shown.
    if (in.ownLastMove.kind == LastMoveKind::None && in.partnerLastMove.kind == LastMoveKind::None)
        return nullptr;
    return in.MayMove != in.PieceLifted ? &in.partnerLastMove : &in.ownLastMove;
}

bool GameCore::TakePendingCapture(bool& localWhite)
{
    ModeRunState& state = m_state;
    int& pending = state.game.PendingCapture;
    // 0 means no capture is pending.
    if (pending == 0)
        return false;
    if (pending != TableReplaced)
        AddCapture(state.game.capturedPieceTable, pending);
    pending = 0;
    // Only a server or client playing white counts as white; the analyser always gives false.
    localWhite
        = (state.GameMode == resources::GameMode::Server && state.net.serverColour == Colour::White)
        || (state.GameMode == resources::GameMode::Client
            && state.net.clientColour == Colour::White);
    return true;
}

} // namespace game
