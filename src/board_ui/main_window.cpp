#include "board_ui/main_window.h"

#include "platform/codepage1250.h"
#include "shell/help_window.h"
#include "shell/piece_images.h"
#include "shell/resource_pack.h"
#include "shell/settings_file.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include <cstdlib>

namespace board_ui {

namespace colors = platform::colors;

namespace {

// Silence for a window created without a sound output.
class NoSound : public shell::SoundOutput {
public:
    void Play(shell::Sound) override { }
};

template <typename W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

platform::ImageControl* MakeImage(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* image = new platform::ImageControl(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->SetBounds(left, top, width, height);
    return image;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* button = Make<QPushButton>(parent, name, left, top, 75, 25);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    // Enter in a text field must not press a button of the window.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 170)
{
    auto* label = Make<QLabel>(parent, name, left, top, width, 16);
    label->setText(caption);
    return label;
}

} // namespace

QString KinfoCaption(bool on)
{
    return on ? QStringLiteral("&Keret-Info          BEkapcsolva")
              : QStringLiteral("&Keret-Info          KIkapcsolva");
}

TForm1::TForm1(MainWindowServices services, QWidget* parent)
    : platform::Form(parent)
    , m_services(std::move(services))
    , m_silence(std::make_unique<NoSound>())
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    SetClientSize(674, 666);
    CreateControls();
    CreateMenu();
    ConnectHandlers();
    m_boardView = std::make_unique<BoardView>(Image1->canvas(), Image5->canvas());
    m_boardView->SetImages(m_services.images);
    m_boardView->SetHintIcon(MakeHintIcon());
    ResetSounds();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls()
{
    Image1 = MakeImage(this, "Image1", 16, 16, 450, 450);
    Image5 = MakeImage(this, "Image5", 41, 442, 400, 22);
    Image4 = MakeImage(this, "Image4", 41, 18, 400, 22);
    Memo1 = Make<platform::Memo>(this, "Memo1", 482, 16, 170, 450);
    Memo1->setFont(platform::MakeQFont({ QStringLiteral("Courier"), 10, false, colors::Black }));
    Memo1->setFocusPolicy(Qt::NoFocus);
    Label3 = MakeLabel(this, "Label3", QString(), 482, 472);
    Label4 = MakeLabel(this, "Label4", QString(), 330, 472, 150);
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);

    Log = Make<platform::Memo>(this, "Log", 80, 490, 321, 97);
    Log->setFocusPolicy(Qt::NoFocus);
    Demo_img = MakeImage(this, "Demo_img", 80, 490, 321, 97);
    Demo_img->hide();
    Del_Tab_Bal = MakeImage(this, "Del_Tab_Bal", 16, 490, 42, 125);
    Del_Tab_Jobb = MakeImage(this, "Del_Tab_Jobb", 424, 490, 42, 125);

    Button11 = MakeButton(this, "Button11", QStringLiteral("Visszalépés"), 80, 595);
    Button1 = MakeButton(this, "Button1", QStringLiteral("Fordítás V/S"), 165, 595);
    Button5 = MakeButton(this, "Button5", QStringLiteral("Megoldás"), 249, 595);
    Button3 = MakeButton(this, "Button3", QStringLiteral("Mentés"), 384, 595);
    Button6 = MakeButton(this, "Button6", QStringLiteral("Betöltés"), 303, 522);
    Button7 = MakeButton(this, "Button7", QStringLiteral("Tovább"), 384, 522);

    Label11 = MakeLabel(this, "Label11", QStringLiteral("Saját név"), 482, 492);
    Edit1 = Make<QLineEdit>(this, "Edit1", 482, 508, 170, 21);
    Label9 = MakeLabel(this, "Label9", QStringLiteral("Zori_server IP címe"), 482, 534);
    ServerAddress = Make<QLineEdit>(this, "ServerAddress", 482, 550, 170, 21);
    ServerAddress->setText(QStringLiteral("localhost"));
    Online = Make<QCheckBox>(this, "Online", 482, 578, 90, 21);
    Online->setText(QStringLiteral("Online"));
    Online->setFocusPolicy(Qt::NoFocus);
    Login = MakeButton(this, "Login", QStringLiteral("Login"), 482, 576);
    Start = MakeButton(this, "Start", QStringLiteral("Start"), 577, 576);
    Start->setEnabled(false);

    Beall_Img = MakeImage(this, "Beall_Img", 482, 612, 20, 20);
    Beall_Label = MakeLabel(this, "Beall_Label", QStringLiteral("Beállítások"), 506, 614, 70);
    Button9 = MakeButton(this, "Button9", QStringLiteral("Help"), 577, 608);
    Button4 = MakeButton(this, "Button4", QStringLiteral("Exit"), 577, 636);
    Button4->hide();

    Label10 = MakeLabel(this, "Label10", QStringLiteral("Üzenet partnernek"), 80, 610);
    Label10->hide();
    Uzenet = Make<QLineEdit>(this, "Uzenet", 80, 626, 321, 21);
    Uzenet->hide();
    Label_info = MakeLabel(this, "Label_info", QString(), 80, 649, 400);

    // The editor overlay lies over the board and the palette below it, but like every picture
    // under the window's buttons and fields.
    Image3 = MakeImage(this, "Image3", 16, 16, 450, 580);
    Image3->raise();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)
            || qobject_cast<QPlainTextEdit*>(control))
            control->raise();

    auto& gear = Beall_Img->canvas();
    gear.penColor = colors::DkShadow3D;
    gear.brushColor = colors::BtnFace;
    gear.Rectangle(0, 0, 20, 20);
    gear.brushColor = colors::DkShadow3D;
    for (int y : { 5, 9, 13 })
        gear.FillRect(4, y, 16, y + 2);

    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    TimerSajat = new QTimer(this);
    TimerSajat->setInterval(900);
    TimerPartner = new QTimer(this);
    TimerPartner->setInterval(900);
    TimerLepjel = new QTimer(this);
    TimerLepjel->setInterval(100);
    TimerLepjel->setSingleShot(true);
    ServerSocket1 = new platform::ServerSocket(this);
    ClientSocket1 = new platform::ClientSocket(this);
}

void TForm1::CreateMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    KInfo = PopupMenu1->addAction(KinfoCaption(true));
    KInfo->setObjectName(QStringLiteral("KInfo"));
    Matt3 = PopupMenu1->addAction(QStringLiteral("&Matt3-vizsgálat  KIkapcsolva"));
    Matt3->setObjectName(QStringLiteral("Matt3"));
    Demo1 = PopupMenu1->addMenu(QStringLiteral("Demo funkciók ..."));
    Demo1->setObjectName(QStringLiteral("Demo1"));
    DemomdAltD1 = Demo1->addAction(QStringLiteral("Demo mód           Alt+D"));
    LpselreAltDown1 = Demo1->addAction(QStringLiteral("Lépés előre         Alt+Down"));
    LpshtraAltUp1 = Demo1->addAction(QStringLiteral("Lépés hátra        Alt+Up"));
    PozcimentseAltS1 = Demo1->addAction(QStringLiteral("Pozíció mentése  Alt+S"));
    FejlcmdostsAltF1 = PopupMenu1->addAction(QStringLiteral("Fejléc módosítás Alt+F"));
    FejlcmdostsAltF1->setVisible(false);
}

void TForm1::ConnectHandlers()
{
    Image1->onMouseDown = [this](Qt::MouseButton b, int x, int y) { Image1MouseDown(b, x, y); };
    Image1->onMouseUp = [this](Qt::MouseButton b, int x, int y) { Image1MouseUp(b, x, y); };
    Memo1->viewport()->installEventFilter(this);
    // The window sees every key before its controls do.
    for (QWidget* control : std::initializer_list<QWidget*> { Edit1, Uzenet, ServerAddress, Memo1, Log, Online })
        control->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(TimerLepjel, &QTimer::timeout, this, [this] { TimerLepjelTimer(); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        m_waitDone = true;
        Timer1->stop();
    });
    connect(DemomdAltD1, &QAction::triggered, this, [this] {
        if (state.WorkPhase == Analysis && state.puzzle.ProblemMoveCount == 0)
            StartDemoMode();
    });
    connect(LpselreAltDown1, &QAction::triggered, this, [this] { DemoStepForward(); });
    connect(LpshtraAltUp1, &QAction::triggered, this, [this] { DemoStepBack(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(KInfo, &QAction::triggered, this, [this] { KinfoClick(); });
    auto showMenu = [this](Qt::MouseButton, int x, int y) { PopupMenu1->popup(Beall_Img->mapToGlobal(QPoint(x, y))); };
    Beall_Img->onMouseDown = showMenu;
}

void TForm1::ResetSounds()
{
    shell::SoundOutput& out = m_services.soundOutput ? *m_services.soundOutput : *m_silence;
    m_sounds = std::make_unique<shell::SoundEvents>(state.GameMode, out);
}

void TForm1::RedrawBoard()
{
    BoardLook look;
    look.whiteAtBottom = state.board.WhiteAtBottom;
    look.moveHintsOn = state.board.MoveHintsOn;
    look.soundOn = m_sounds->SoundOn();
    look.analysisMode = state.board.AnalysisMode;
    look.workPhase = state.WorkPhase;
    look.networkMode = shell::IsNetworkMode(state.GameMode);
    look.problemMoveCount = state.puzzle.ProblemMoveCount;
    look.demoMode = DemoModeOn();
    look.puzzleTitle = state.puzzle.description;
    m_boardView->RedrawBoard(look);
}

void TForm1::DrawPalette()
{
    auto& c = Image3->canvas();
    for (int i = 1; i <= 12; ++i) {
        const int left = i <= 6 ? (i - 1) * 39 + 2 : (i - 7) * 39 + 2;
        const int top = i <= 6 ? 480 : 519;
        c.penColor = colors::White;
        c.brushColor = colors::White;
        c.Rectangle(left, top, left + 37, top + 37);
        c.penColor = colors::BtnShadow;
        c.RoundRect(left, top, left + 37, top + 37, 10, 10);
        if (m_services.images)
            c.Draw(left, top, m_services.images->Palette(i));
    }
    c.penColor = colors::White;
    c.Rectangle(236, 498, 273, 535);
    c.penColor = colors::BtnShadow;
    c.RoundRect(236, 498, 273, 535, 10, 10);
}

void TForm1::DrawCapturedTables()
{
    for (platform::ImageControl* table : { Del_Tab_Bal, Del_Tab_Jobb }) {
        table->SetTransparent(false);
        auto& c = table->canvas();
        c.penColor = colors::BtnShadow;
        c.brushColor = colors::White;
        c.Rectangle(0, 0, 42, 125);
    }
}

void TForm1::WriteFileOnlyLogLine(const QString& message)
{
    if (!state.log)
        return;
    const QString time = platform::LongTimeText(m_services.now().time());
    state.log->Append(time.toStdString(), message.toStdString());
}

void TForm1::WriteLogLine(const QString& message)
{
    if (!state.log)
        return;
    WriteFileOnlyLogLine(message);
    Log->Add(message);
}

void TForm1::Button4Click()
{
    if (state.GameMode != shell::GameMode::Analyser)
        return;
    if (Button4->text() == QStringLiteral("Demo-End")) {
        EndDemoMode();
        return;
    }
    if (Button4->isVisible() && state.puzzle.ProblemMoveCount > 0) {
        if (m_services.endProgram)
            m_services.endProgram();
        else
            std::exit(0);
    }
}

void TForm1::Button9Click()
{
    shell::HelpWindow* help = m_services.help;
    if (!help)
        return;
    const bool network = shell::IsNetworkMode(state.GameMode);
    const int section = network ? shell::NetworkHelpSection : shell::AnalyserHelpSection;
    if (m_services.pack && !m_services.pack->SectionLoaded(section)) {
        std::string text;
        if (m_services.pack->ReadResourceSection(section, text))
            help->LoadText(text);
    }
    help->SetPlace(x() + 470, y() + 70);
    help->setWindowTitle(state.GameMode == shell::GameMode::Analyser ? QStringLiteral("Zori_Lanx_elemző.exe   -  HELP")
            : state.GameMode == shell::GameMode::Server              ? QStringLiteral("Zori_Lanx_server.exe   -  HELP")
                                                                     : QStringLiteral("Zori_Lanx_kliens.exe   -  HELP"));
    help->show();
    help->raise();
}

void TForm1::KinfoClick()
{
    const QString code = KInfo->text().mid(21, 2);
    if (code == QStringLiteral("KI")) {
        if (m_services.settings)
            m_services.settings->WriteSetting("Trg_Kinfo", "True");
        KInfo->setText(KinfoCaption(true));
    } else if (code == QStringLiteral("BE")) {
        if (m_services.settings)
            m_services.settings->WriteSetting("Trg_Kinfo", "False");
        KInfo->setText(KinfoCaption(false));
    }
}

void TForm1::EndDemoMode()
{
    Button4->hide();
    Button4->setText(QStringLiteral("Exit"));
    Button11->setEnabled(true);
    Button3->setEnabled(true);
    state.input.MayMove = 1;
    LpselreAltDown1->setEnabled(false);
    LpshtraAltUp1->setEnabled(false);
    PozcimentseAltS1->setEnabled(false);
    Demo_img->hide();
    setWindowTitle(QStringLiteral("ELEMZÉS - ") + windowTitle().mid(7));
    QFont plain = Label_info->font();
    plain.setBold(false);
    Label_info->setFont(plain);
    Label_info->clear();
    state.board.WhiteAtBottom = state.demo.DemoSavedOrientation;
    RedrawBoard();
    if (state.game.history)
        ShowPosition(2, state.game.history->Current());
    Memo1->Clear();
    if (state.game.history) {
        state.game.history->SetCurrent(0);
        ReplayMoveList();
    }
    m_sounds->RefreshSoundOn(state.ModeSoundFlags);
    if (m_sounds->SoundOn() && m_services.images)
        Image1->canvas().Draw(426, 426, m_services.images->SoundIcon());
    if (state.game.history && state.game.history->Size() > 1 && state.ScratchStream)
        state.ScratchStream->clear();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Escape must not close the main window; every key goes to the window's own handler.
    FormKeyDown(event->key(), event->modifiers());
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched != this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    if (watched == Memo1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            Memo1MouseDown(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseButtonRelease)
            Memo1MouseUp(static_cast<QMouseEvent*>(event)->button());
    }
    return platform::Form::eventFilter(watched, event);
}

} // namespace board_ui
