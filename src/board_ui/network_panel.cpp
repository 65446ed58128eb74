/*
 * Builds the network panel's controls at fixed pixel positions on the main window and wires their
 * signals to std::function hooks, each called only if set when the signal fires. Reset shows the
 * panel as a mode run finds it, and ApplyModeLayout then hides what the server or the client does
 * not use. ShowChatInput later moves the chat line and the machine-partner button once a game is
 * on. ControlOf maps the role's control names onto these widgets and yields null for controls that
 * belong to the window, which NetworkPlay resolves itself.
 */
#include "board_ui/network_panel.h"

#include "board_ui/window_controls.h"

namespace board_ui {

namespace {

// Every caption is 170 by 16 pixels, the width of the right-hand column the panel's edits use.
platform::Label* MakeLabel(
    QWidget& window, const char* name, const QString& text, int left, int top)
{
    auto* label = MakeControl<platform::Label>(&window, name, left, top, 170, 16);
    label->setText(text);
    return label;
}

void SetShown(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

// Shared by the constructor, Reset and ShowChatInput, so the machine-partner button keeps its
// column while its row changes between 540 and 500.
constexpr int MachinePartnerLeft = 482;

} // namespace

NetworkPanel::NetworkPanel(QWidget& window)
    : nicknameCaption(MakeLabel(window, "Label11", QStringLiteral("Saját név"), 482, 492))
    , serverAddressCaption(
          MakeLabel(window, "Label9", QStringLiteral("Zori_server IP címe"), 482, 534))
    , chatCaption(MakeLabel(window, "Label10", QStringLiteral("Üzenet partnernek"), 80, 610))
    , nicknameEdit(MakeControl<QLineEdit>(&window, "Edit1", 482, 508, 170, 21))
    , ServerAddress(MakeControl<QLineEdit>(&window, "ServerAddress", 482, 550, 170, 21))
    , Uzenet(MakeControl<QLineEdit>(&window, "Uzenet", 80, 626, 321, 21))
    , Login(MakeButton(&window, "Login", QStringLiteral("Login"), 482, 576))
    , Start(MakeButton(&window, "Start", QStringLiteral("Start"), 577, 576))
    // Made after "Login", so it lies over the button it shares its place with.
    , Online(MakeControl<QCheckBox>(&window, "Online", 482, 578, 90, 21))
    , Log(MakeControl<platform::Memo>(&window, "Log", 80, 490, 321, 97))
    , machinePartnerButton(MakeButton(
          &window, "MachinePartner", QStringLiteral("Gép mint partner"), MachinePartnerLeft, 540))
{
    // Widened to 170 to match the column's edits and captions; it stays hidden until the server
    // role offers it.
    machinePartnerButton->resize(170, machinePartnerButton->height());
    machinePartnerButton->hide();
    // The button is the connection's context object, so the connection ends with the widget. The
    // hook is checked when the button is clicked, so the owner may set it after construction.
    QObject::connect(machinePartnerButton, &QPushButton::clicked, machinePartnerButton, [this] {
        if (onMachinePartner)
            onMachinePartner();
    });
    Online->setText(QStringLiteral("Online"));
    for (QWidget* control : std::initializer_list<QWidget*> { Log, Online })
        control->setFocusPolicy(Qt::NoFocus);
    ServerAddress->setText(QString::fromLatin1(DefaultServerAddress));
    // Start stays disabled until the role enables it through an action.
    Start->setEnabled(false);
    // The chat caption and line stay hidden until ShowChatInput places them beside the board.
    SetShown({ chatCaption, Uzenet }, false);
    QObject::connect(Login, &QPushButton::clicked, Login, [this] {
        if (onLogin)
            onLogin();
    });
    QObject::connect(Start, &QPushButton::clicked, Start, [this] {
        if (onStart)
            onStart();
    });
    // QCheckBox::clicked fires only on a user click, not on setChecked, so ticks set in code do
    // not reach onOnline.
    QObject::connect(Online, &QCheckBox::clicked, Online, [this](bool ticked) {
        if (onOnline)
            onOnline(ticked);
    });
    QObject::connect(Uzenet, &QLineEdit::returnPressed, Uzenet, [this] {
        if (onChatEnter)
            onChatEnter();
    });
}

// Shows every control except the chat caption, restores the nickname caption's text, clears the
// tick and the chat line, and returns the machine-partner button to its row and hides it.
void NetworkPanel::Reset()
{
    SetShown({ serverAddressCaption, nicknameCaption, nicknameEdit, Uzenet, ServerAddress, Online,
                 Login, Start, Log },
        true);
    chatCaption->hide();
    nicknameCaption->setText(QStringLiteral("Saját név"));
    Online->setChecked(false);
    Uzenet->clear();
    // Where the server's address would be; the chat line takes that place after the login.
    machinePartnerButton->move(MachinePartnerLeft, 540);
    machinePartnerButton->hide();
}

void NetworkPanel::SetMachinePartnerButton(bool visible, bool enabled)
{
    machinePartnerButton->setVisible(visible);
    machinePartnerButton->setEnabled(enabled);
}

// Only hides controls; None leaves the panel exactly as Reset left it.
void NetworkPanel::ApplyModeLayout(resources::GameMode mode)
{
    switch (mode) {
    case resources::GameMode::Analyser:
        SetShown({ Log, nicknameCaption, serverAddressCaption, nicknameEdit, ServerAddress, Online,
                     Login, Start, chatCaption, Uzenet },
            false);
        break;
    case resources::GameMode::Server:
        SetShown({ serverAddressCaption, ServerAddress, Online }, false);
        break;
    case resources::GameMode::Client:
        SetShown({ Login, Start }, false);
        break;
    case resources::GameMode::None:
        break;
    }
}

// ColourFlip, GameSave, ContinuationLoad and MateWatch are not the panel's controls and yield
// null.
QWidget* NetworkPanel::ControlOf(net::Control control) const
{
    switch (control) {
    case net::Control::NicknameEntry:
        return nicknameEdit;
    case net::Control::NicknameCaption:
        return nicknameCaption;
    case net::Control::OwnLogin:
        return Login;
    case net::Control::GameStart:
        return Start;
    case net::Control::ServerAddressCaption:
        return serverAddressCaption;
    case net::Control::ServerAddressEntry:
        return ServerAddress;
    case net::Control::Connection:
        return Online;
    case net::Control::ColourFlip:
    case net::Control::GameSave:
    case net::Control::ContinuationLoad:
    case net::Control::MateWatch:
        break;
    }
    return nullptr;
}

void NetworkPanel::ForwardKeysTo(QObject* filter)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { nicknameEdit, Uzenet, ServerAddress, Log, Online })
        control->installEventFilter(filter);
}

// The blocker suppresses the checkbox's signals for this scope, so the new tick reaches no
// handler.
void NetworkPanel::SetOnlineTick(bool ticked)
{
    const QSignalBlocker quiet(Online);
    Online->setChecked(ticked);
}

// The line is moved to x 504 and narrowed to 148 pixels, so its right edge stays at 652, the same
// edge as the 170-wide column starting at 482.
void NetworkPanel::ShowChatInput()
{
    chatCaption->move(504, 534);
    Uzenet->move(504, 549);
    Uzenet->resize(148, Uzenet->height());
    chatCaption->show();
    Uzenet->show();
    // Into the place the own nickname leaves.
    machinePartnerButton->move(MachinePartnerLeft, 500);
}

} // namespace board_ui
