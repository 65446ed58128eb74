#pragma once

// The main window: it makes its parts (the board view, the move list, the player panels, the
// network panel and the solver panel), which own their controls, and joins them to the game
// core, the network role and each other; it keeps the buttons, labels, timers, sockets and
// pop-up menu the parts share. Every control keeps the name the program's forms give it.

#include "board_ui/board_view.h"
#include "board_ui/engine_panel.h"
#include "board_ui/game_graph.h"
#include "board_ui/move_list.h"
#include "board_ui/network_panel.h"
#include "board_ui/player_panels.h"
#include "board_ui/solver_panel.h"
#include "files/save_dialog.h"
#include "game/display_mode.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "game/mode_run_state.h"
#include "game/move_attempt.h"
#include "net/actions.h"
#include "net/client_role.h"
#include "net/role.h"
#include "net/server_role.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/image_control.h"
#include "platform/label.h"
#include "platform/memo.h"
#include "platform/sockets.h"
#include "solver/solution_session.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace resources {
class HelpWindow;
class PieceImageSet;
class ResourcePack;
class SettingsFile;
class SoundOutput;
}

namespace net {
class ClientRole;
class ServerRole;
}

namespace solver {
class MateSolver;
}

namespace board_ui {

class TForm2;
class TForm3;
class TForm4;
class TForm8;

// What the main window takes from its surroundings; tests give their own.
struct MainWindowServices {
    // The file dialogs' initial folder (the program's own folder unless installed).
    std::string programDirectory;
    // Where the network roles' event logs are written.
    std::string logDirectory;
    resources::SettingsFile* settings = nullptr;
    resources::ResourcePack* pack = nullptr;
    const resources::PieceImageSet* images = nullptr;
    resources::HelpWindow* help = nullptr;
    resources::SoundOutput* soundOutput = nullptr;
    platform::NowFunction now = platform::SystemNow;
    // Ends the whole program at once ("Exit" during a puzzle run).
    std::function<void()> endProgram;
    // Milliseconds of a steady clock for the network clocks; default: the system's.
    net::NowMs steadyNow;
    // Tells the user about a failure the platform would report in a message box.
    std::function<void(const QString&)> showError;
    // Shows an internal inconsistency and ends the program.
    rules::StopProgram stopProgram;
    // Shows a save (or open) dialog; the chosen file's full path, or nothing when cancelled.
    std::function<std::optional<std::string>(const files::FileDialogSetup&, bool save)> fileDialog;
    // The game header dialog: filled from the header, shown until its content is accepted,
    // stored into the header.
    std::function<void(files::GameHeader&)> gameHeaderDialog;
    // The header information window (Alt+I).
    std::function<void(const files::GameHeader&)> headerInfo;
    // Alt+M: the position's flags.
    std::function<void()> showPositionFlags;
    // The launcher's status line.
    std::function<void(const QString&)> launcherStatus;
    // The position editor's palette, under the overlay below the board.
    std::function<void(int x, int y)> paletteMouseDown;
    std::function<void(int x, int y)> paletteMouseUp;
    // "Tovább" of the position editor.
    std::function<void()> continueSetUp;
    // Ctrl+V with the clipboard's text (the position editor takes a FEN).
    std::function<void(const QString& text)> pasteText;
    TForm2* promotionPicker = nullptr;
    TForm3* scoreDialog = nullptr;
    TForm4* yesNoPopup = nullptr;
    // The solver: its information window (Alt+X), its buffers, and the pause before the
    // machine answers a defence.
    TForm8* solverInfo = nullptr;
    solver::SolverSettings solverSettings;
    std::chrono::milliseconds replyPause { 3000 };
};

// The core layers' writers of the mode run's state. The window reads the state and changes
// it only through these; the owner of the state makes them.
struct CoreLinks {
    game::GameCore& game;
    std::function<std::unique_ptr<net::ServerRole>(net::NowMs)> makeServerRole;
    std::function<std::unique_ptr<net::ClientRole>(net::NowMs)> makeClientRole;
    std::function<std::unique_ptr<solver::SolutionSession>(const solver::SolverSettings&)>
        makeSolution;
};

// Buttons other windows place their speech bubbles and dialogs at.
enum class Anchor { Save, Continue, Exit };

class TForm1 : public platform::Form {
public:
    TForm1(CoreLinks core, MainWindowServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    MainWindowServices& services() { return m_services; }
    BoardView& boardView() { return *m_boardView; }
    EnginePanel& enginePanel() { return *m_engine; }
    GameGraph& gameGraph() { return *m_graph; }
    resources::SoundEvents& sounds() { return *m_sounds; }
    // Recreates the sound decisions for the mode of the state.
    void ResetSounds();

    // Mode runs: every control as a mode run finds it; the controls of a mode; the server's
    // listening socket; the names and address the network modes start with.
    void ResetControls();
    // Measures the running clock's frame in the name bar's font, as a game start does.
    void MeasurePlayerPanels();
    void ApplyModeLayout(resources::GameMode mode);
    // Listens on `port`; a port that cannot be opened is named in the info line.
    bool OpenServerSocket(quint16 port, QString& error);
    void CloseConnections();
    void SetOwnName(const QString& name);
    void SetServerAddress(const QString& address);
    QString ServerAddressText() const;
    void SetClientPort(quint16 port);
    // The board, panels and overlay a mode run starts with.
    void ShowEditorStart();
    void ShowNetworkStart();
    // Leaves the editor for analysis or puzzle solving, as the state says.
    void ShowAnalysisStart();

    // Where a bubble or dialog belongs.
    QRect AnchorRect(Anchor anchor) const;
    // The status line (side to move, "VÉGE") and the message line.
    void SetStatus(const QString& text, bool bold);
    void ShowMessage(const QString& text);
    // Marks the caption as edited ("*caption*") once.
    void MarkCaptionEdited();

    // Draws the empty board for the current state (the pieces come with ShowPosition).
    void RedrawBoard();
    // The editor's piece palette on the overlay below the board; a red frame on one cell.
    void DrawPalette();
    void FramePaletteCell(const QRect& cell);
    // Both captured-piece tables, empty.
    void DrawCapturedTables();
    // The comment box under the board with the header's comment lines (read `lineWidth` wide).
    void DrawCommentBox(std::size_t lineWidth);

    // A time-stamped log line, shown in the memo too / stored only.
    void WriteLogLine(const QString& message);
    void WriteFileOnlyLogLine(const QString& message);

    void Button4Click();
    void Button9Click();
    void KinfoClick();
    void EndDemoMode();

    // Move input on the board.
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    // Asks for the promotion piece.
    game::PromotionChoice PickPromotion(rules::SquareCode from, rules::SquareCode to);

    // Paints a position and keeps the move list and the status labels (a made move shows
    // itself through ShowMadeMove).
    void ShowPosition(game::DisplayMode mode, const rules::PositionNode& position);
    // Rebuilds the move list from the first position; the last position becomes current.
    void ReplayMoveList();
    // Shows the list the state holds.
    void RenderMoveList();

    // Navigation.
    void Button11Click();
    void Button1Click();
    void Memo1MouseDown(Qt::MouseButton button);
    void Memo1MouseUp(Qt::MouseButton button);
    void TimerLepjelTimer();
    bool DemoModeOn() const;
    void StartDemoMode();
    void DemoStepForward();
    void DemoStepBack();
    void StepDemo(game::DemoDirection direction);

    // Keyboard commands; true when the key was a command that fired.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Alt+End: resign or declare a draw for the side to move.
    void ResignOrDraw();
    // Alt+A and the top-left icon.
    void ToggleAnalysisMode();

    // The mate solver's keys: Alt+Up/Alt+Down over the key moves.
    void SelectPreviousKey() { m_solver->ChooseKey(true); }
    void SelectNextKey() { m_solver->ChooseKey(false); }
    // The mate watch of network play: the first move of the shortest mate in at most n moves
    // for the side to move of `node`; nothing when there is none.
    std::optional<rules::PackedMove> WatchMateInN(const rules::PositionNode& node, int n)
    {
        return m_solver->WatchMateInN(node, n);
    }
    // Ctrl+C: the shown position's FEN on the clipboard, counters counted along the game.
    void CopyPositionAsFen();

    // Network panels and markers.
    void DrawLeftPlayerPanel(
        const QString& colourLetter, const QString& name, int active, const QString& clock)
    {
        m_players->Draw(net::Panel::Left, colourLetter, name, active == 1, clock);
    }
    void DrawRightPlayerPanel(
        const QString& colourLetter, const QString& name, int active, const QString& clock)
    {
        m_players->Draw(net::Panel::Right, colourLetter, name, active == 1, clock);
    }
    void DrawMoveArrow(rules::SquareCode from, rules::SquareCode to);
    // Counts the pending capture and draws both captured-piece tables.
    void ShowCapturedTables();

    // Handles window events until `done` holds or the deadline passes; false on the deadline.
    // While it runs, the board takes no move.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline);
    // Waits while the window keeps handling events.
    void Wait(int milliseconds);
    // Whether the board takes a move now: no wait, search or transfer is running.
    bool InputOpen() const { return m_inputClosed == 0; }
    // Keeps the board closed to moves and commands while it lives (a search, a transfer).
    class InputGuard {
    public:
        explicit InputGuard(TForm1& window)
            : m_window(window)
        {
            ++m_window.m_inputClosed;
        }
        ~InputGuard() { --m_window.m_inputClosed; }
        InputGuard(const InputGuard&) = delete;
        InputGuard& operator=(const InputGuard&) = delete;

    private:
        TForm1& m_window;
    };

    // File commands.
    void Button3Click();
    // Alt+S in demo mode: the shown position as a start-position file of its own.
    void PozcimentseAltS1Click();
    void Button6Click();
    void SendSaveNotice();

    // Network hooks: a message to the client the server sends on its own; a saved game to
    // transfer to the client.
    std::function<void(const net::Message& message)> sendToPartner;
    std::function<void(const std::string& fileBytes, const std::string& bareName)> transferGame;
    // Whether the partner is still connected; a wait for the partner ends when he goes.
    std::function<bool()> partnerConnected;
    // Network hooks: called after the local player's move was made and shown, and after a
    // resignation or draw; the network roles send their messages here.
    std::function<void(const rules::PositionNode& made)> onOwnMoveMade;
    std::function<void()> onResultDeclared;

    // Network play: the role of the mode run (server or client) with the window's hooks; the
    // sockets, timers, buttons and keys feed it and the window carries out what it decides.
    void StartNetworkRole();
    void EndNetworkRole();
    void LoginClick();
    void StartClick();
    void OnlineClick(bool ticked);
    void UzenetEnter();
    void ToggleMateWatch();
    // Alt+K: the server drops its partner and refuses him from then on.
    void DisqualifyPartner();

    // Ends the mode run's window; the solver's information window goes with it.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();
    void DrawGearIcon();
    // Shows the menu items, captions and buttons that follow the state's flags.
    void RefreshFlagControls();
    bool AnalysisIconClick(int x, int y);
    bool SoundIconClick(int x, int y);
    bool HintsIconClick(int x, int y);
    void DrawPickUpFrame(int file, int rank, const std::vector<rules::SquareCode>& targets);
    void ShowMadeMove(const game::MoveReport& report);
    void Refuse(rules::SquareCode from);
    void ShowLastMove(const game::LastMoveRecord& record);
    // Shows the game's position at `index` in demo mode with its page of the list.
    void ShowDemoNode(std::size_t index);
    void DrawCapturedHalf(platform::ImageControl* table, int half);
    void Stop(const std::string& message);
    void AnalyserSave();
    void AnalyserLoad();
    void ServerSave();
    void ServerContinuationLoad();
    // Offers the network save dialog and writes the game; true when written.
    bool WriteNetworkGame(std::uint8_t resultCode);
    void CancelContinuation();
    // Keyboard command conditions.
    bool Analysing() const;
    bool AnalysingGame() const;
    bool MayResign() const;
    bool PuzzleAnalysing() const;
    bool MayShowFlags() const;
    bool MayRefreshList() const;
    bool MayShowHeader() const;
    bool MayStartDemo() const;
    void ShowHeaderInfo();
    void ShowPositionFlags();
    void RefreshMoveList();
    bool MayChooseKey() const { return m_solver->MayChooseKey(); }
    // The solver's part, made with the window's controls.
    void CreateSolverPanel();
    // The engine's part, and its switch (Alt+E, analyser only).
    void CreateEnginePanel();
    bool MayUseEngine() const;
    void ToggleEngine();
    void ShowToEngine(const rules::PositionNode& position);
    // The game's graph (Alt+G, a loaded game in the analyser) and the position a click on it
    // or on a marked move shows.
    bool MayReviewGame() const;
    void ReviewGame();
    void ShowGamePosition(std::size_t index);
    void EndEngineParts();

    void ConnectNetworkHandlers();
    bool ServerBeforeStart() const;
    bool IsServer() const { return m_serverRole != nullptr; }
    void ColourFlip();
    QTimer* TimerOf(net::Timer timer) const;
    QWidget* ControlOf(net::Control control) const;
    void SendToPartnerBytes(const std::string& wire);
    void Perform(const net::Actions& actions);
    void Carry(const net::SendMessage& action);
    void Carry(const net::LogLine& action);
    void Carry(const net::StartTimer& action);
    void Carry(const net::StopTimer& action);
    void Carry(const net::RaiseSound& action);
    void Carry(const net::PlayPendingSound& action);
    void Carry(const net::PlayChatSound& action);
    void Carry(const net::PlayGameEndSound& action);
    void Carry(const net::RedrawBoard& action);
    void Carry(const net::RenderMoveList& action);
    void Carry(const net::DrawMoveArrow& action);
    void Carry(const net::PreparePlayerPanels& action);
    void Carry(const net::DrawPlayerPanel& action);
    void Carry(const net::DrawClock& action);
    void Carry(const net::ShowCapturedTables& action);
    void Carry(const net::SetInfoText& action);
    void Carry(const net::SetStatusText& action);
    void Carry(const net::SetEnabled& action);
    void Carry(const net::SetVisible& action);
    void Carry(const net::SetNicknameText& action);
    void Carry(const net::ShowChatInput& action);
    void Carry(const net::ClearChatInput& action);
    void Carry(const net::ShowMateWatchState& action);
    void Carry(const net::StoreSetting& action);
    void Carry(const net::CloseConnection& action);
    void Carry(const net::ConnectTo& action);
    void Carry(const net::Disconnect& action);
    void Carry(const net::SetOnlineTick& action);
    void Carry(const net::ClearViews& action);
    void Carry(const net::RunMateWatch& action);

    CoreLinks m_core;
    const game::ModeRunState& m_state;
    MainWindowServices m_services;
    std::unique_ptr<BoardView> m_boardView;
    std::unique_ptr<resources::SoundEvents> m_sounds;
    std::unique_ptr<resources::SoundOutput> m_silence;
    // How many waits, searches and transfers keep the board closed.
    int m_inputClosed = 0;
    // Where the last piece was pressed: a release there is a click, and the piece stays up.
    QPoint m_pressPixel;
    std::unique_ptr<net::Role> m_role;
    net::ServerRole* m_serverRole = nullptr;
    net::ClientRole* m_clientRole = nullptr;
    std::map<QTcpSocket*, int> m_connectionIds;
    // Each connection's peer as it was accepted.
    std::map<int, std::string> m_peerAddresses;
    int m_lastConnection = 0;
    std::unique_ptr<SolverPanel> m_solver;
    std::unique_ptr<EnginePanel> m_engine;
    std::unique_ptr<GameGraph> m_graph;
    std::unique_ptr<PlayerPanels> m_players;
    std::unique_ptr<MoveList> m_moveList;
    std::unique_ptr<NetworkPanel> m_network;

    // Controls.
    platform::ImageControl* Image3;
    platform::ImageControl* Del_Tab_Bal;
    platform::ImageControl* Del_Tab_Jobb;
    platform::ImageControl* Demo_img;
    platform::ImageControl* Beall_Img;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::Label* Label_info;
    platform::Label* Beall_Label;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button9;
    QPushButton* Button11;
    QMenu* PopupMenu1;
    QAction* KInfo;
    QAction* Matt3;
    QMenu* Demo1;
    QAction* DemomdAltD1;
    QAction* LpselreAltDown1;
    QAction* LpshtraAltUp1;
    QAction* PozcimentseAltS1;
    QAction* FejlcmdostsAltF1;
    QTimer* Timer1;
    QTimer* TimerSajat;
    QTimer* TimerPartner;
    QTimer* TimerLepjel;
    // The wait for the rest of a message that came in part.
    QTimer* m_reassemblyTimer;
    platform::ServerSocket* ServerSocket1;
    platform::ClientSocket* ClientSocket1;
};

// Caption of the frame-info menu item for the flag.
QString KinfoCaption(bool on);
// Caption of the mate-watch menu item: the log's words with the item's accelerator.
QString MateWatchMenuText(bool on);

} // namespace board_ui
