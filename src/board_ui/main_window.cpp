#include "board_ui/main_window.h"

#include "board_ui/solver_info.h"
#include "board_ui/window_controls.h"
#include "game/game_operations.h"
#include "game/pasted_position.h"
#include "platform/codepage1250.h"
#include "resources/help_window.h"
#include "resources/piece_images.h"
#include "resources/resource_pack.h"
#include "resources/settings_file.h"
#include "solver/mate_solver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>

namespace board_ui {

namespace colors = platform::colors;

namespace {

// Silence for a window created without a sound output.
class NoSound : public resources::SoundOutput {
public:
    void Play(resources::Sound) override { }
};

// The window's controls as the form lays them out: member, name, caption, place and size.
struct ButtonPlace {
    QPushButton* TForm1::*member;
    const char* name;
    const char16_t* caption;
    int left, top;
};
struct LabelPlace {
    platform::Label* TForm1::*member;
    const char* name;
    const char16_t* caption;
    int left, top, width;
};
struct ImagePlace {
    platform::ImageControl* TForm1::*member;
    const char* name;
    int left, top, width, height;
};

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

} // namespace

QString KinfoCaption(bool on)
{
    return on ? QStringLiteral("&Keret-Info          BEkapcsolva")
              : QStringLiteral("&Keret-Info          KIkapcsolva");
}

QString MateWatchMenuText(bool on)
{
    return QStringLiteral("&") + QString::fromStdString(net::MateWatchStateText(on));
}

TForm1::TForm1(CoreLinks core, MainWindowServices services, QWidget* parent)
    : platform::Form(parent)
    , m_core(std::move(core))
    , m_state(m_core.game.State())
    , m_services(std::move(services))
    , m_silence(std::make_unique<NoSound>())
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(674, 666);
    CreateControls();
    CreateMenu();
    CreateEnginePanel();
    ConnectHandlers();
    m_boardView->SetImages(m_services.images);
    m_boardView->SetHintIcon(MakeHintIcon());
    ResetSounds();
}

TForm1::~TForm1() { EndNetworkRole(); }

void TForm1::done(int result)
{
    // Its data belong to this run; left open it would outlive the run and show stale lines.
    m_solver->CloseInfo();
    EndEngineParts();
    platform::Form::done(result);
}

void TForm1::CreateControls()
{
    static constexpr ImagePlace Images[] = {
        { &TForm1::Demo_img, "Demo_img", 80, 490, 321, 97 },
        { &TForm1::Del_Tab_Bal, "Del_Tab_Bal", 16, 490, 42, 125 },
        { &TForm1::Del_Tab_Jobb, "Del_Tab_Jobb", 424, 490, 42, 125 },
        { &TForm1::Beall_Img, "Beall_Img", 482, 612, 20, 20 },
        // The editor overlay lies over the board and the palette below it.
        { &TForm1::Image3, "Image3", 16, 16, 450, 580 },
    };
    static constexpr ButtonPlace Buttons[] = {
        { &TForm1::Button11, "Button11", u"Visszalépés", 80, 595 },
        { &TForm1::Button1, "Button1", u"Fordítás V/S", 165, 595 },
        { &TForm1::Button3, "Button3", u"Mentés", 384, 595 },
        { &TForm1::Button6, "Button6", u"Betöltés", 303, 522 },
        { &TForm1::Button7, "Button7", u"Tovább", 384, 522 },
        { &TForm1::Button9, "Button9", u"Help", 577, 608 },
        { &TForm1::Button4, "Button4", u"Exit", 577, 636 },
    };
    static constexpr LabelPlace Labels[] = {
        { &TForm1::Label3, "Label3", u"", 482, 472, 170 },
        { &TForm1::Label4, "Label4", u"", 330, 472, 150 },
        { &TForm1::Beall_Label, "Beall_Label", u"Beállítások", 506, 614, 70 },
        { &TForm1::Label_info, "Label_info", u"", 80, 649, 400 },
    };

    // The board first: the other pictures lie over its margins.
    m_boardView = std::make_unique<BoardView>(*this);
    for (const ImagePlace& place : Images) {
        auto* image = new platform::ImageControl(this);
        image->setObjectName(QString::fromLatin1(place.name));
        image->SetBounds(place.left, place.top, place.width, place.height);
        this->*place.member = image;
    }
    // The players' bar lies over the board's frame; the editor overlay is raised above it.
    m_players = std::make_unique<PlayerPanels>(*this);
    for (const ButtonPlace& place : Buttons)
        this->*place.member
            = MakeButton(this, place.name, Text(place.caption), place.left, place.top);
    for (const LabelPlace& place : Labels) {
        this->*place.member = MakeControl<platform::Label>(
            this, place.name, place.left, place.top, place.width, 16);
        (this->*place.member)->setText(Text(place.caption));
    }
    m_network = std::make_unique<NetworkPanel>(*this);
    m_moveList = std::make_unique<MoveList>(*this);
    // Messages stay whole: up to the window's right edge, on two lines when need be.
    Label4->SetRoom(674 - 330 - 4, 2);
    Label3->SetRoom(674 - 482 - 4, 1);
    Label_info->SetRoom(674 - 80 - 4, 1);
    CreateSolverPanel();

    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    for (QWidget* hidden : std::initializer_list<QWidget*> { Demo_img, Button4 })
        hidden->hide();
    // Pictures lie under the window's buttons and fields.
    Image3->raise();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)
            || qobject_cast<QPlainTextEdit*>(control))
            control->raise();
    DrawGearIcon();

    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    TimerSajat = new QTimer(this);
    TimerSajat->setInterval(900);
    TimerPartner = new QTimer(this);
    TimerPartner->setInterval(900);
    TimerLepjel = new QTimer(this);
    TimerLepjel->setInterval(100);
    TimerLepjel->setSingleShot(true);
    m_reassemblyTimer = new QTimer(this);
    m_reassemblyTimer->setSingleShot(true);
    ServerSocket1 = new platform::ServerSocket(this);
    ClientSocket1 = new platform::ClientSocket(this);
    const std::pair<QObject*, const char*> named[]
        = { { Timer1, "Timer1" }, { TimerSajat, "TimerSajat" }, { TimerPartner, "TimerPartner" },
              { TimerLepjel, "TimerLepjel" }, { ServerSocket1, "ServerSocket1" },
              { ClientSocket1, "ClientSocket1" } };
    for (const auto& [object, name] : named)
        object->setObjectName(QString::fromLatin1(name));
}

void TForm1::CreateSolverPanel()
{
    SolverPanelSetup setup;
    setup.makeSolution = m_core.makeSolution;
    setup.settings = [this] { return m_services.solverSettings; };
    setup.now = [this] { return m_services.now(); };
    setup.replyPause = [this] { return m_services.replyPause; };
    setup.infoWindow = [this] { return m_services.solverInfo; };
    setup.infoLine = Label_info;
    setup.messageLine = Label4;
    setup.backButton = Button11;
    setup.exitButton = Button4;
    setup.renderMoveList = [this] { RenderMoveList(); };
    setup.redrawBoard = [this] { RedrawBoard(); };
    setup.showCurrent
        = [this](game::DisplayMode mode) { ShowPosition(mode, m_state.game.history->Current()); };
    setup.setStatus = [this](const QString& text, bool bold) { SetStatus(text, bold); };
    setup.pause
        = [this](std::chrono::milliseconds length) { PumpUntil([] { return false; }, length); };
    setup.withInputClosed = [this](const std::function<void()>& work) {
        const InputGuard closed(*this);
        work();
    };
    setup.stop = [this](const std::string& message) { Stop(message); };
    setup.playMove = [this](rules::PackedMove move) {
        if (!InputOpen())
            return;
        m_core.game.PickUp(std::pair { rules::FileOf(move.from), rules::RankOf(move.from) });
        const std::pair to { rules::FileOf(move.to), rules::RankOf(move.to) };
        game::MoveReport report = m_core.game.PutDown(to);
        if (report.kind == game::MoveReport::NeedsPromotion)
            report = m_core.game.PutDown(
                to, static_cast<game::PromotionChoice>(rules::KindOf(move.piece)));
        if (report.kind == game::MoveReport::Made)
            ShowMadeMove(report);
    };
    m_solver = std::make_unique<SolverPanel>(*this, m_state, std::move(setup));
}

void TForm1::DrawGearIcon()
{
    auto& gear = Beall_Img->canvas();
    gear.penColor = colors::DkShadow3D;
    gear.brushColor = colors::BtnFace;
    gear.Rectangle(0, 0, 20, 20);
    gear.brushColor = colors::DkShadow3D;
    for (int y : { 5, 9, 13 })
        gear.FillRect(4, y, 16, y + 2);
}

void TForm1::CreateMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    KInfo = PopupMenu1->addAction(KinfoCaption(true));
    KInfo->setObjectName(QStringLiteral("KInfo"));
    Matt3 = PopupMenu1->addAction(MateWatchMenuText(false));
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
    m_boardView->SetMouseHandlers(
        [this](Qt::MouseButton b, int x, int y) { Image1MouseDown(b, x, y); },
        [this](Qt::MouseButton b, int x, int y) { Image1MouseUp(b, x, y); });
    Image3->onMouseDown = [this](Qt::MouseButton b, int x, int y) {
        if (b == Qt::LeftButton && m_services.paletteMouseDown)
            m_services.paletteMouseDown(x, y);
    };
    Image3->onMouseUp = [this](Qt::MouseButton b, int x, int y) {
        if (b == Qt::LeftButton && m_services.paletteMouseUp)
            m_services.paletteMouseUp(x, y);
    };
    m_moveList->onPress = [this](Qt::MouseButton button) { Memo1MouseDown(button); };
    m_moveList->onRelease = [this](Qt::MouseButton button) { Memo1MouseUp(button); };
    // The window sees every key before its controls do.
    m_moveList->ForwardKeysTo(this);
    m_network->ForwardKeysTo(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] {
        if (m_services.continueSetUp)
            m_services.continueSetUp();
    });
    connect(TimerLepjel, &QTimer::timeout, this, [this] { TimerLepjelTimer(); });
    connect(DemomdAltD1, &QAction::triggered, this, [this] {
        if (AnalysingGame())
            StartDemoMode();
    });
    connect(LpselreAltDown1, &QAction::triggered, this, [this] { DemoStepForward(); });
    connect(LpshtraAltUp1, &QAction::triggered, this, [this] { DemoStepBack(); });
    connect(PozcimentseAltS1, &QAction::triggered, this, [this] { PozcimentseAltS1Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(KInfo, &QAction::triggered, this, [this] { KinfoClick(); });
    auto showMenu = [this](Qt::MouseButton, int x, int y) {
        RefreshFlagControls();
        PopupMenu1->popup(Beall_Img->mapToGlobal(QPoint(x, y)));
    };
    Beall_Img->onMouseDown = showMenu;
    ConnectNetworkHandlers();
}

void TForm1::ResetSounds()
{
    resources::SoundOutput& out = m_services.soundOutput ? *m_services.soundOutput : *m_silence;
    m_sounds = std::make_unique<resources::SoundEvents>(m_state.GameMode, out);
}

void TForm1::RefreshFlagControls()
{
    const bool demo = m_state.demo.On;
    KInfo->setText(KinfoCaption(m_state.frameInfo));
    Demo1->menuAction()->setEnabled(m_state.game.MoveWasMade);
    for (QAction* item : { LpselreAltDown1, LpshtraAltUp1, PozcimentseAltS1 })
        item->setEnabled(demo);
    Button4->setText(demo ? QStringLiteral("Demo-End") : QStringLiteral("Exit"));
}

void TForm1::RedrawBoard()
{
    BoardLook look;
    look.whiteAtBottom = m_state.board.WhiteAtBottom;
    look.moveHintsOn = m_state.board.MoveHintsOn;
    look.soundOn = m_sounds->SoundOn();
    look.analysisMode = m_state.board.AnalysisMode;
    look.workPhase = m_state.WorkPhase;
    look.networkMode = resources::IsNetworkMode(m_state.GameMode);
    look.problemMoveCount = m_state.puzzle.ProblemMoveCount;
    look.demoMode = m_state.demo.On;
    look.puzzleTitle = QString::fromStdString(m_state.puzzle.description);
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

void TForm1::FramePaletteCell(const QRect& r)
{
    auto& c = Image3->canvas();
    c.penColor = colors::Red;
    c.MoveTo(r.left(), r.top());
    c.LineTo(r.left() + 36, r.top());
    c.LineTo(r.left() + 36, r.top() + 36);
    c.LineTo(r.left(), r.top() + 36);
    c.LineTo(r.left(), r.top());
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
    if (!m_state.log)
        return;
    const QString time = platform::LongTimeText(m_services.now().time());
    m_core.game.AppendLog(time.toStdString(), message.toStdString());
}

void TForm1::WriteLogLine(const QString& message)
{
    if (!m_state.log)
        return;
    WriteFileOnlyLogLine(message);
    m_network->AddLogLine(message);
}

void TForm1::Button4Click()
{
    if (m_state.GameMode != resources::GameMode::Analyser)
        return;
    if (m_state.demo.On) {
        EndDemoMode();
        return;
    }
    if (Button4->isVisible() && m_state.puzzle.ProblemMoveCount > 0) {
        if (m_services.endProgram)
            m_services.endProgram();
        else
            std::exit(0);
    }
}

void TForm1::Button9Click()
{
    resources::HelpWindow* help = m_services.help;
    if (!help)
        return;
    const bool network = resources::IsNetworkMode(m_state.GameMode);
    const int section = network ? resources::NetworkHelpSection : resources::AnalyserHelpSection;
    if (m_services.pack && !m_services.pack->SectionLoaded(section)) {
        std::string text;
        if (m_services.pack->ReadResourceSection(section, text))
            help->LoadText(text);
    }
    help->SetPlace(x() + 470, y() + 70);
    help->setWindowTitle(m_state.GameMode == resources::GameMode::Analyser
            ? QStringLiteral("Zori_Lanx_elemző.exe   -  HELP")
            : m_state.GameMode == resources::GameMode::Server
            ? QStringLiteral("Zori_Lanx_server.exe   -  HELP")
            : QStringLiteral("Zori_Lanx_kliens.exe   -  HELP"));
    help->show();
    help->raise();
}

void TForm1::KinfoClick()
{
    m_core.game.ToggleFrameInfo();
    if (m_services.settings)
        m_services.settings->WriteSetting("Trg_Kinfo", m_state.frameInfo ? "True" : "False");
    RefreshFlagControls();
}

bool TForm1::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    const InputGuard closed(*this);
    QElapsedTimer clock;
    clock.start();
    bool reached = done();
    while (!reached && clock.elapsed() < deadline.count()) {
        const qint64 left = deadline.count() - clock.elapsed();
        platform::ProcessMessagesFor(static_cast<int>(std::min<qint64>(left, 20)));
        reached = done();
    }
    return reached;
}

void TForm1::Wait(int milliseconds)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PumpUntil([] { return false; }, std::chrono::milliseconds(milliseconds));
    QApplication::restoreOverrideCursor();
}

void TForm1::CopyPositionAsFen()
{
    if (!m_state.game.history)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(game::CopiedFen(m_state)));
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C reaches the window only when no text field took it for itself.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        CopyPositionAsFen();
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V) {
        if (m_services.pasteText && InputOpen())
            m_services.pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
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
    return platform::Form::eventFilter(watched, event);
}

} // namespace board_ui
