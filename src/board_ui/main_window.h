#pragma once

// The main window: board, move list, buttons, log, timers, sockets and pop-up menu. Its
// controls keep the names the program's forms give them; its handlers turn events into calls.

#include "board_ui/board_view.h"
#include "board_ui/move_list.h"
#include "files/save_dialog.h"
#include "board_ui/mode_state.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/image_control.h"
#include "platform/memo.h"
#include "platform/sockets.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace shell {
class HelpWindow;
class PieceImageSet;
class ResourcePack;
class SettingsFile;
class SoundOutput;
}

namespace board_ui {

class TForm2;
class TForm3;
class TForm4;

// What the main window takes from its surroundings; tests give their own.
struct MainWindowServices {
    std::string programDirectory;
    shell::SettingsFile* settings = nullptr;
    shell::ResourcePack* pack = nullptr;
    const shell::PieceImageSet* images = nullptr;
    shell::HelpWindow* help = nullptr;
    shell::SoundOutput* soundOutput = nullptr;
    platform::NowFunction now = platform::SystemNow;
    quint16 port = 12345;
    // Ends the whole program at once ("Exit" during a puzzle run).
    std::function<void()> endProgram;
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
    TForm2* promotionPicker = nullptr;
    TForm3* scoreDialog = nullptr;
    TForm4* yesNoPopup = nullptr;
};

class TForm1 : public platform::Form {
public:
    explicit TForm1(MainWindowServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    MainWindowServices& services() { return m_services; }
    BoardView& boardView() { return *m_boardView; }
    shell::SoundEvents& sounds() { return *m_sounds; }

    // The state of the running mode; assigned afresh by every mode start.
    ModeRunState state;
    // Recreates the sound decisions for the mode of `state`.
    void ResetSounds();

    // Draws the empty board for the current state (the pieces come with ShowPosition).
    void RedrawBoard();

    // A time-stamped log line, shown in the memo too / stored only.
    void WriteLogLine(const QString& message);
    void WriteFileOnlyLogLine(const QString& message);

    // The editor's piece palette on the overlay below the board.
    void DrawPalette();
    // Both captured-piece tables, empty.
    void DrawCapturedTables();
    // The comment box under the board with the header's comment lines (read `lineWidth` wide).
    void DrawCommentBox(std::size_t lineWidth);

    void Button4Click();
    void Button9Click();
    void KinfoClick();
    void EndDemoMode();

    // Move input on the board.
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    bool AnalysisIconClick(int x, int y);
    bool SoundIconClick(int x, int y);
    bool HintsIconClick(int x, int y);
    // Asks for the promotion piece: 1 rook, 2 bishop, 3 queen, 4 knight, 5 cancelled.
    int PickPromotion(rules::SquareCode from, rules::SquareCode to);

    // Paints a position and keeps the move list and the status labels (modes 0-3).
    void ShowPosition(int mode, const rules::PositionNode& position);
    // Rebuilds the move list from the first position; the last position becomes current.
    void ReplayMoveList();
    MoveLines MoveListLines() const;
    void SetMoveListLines(const MoveLines& lines);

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

    // Keyboard commands; true when the key was a command that fired.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Alt+End: resign or declare a draw for the side to move.
    void ResignOrDraw();
    // Alt+A and the top-left icon.
    void ToggleAnalysisMode();

    // Network panels and markers.
    void DrawLeftPlayerPanel(const QString& colourLetter, const QString& name, int active, const QString& clock);
    void DrawRightPlayerPanel(const QString& colourLetter, const QString& name, int active, const QString& clock);
    void DrawMoveArrow(rules::SquareCode from, rules::SquareCode to);
    // Counts the pending capture and draws both captured-piece tables.
    void ShowCapturedTables();
    // Waits while the window keeps handling events.
    void Wait(int milliseconds);

    // File commands.
    void Button3Click();
    void Button6Click();
    void SendSaveNotice();
    // Processes window events until the flag is set, then clears it.
    void WaitForFlag(bool& flag);

    // Network hooks: text to the partner (the connected client or the server); a saved game
    // to transfer to the client.
    std::function<void(const QString& message)> sendToPartner;
    std::function<void(const std::string& fileBytes)> transferGame;
    // Network hooks: called after the local player's move was made and shown, and after a
    // resignation or draw; the network roles send their messages here.
    std::function<void(const rules::PositionNode& made)> onOwnMoveMade;
    std::function<void()> onResultDeclared;

    // Controls.
    platform::ImageControl* Image1;
    platform::ImageControl* Image3;
    platform::ImageControl* Image4;
    platform::ImageControl* Image5;
    platform::ImageControl* Del_Tab_Bal;
    platform::ImageControl* Del_Tab_Jobb;
    platform::ImageControl* Demo_img;
    platform::ImageControl* Beall_Img;
    platform::Memo* Memo1;
    platform::Memo* Log;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label_info;
    QLabel* Beall_Label;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button9;
    QPushButton* Button11;
    QPushButton* Login;
    QPushButton* Start;
    QLineEdit* Edit1;
    QLineEdit* Uzenet;
    QLineEdit* ServerAddress;
    QCheckBox* Online;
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
    platform::ServerSocket* ServerSocket1;
    platform::ClientSocket* ClientSocket1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();
    void Refuse(rules::SquareCode from);
    void SetLabel3(const QString& text, bool bold);
    void ShowLastMove(const LastMoveRecord& record);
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
    void DrawPlayerPanel(int nameX, int frameX, const QString& letter, const QString& name, int active, const QString& clock);
    bool m_waitDone = true;

    MainWindowServices m_services;
    std::unique_ptr<BoardView> m_boardView;
    std::unique_ptr<shell::SoundEvents> m_sounds;
    std::unique_ptr<shell::SoundOutput> m_silence;
};

// Caption of the frame-info menu item for the flag.
QString KinfoCaption(bool on);

} // namespace board_ui
