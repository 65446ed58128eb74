#pragma once

// What a role decides, as data: the window half carries each action out in order (sends on
// the socket, log lines, sounds, timers, drawing, controls). The roles never touch a window.

#include "rules/position.h"

#include <string>
#include <variant>
#include <vector>

namespace net {

// The timers a role starts and stops.
enum class Timer {
    Login, // the server's 3-second login watchdog
    OwnClock, // the own clock display, 900 ms
    PartnerClock, // the partner's clock display, 900 ms
    MoveArrow, // removes the partner's move arrow, one shot
    Reassembly, // one shot: the wait for the rest of a message that came in part
    Transfer, // one shot: the server's wait for the end of a transfer
};

// What the player may do or see in network play; the window maps each to its control.
enum class Control {
    NicknameEntry, // typing the own nickname
    NicknameCaption, // the caption over it
    OwnLogin, // the server's own login
    ColourFlip, // exchanging colours before the start
    GameSave,
    ContinuationLoad, // loading a saved game to go on with
    GameStart,
    MateWatch, // switching the mate-in-3 watch
    ServerAddressCaption, // the client's caption over the server address
    ServerAddressEntry, // the client's server address
    Connection, // the client's connect switch
};

// The two player panels of the name/clock strip: the server player's is on the left, the
// client player's on the right, on both machines.
enum class Panel { Left, Right };

// Send these bytes (code page 1250) to the partner; nothing when he is gone.
struct SendMessage {
    std::string wire;
};
// An event-log line (UTF-8); `fileOnly` lines stay out of the memo.
struct LogLine {
    std::string text;
    bool fileOnly = false;
};
struct StartTimer {
    Timer timer;
    int milliseconds = 0;
};
struct StopTimer {
    Timer timer;
};
// Raise a sound event of a level (1 refusal beep ... 4 game end); the highest waits for
// PlayPendingSound.
struct RaiseSound {
    int level = 0;
};
struct PlayPendingSound { };
struct PlayChatSound { };
struct PlayGameEndSound { };
// Redraw the board with the current position and WhiteAtBottom.
struct RedrawBoard { };
// Show the state's move list.
struct RenderMoveList { };
// Draw the partner's move arrow.
struct DrawMoveArrow {
    rules::SquareCode from = 0;
    rules::SquareCode to = 0;
};
// Set the name strip's font and measure the clock's extent before panels are drawn.
struct PreparePlayerPanels { };
struct DrawPlayerPanel {
    Panel panel = Panel::Left;
    std::string letter;
    std::string name;
    bool active = false;
    std::string clock;
};
// Write a clock text (" hh:mm:ss ") into a panel's clock area.
struct DrawClock {
    Panel panel = Panel::Left;
    std::string text;
};
// Draw both captured-piece tables from the state's table (already counted).
struct ShowCapturedTables { };
// Draw both captured-piece tables empty.
struct ClearCapturedTables { };
// The information line in bold; empty clears it.
struct SetInfoText {
    std::string text;
};
// The status line beside the board.
struct SetStatusText {
    std::string text;
    bool bold = false;
};
struct SetEnabled {
    Control control;
    bool enabled = true;
};
struct SetVisible {
    Control control;
    bool visible = true;
};
// The nickname entry shows this text.
struct SetNicknameText {
    std::string text;
};
// Hide the nickname entry and show the chat line in its place.
struct ShowChatInput { };
// Empty the chat line (it was sent).
struct ClearChatInput { };
// The mate watch's state in the log's words (the window's switch shows the same words).
inline std::string MateWatchStateText(bool on)
{
    return on ? "Matt3-vizsgálat  BEkapcsolva" : "Matt3-vizsgálat  KIkapcsolva";
}
// The mate watch's switch shows its state.
struct ShowMateWatchState {
    bool on;
};
// Store a setting of the settings file.
struct StoreSetting {
    std::string key;
    std::string value;
};
// Server: close one connection of the server socket.
struct CloseConnection {
    int connection = 0;
};
// Client: connect to a host on the game port, or disconnect.
struct ConnectTo {
    std::string host;
};
struct Disconnect { };
// Client: the tick of the connect switch.
struct SetOnlineTick {
    bool ticked = false;
};
// Client: empty the event-log view and the move list (a new connection).
struct ClearViews { };
// Run the mate-in-3 watch for the side to move; when it plays no move, call GiveTurn.
struct RunMateWatch { };

using Action = std::variant<SendMessage, LogLine, StartTimer, StopTimer, RaiseSound,
    PlayPendingSound, PlayChatSound, PlayGameEndSound, RedrawBoard, RenderMoveList, DrawMoveArrow,
    PreparePlayerPanels, DrawPlayerPanel, DrawClock, ShowCapturedTables, ClearCapturedTables,
    SetInfoText, SetStatusText, SetEnabled, SetVisible, SetNicknameText, ShowChatInput,
    ClearChatInput, ShowMateWatchState, StoreSetting, CloseConnection, ConnectTo, Disconnect,
    SetOnlineTick, ClearViews, RunMateWatch>;

using Actions = std::vector<Action>;

} // namespace net
