#pragma once

// The main window: it makes its parts (the board view, the move list, the player panels, the
// captured-piece tables, demo mode, the network play, the solver panel, the engines and the
// analyser's files), which own their controls, joins them to the game core and draws the
// board; it keeps the buttons, labels and pop-up menu the parts share.

#include "board_ui/analyser_files.h"
#include "board_ui/analysis_engines.h"
#include "board_ui/board_view.h"
#include "board_ui/captured_tables.h"
#include "board_ui/demo_mode.h"
#include "board_ui/editor_input.h"
#include "board_ui/last_move_view.h"
#include "board_ui/machine_game.h"
#include "board_ui/move_list.h"
#include "board_ui/network_play.h"
#include "board_ui/player_panels.h"
#include "board_ui/solver_panel.h"
#include "board_ui/window_services.h"
#include "game/display_mode.h"
#include "game/game_core.h"
#include "game/mode_run_state.h"
#include "game/move_attempt.h"
#include "game/players.h"
#include "net/client_role.h"
#include "net/server_role.h"
#include "platform/form.h"
#include "platform/image_control.h"
#include "platform/label.h"
#include "solver/solution_session.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace board_ui {

// The core layers' writers of the mode run's state. The window reads the state and changes
// it only through these; the owner of the state makes them.
struct CoreLinks {
    game::GameCore& game;
    std::function<std::unique_ptr<net::ServerRole>(net::NowMs)> makeServerRole;
    std::function<std::unique_ptr<net::ClientRole>(net::NowMs)> makeClientRole;
    std::function<std::unique_ptr<solver::SolutionSession>(const solver::SolverSettings&)>
        makeSolution;
};

// The window's caption as the window keeps it: the work's word ("ELEMZÉS - ", "DEMO - "), then
// what is worked on (a file's path or the mode's name), marked "*...*" once edited.
struct WindowCaption {
    QString word;
    QString subject;
    bool edited = false;
    QString Text() const
    {
        return word + (edited ? QStringLiteral("*") + subject + QStringLiteral("*") : subject);
    }
};

// The object names of the window's own controls, written here once: the help, the tests and
// the form's coordinates know the controls by them; the members say what each one does.
struct ControlNames {
    static constexpr const char* editorOverlay = "Image3";
    static constexpr const char* leftCapturedTable = "Del_Tab_Bal";
    static constexpr const char* rightCapturedTable = "Del_Tab_Jobb";
    static constexpr const char* commentBox = "Demo_img";
    static constexpr const char* settingsIcon = "Beall_Img";
    static constexpr const char* statusLine = "Label3";
    static constexpr const char* messageLine = "Label4";
    static constexpr const char* infoLine = "Label_info";
    static constexpr const char* settingsCaption = "Beall_Label";
    static constexpr const char* flipButton = "Button1";
    static constexpr const char* saveButton = "Button3";
    static constexpr const char* exitButton = "Button4";
    static constexpr const char* loadButton = "Button6";
    static constexpr const char* continueButton = "Button7";
    static constexpr const char* helpButton = "Button9";
    static constexpr const char* takeBackButton = "Button11";
    static constexpr const char* settingsMenu = "PopupMenu1";
    static constexpr const char* frameInfoItem = "KInfo";
    static constexpr const char* mateWatchItem = "Matt3";
    static constexpr const char* demoMenu = "Demo1";
    static constexpr const char* demoModeItem = "DemomdAltD1";
    static constexpr const char* stepForwardItem = "LpselreAltDown1";
    static constexpr const char* stepBackItem = "LpshtraAltUp1";
    static constexpr const char* savePositionItem = "PozcimentseAltS1";
    static constexpr const char* headerEditItem = "FejlcmdostsAltF1";
    static constexpr const char* moveArrowTimer = "TimerLepjel";
    static constexpr const char* machineGameItem = "GepEllen1";
};

// Buttons other windows place their speech bubbles and dialogs at.
enum class Anchor { Save, Continue, Exit };

class TForm1 : public platform::Form {
public:
    TForm1(CoreLinks core, MainWindowServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    MainWindowServices& services() { return m_services; }
    BoardView& boardView() { return *m_boardView; }
    // The engine's live panel and the game's graph.
    AnalysisEngines& engines() { return *m_engines; }
    resources::SoundEvents& sounds() { return *m_sounds; }
    // Recreates the sound decisions for the mode of the state.
    void ResetSounds();

    // The network game's part: its role, sockets, log and the server's files.
    NetworkPlay& network() { return *m_networkPlay; }
    // The position editor, which takes the palette, "Tovább", Alt+M and Ctrl+V.
    void JoinEditor(EditorInput& editor) { m_editor = &editor; }

    // Mode runs: every control as a mode run finds it; the controls of a mode.
    void ResetControls();
    void ApplyModeLayout(resources::GameMode mode);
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
    // The caption names what is worked on (a file's path, the mode), with no work's word yet.
    void SetCaption(const QString& subject);
    // Marks the caption as edited ("*caption*") once.
    void MarkCaptionEdited();

    // Draws the empty board for the current state (the pieces come with ShowPosition).
    void RedrawBoard();
    // The editor's piece palette on the overlay below the board; a red frame on one cell.
    void DrawPalette();
    void FramePaletteCell(const QRect& cell);

    void OnExitClicked();
    void OnHelpClicked();
    void OnFrameInfoToggled();

    // Move input on the board.
    void OnBoardPressed(Qt::MouseButton button, int x, int y);
    void OnBoardReleased(Qt::MouseButton button, int x, int y);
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
    void OnTakeBackClicked();
    void OnFlipClicked();

    // Keyboard commands; true when the key was a command that fired. `commandKey`, when given,
    // learns whether the key is a command key at all, also one that does nothing now.
    bool RunKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool* commandKey = nullptr);
    // Alt+End: resign or declare a draw for the side to move.
    void ResignOrDraw();
    // Alt+A and the top-left icon.
    void ToggleAnalysisMode();

    // The solver's part: "Megold", the solution tree and the mate watch of network play.
    SolverPanel& solverPanel() { return *m_solver; }

    // The players' bar of the network modes.
    PlayerPanels& players() { return *m_players; }
    // The captured-piece tables of the network modes.
    CapturedTables& capturedTables() { return *m_capturedTables; }
    // Demo mode of the analyser and its comment box.
    DemoMode& demo() { return *m_demo; }
    // The game against the machine (Alt+J) and who sits at each side of the board.
    MachineGame& machineGame() { return *m_machineGame; }
    const game::Seats& seats() const { return m_seats; }

    // Whether the board takes a move or command now: no wait or search holds it.
    bool InputOpen() const { return game::InputFree(m_state); }

    // "Mentés" and "Betöltés": the server's save and continuation, the analyser's files.
    void OnSaveClicked();
    void OnLoadClicked();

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
    // A press on a corner switch of the board; true when it was one.
    bool CornerIconClick(int x, int y);
    void DrawPickUpFrame(int file, int rank, const std::vector<rules::SquareCode>& targets);
    void ShowMadeMove(const game::MoveReport& report);
    void Refuse(rules::SquareCode from);
    void Stop(const std::string& message);
    // The solver's part, made with the window's controls.
    void CreateSolverPanel();
    // The engine's parts, the analyser's file commands.
    void CreateEngines();
    void CreateAnalyserFiles();
    void CreateMachineGame();
    // One move taken back and shown.
    void TakeBackPly();

    // Demo mode, drawing through the window's controls.
    void CreateDemoMode();
    // The network part, made with the window's controls and views.
    void CreateNetworkPlay();

    CoreLinks m_core;
    const game::ModeRunState& m_state;
    MainWindowServices m_services;
    std::unique_ptr<BoardView> m_boardView;
    std::unique_ptr<resources::SoundEvents> m_sounds;
    std::unique_ptr<resources::SoundOutput> m_silence;
    // Where the last piece was pressed: a release there is a click, and the piece stays up.
    QPoint m_pressPixel;
    std::unique_ptr<SolverPanel> m_solver;
    std::unique_ptr<AnalysisEngines> m_engines;
    std::unique_ptr<AnalyserFiles> m_files;
    std::unique_ptr<LastMoveView> m_lastMove;
    std::unique_ptr<PlayerPanels> m_players;
    std::unique_ptr<CapturedTables> m_capturedTables;
    std::unique_ptr<DemoMode> m_demo;
    std::unique_ptr<MoveList> m_moveList;
    std::unique_ptr<NetworkPlay> m_networkPlay;
    EditorInput* m_editor = nullptr;
    game::Seats m_seats;
    std::unique_ptr<MachineGame> m_machineGame;
    WindowCaption m_caption;

    // Controls.
    platform::ImageControl* editorOverlay;
    platform::ImageControl* settingsIcon;
    platform::Label* statusLine;
    platform::Label* messageLine;
    platform::Label* infoLine;
    platform::Label* settingsCaption;
    QPushButton* flipButton;
    QPushButton* saveButton;
    QPushButton* exitButton;
    QPushButton* loadButton;
    QPushButton* continueButton;
    QPushButton* helpButton;
    QPushButton* takeBackButton;
    QMenu* settingsMenu;
    QAction* frameInfoItem;
    QAction* mateWatchItem;
    QMenu* demoMenu;
    QAction* demoModeItem;
    QAction* stepForwardItem;
    QAction* stepBackItem;
    QAction* savePositionItem;
    QAction* headerEditItem;
    QAction* machineGameItem = nullptr; // GepEllen1
};

// Caption of the frame-info menu item for the flag.
QString KinfoCaption(bool on);
// Caption of the mate-watch menu item: the log's words with the item's accelerator.
QString MateWatchMenuText(bool on);

} // namespace board_ui
