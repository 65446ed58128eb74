/*
 * Builds the main window and joins its parts to the game core: the constructor makes the menu, the
 * controls and each part (board view, demo mode, captured tables, players' bar, last-move view,
 * network play, move list, solver panel, engines, machine game and analyser files). Each part gets
 * a setup of callbacks into the window's drawing, status and sound methods, so parts reach each
 * other only through the window. The creation order is fixed by what each setup takes: the menu's
 * items, the controls and earlier parts must exist before a later part stores pointers to them.
 * Keys reach RunKeyCommand through keyPressEvent for the window itself and eventFilter for
 * forwarded children. done() stops the search and ends the engines and the machine game before the
 * window closes.
 */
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
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>

namespace board_ui {

namespace colors = platform::colors;

namespace {

// Silence for a window created without a sound output.
class NoSound : public resources::SoundOutput {
public:
    // Discards every sound; ResetSounds falls back to it so SoundEvents has an output even when
    // the services give none.
    void Play(resources::Sound) override { }
};

// The window's controls as the form lays them out: member, name, caption, place and size.
struct ButtonPlace {
    // Pointer to the field that receives the control: the loops in CreateControls write through
    // this->*member, so one table fills every button field.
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

// Turns a null-terminated UTF-16 literal from the tables into the QString the controls take.
QString Text(const char16_t* text) { return QString::fromUtf16(text); }

} // namespace

// Chooses one of two fixed captions by the flag; RefreshFlagControls reapplies it before each menu
// popup, so the item follows the state's frameInfo.
QString KinfoCaption(bool on)
{
    return on ? QStringLiteral("&Keret-Info          BEkapcsolva")
              : QStringLiteral("&Keret-Info          KIkapcsolva");
}

// The leading "&" makes the first character of the network layer's state text the item's keyboard
// accelerator in the Qt menu.
QString MateWatchMenuText(bool on)
{
    return QStringLiteral("&") + QString::fromStdString(net::MateWatchStateText(on));
}

// m_state is bound to the core's state and read live; the binding works because m_core is
// declared, and so initialised, before m_state.
TForm1::TForm1(CoreLinks core, MainWindowServices services, QWidget* parent)
    : platform::Form(parent)
    , m_core(std::move(core))
    , m_state(m_core.game.State())
    , m_services(std::move(services))
    , m_silence(std::make_unique<NoSound>())
{
    setObjectName(QStringLiteral("TForm1"));
    // No maximize hint is given, so the frame offers title, system menu, minimize and close only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // 674 × 666 is the base size that later code builds on: the label room in CreateControls
    // subtracts from 674, and the engines widen the window to 674 plus their column.
    SetClientSize(674, 666);
    // The menu first: the network part shows the mate watch's state in its item.
    CreateMenu();
    // The controls come before the engines: CreateEngines takes the board view's board and the
    // demo part, both made in CreateControls.
    CreateControls();
    CreateEngines();
    // After the engines, so the machine-game item is added to the settings menu below the engine
    // items.
    CreateMachineGame();
    CreateAnalyserFiles();
    // Last of the parts: the handlers wire the network part, the move list and the menu items,
    // which must all exist.
    ConnectHandlers();
    m_boardView->SetImages(m_services.images);
    m_boardView->SetHintIcon(MakeHintIcon());
    // The sound callbacks of the parts dereference m_sounds only when they run, so it is enough
    // that it exists once the constructor ends.
    ResetSounds();
}

TForm1::~TForm1()
{
    // The search's thread ends before the parts its result would reach.
    m_solver->StopSearch();
}

// Called when the mode run ends.
void TForm1::done(int result)
{
    // Leaving the mode ends its search at once.
    m_solver->StopSearch();
    // Its data belong to this run; left open it would outlive the run and show stale lines.
    m_solver->CloseInfo();
    // The engines and the machine game end before the base class closes the dialog.
    m_engines->End();
    m_machineGame->End();
    platform::Form::done(result);
}

void TForm1::CreateControls()
{
    // Static tables of places; each entry names the field it fills through a pointer to member.
    static constexpr ImagePlace Images[] = {
        { &TForm1::settingsIcon, ControlNames::settingsIcon, 482, 612, 20, 20 },
        // The editor overlay lies over the board and the palette below it.
        { &TForm1::editorOverlay, ControlNames::editorOverlay, 16, 16, 450, 580 },
    };
    static constexpr ButtonPlace Buttons[] = {
        { &TForm1::takeBackButton, ControlNames::takeBackButton, u"Visszalépés", 80, 595 },
        { &TForm1::flipButton, ControlNames::flipButton, u"Fordítás V/S", 165, 595 },
        { &TForm1::saveButton, ControlNames::saveButton, u"Mentés", 384, 595 },
        { &TForm1::loadButton, ControlNames::loadButton, u"Betöltés", 303, 522 },
        { &TForm1::continueButton, ControlNames::continueButton, u"Tovább", 384, 522 },
        { &TForm1::helpButton, ControlNames::helpButton, u"Help", 577, 608 },
        { &TForm1::exitButton, ControlNames::exitButton, u"Exit", 577, 636 },
    };
    static constexpr LabelPlace Labels[] = {
        { &TForm1::statusLine, ControlNames::statusLine, u"", 482, 472, 170 },
        { &TForm1::messageLine, ControlNames::messageLine, u"", 330, 472, 150 },
        { &TForm1::settingsCaption, ControlNames::settingsCaption, u"Beállítások", 506, 614, 70 },
        { &TForm1::infoLine, ControlNames::infoLine, u"", 80, 649, 400 },
    };

    // The board first: the other pictures lie over its margins.
    m_boardView = std::make_unique<BoardView>(*this);
    // Demo mode is made right after the board so CreateEngines can take it; its views touch
    // buttons and labels made further down, which is fine because they run only when called.
    CreateDemoMode();
    m_capturedTables = std::make_unique<CapturedTables>(*this, m_core.game, m_services.images);
    for (const ImagePlace& place : Images) {
        auto* image = new platform::ImageControl(this);
        image->setObjectName(QString::fromLatin1(place.name));
        image->SetBounds(place.left, place.top, place.width, place.height);
        // Stores the new control into the field the table entry names.
        this->*place.member = image;
    }
    // The players' bar lies over the board's frame; the editor overlay is raised above it.
    m_players = std::make_unique<PlayerPanels>(*this);
    for (const ButtonPlace& place : Buttons)
        this->*place.member
            = MakeButton(this, place.name, Text(place.caption), place.left, place.top);
    for (const LabelPlace& place : Labels) {
        // Every label gets a fixed height of 16.
        this->*place.member = MakeControl<platform::Label>(
            this, place.name, place.left, place.top, place.width, 16);
        (this->*place.member)->setText(Text(place.caption));
    }
    // The last-move view repaints the history's current position in RedrawOnly mode through this
    // callback.
    m_lastMove = std::make_unique<LastMoveView>(*this, m_state, *m_boardView,
        [this] { ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current()); });
    // After the last-move view and the players' bar, because its setup takes the arrow timer and
    // the players' panels.
    CreateNetworkPlay();
    m_moveList = std::make_unique<MoveList>(*this);
    // Messages stay whole: up to the window's right edge, on two lines when need be.
    messageLine->SetRoom(674 - 330 - 4, 2);
    statusLine->SetRoom(674 - 482 - 4, 1);
    infoLine->SetRoom(674 - 80 - 4, 1);
    // After the labels and buttons, whose pointers the solver setup stores.
    CreateSolverPanel();

    QFont bold = messageLine->font();
    bold.setBold(true);
    messageLine->setFont(bold);
    // The exit button starts hidden; the demo frame's showFrame makes it visible again.
    exitButton->hide();
    // Pictures lie under the window's buttons and fields.
    editorOverlay->raise();
    // Only direct children are raised: buttons, line edits and plain text edits come above the
    // overlay and pictures, while controls nested inside a part keep their order.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)
            || qobject_cast<QPlainTextEdit*>(control))
            control->raise();
    // Drawn last, after the settings icon was made from the images table.
    DrawGearIcon();
}

void TForm1::CreateDemoMode()
{
    DemoViews views;
    views.stop = [this](const std::string& message) { Stop(message); };
    // Switches the window between demo and analysis: in demo, exit is shown, take-back and save
    // are disabled, the caption word changes and the info line turns bold; leaving clears the info
    // line.
    views.showFrame = [this](bool on) {
        exitButton->setVisible(on);
        takeBackButton->setEnabled(!on);
        saveButton->setEnabled(!on);
        m_caption.word = on ? QStringLiteral("DEMO - ") : QStringLiteral("ELEMZÉS - ");
        setWindowTitle(m_caption.Text());
        QFont font = infoLine->font();
        font.setBold(on);
        infoLine->setFont(font);
        if (!on)
            infoLine->clear();
    };
    // Entering demo sets the sound to 0; leaving restores it from the mode's flags, and the sound
    // icon is shown only when sound is then on and piece images exist.
    views.setSounds = [this](bool on) {
        if (on) {
            m_sounds->SetSoundOn(0);
            return;
        }
        m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
        if (m_sounds->SoundOn() && m_services.images)
            m_boardView->ShowSoundIcon(true);
    };
    views.redrawBoard = [this] { RedrawBoard(); };
    views.showPosition = [this](game::DisplayMode mode, const rules::PositionNode& position) {
        ShowPosition(mode, position);
    };
    views.renderMoveList = [this] { RenderMoveList(); };
    views.replayMoveList = [this] { ReplayMoveList(); };
    views.setStatus = [this](const QString& text, bool bold) { SetStatus(text, bold); };
    views.clearStatus = [this] { statusLine->clear(); };
    views.setInfo = [this](const QString& text) { infoLine->setText(text); };
    m_demo = std::make_unique<DemoMode>(*this, m_core.game, std::move(views));
}

void TForm1::CreateNetworkPlay()
{
    NetworkPlaySetup setup;
    setup.makeServerRole = m_core.makeServerRole;
    setup.makeClientRole = m_core.makeClientRole;
    // Each lambda reads m_services at the moment it runs, so the part sees the services as they
    // are then, not as they were at setup.
    setup.steadyNow = [this] { return m_services.steadyNow; };
    setup.now = [this] { return m_services.now(); };
    setup.settings = [this] { return m_services.settings; };
    setup.programDirectory = [this] { return m_services.programDirectory; };
    setup.fileDialog = [this](const files::FileDialogSetup& dialog, bool save) {
        // Without a dialog service no file is chosen, as if the dialog were cancelled.
        return m_services.fileDialog ? m_services.fileDialog(dialog, save) : std::nullopt;
    };
    // SoundEvents is reached through m_sounds at each call because ResetSounds replaces the
    // object; a reference kept at setup would outlive it.
    setup.sounds = [this]() -> resources::SoundEvents& { return *m_sounds; };
    setup.watchMateInN
        = [this](const rules::PositionNode& node, int n, SolverPanel::WatchResult found) {
              m_solver->WatchMateInN(node, n, std::move(found));
          };
    setup.stop = [this](const std::string& message) { Stop(message); };
    setup.partnerCommand = [this] {
        return MachinePartnerCommand { m_services.partnerTool, m_services.partnerArgs };
    };
    setup.askPartnerLevel = [this]() -> std::optional<int> {
        // A level service, when given, takes the place of the window's own level dialog.
        return m_services.askPartnerLevel ? m_services.askPartnerLevel() : AskPartnerLevel(*this);
    };
    // Raw pointers to controls made earlier; mateWatchItem comes from CreateMenu, which runs
    // before any part.
    setup.flipButton = flipButton;
    setup.saveButton = saveButton;
    setup.loadButton = loadButton;
    setup.mateWatchItem = mateWatchItem;
    setup.infoLine = infoLine;
    setup.moveArrowTimer = m_lastMove->ArrowTimer();
    setup.players = m_players.get();
    NetworkViews& views = setup.views;
    views.redrawBoard = [this] { RedrawBoard(); };
    views.showCurrent
        = [this](game::DisplayMode mode) { ShowPosition(mode, m_state.game.history->Current()); };
    views.renderMoveList = [this] { RenderMoveList(); };
    views.replayMoveList = [this] { ReplayMoveList(); };
    views.drawMoveArrow = [this](rules::SquareCode from, rules::SquareCode to) {
        m_boardView->DrawMoveArrow(from, to, m_state.board.WhiteAtBottom);
    };
    views.showCapturedTables = [this] { m_capturedTables->ShowPendingCapture(); };
    views.clearCapturedTables = [this] { m_capturedTables->Clear(); };
    views.setStatus = [this](const QString& text, bool bold) { SetStatus(text, bold); };
    // Closing the network window ends the run with a Cancel result.
    views.closeWindow = [this] { SetModalResult(platform::mrCancel); };
    m_networkPlay = std::make_unique<NetworkPlay>(*this, m_core.game, std::move(setup));
}

void TForm1::CreateSolverPanel()
{
    SolverPanelSetup setup;
    setup.makeSolution = m_core.makeSolution;
    setup.settings = [this] { return m_services.solverSettings; };
    // Unlike the network setup, which calls now() itself, this hands the clock function itself to
    // the solver.
    setup.clock = [this] { return m_services.now; };
    setup.replyPause = [this] { return m_services.replyPause; };
    setup.infoWindow = [this] { return m_services.solverInfo; };
    setup.caption = [this] { return m_caption.Text(); };
    setup.infoLine = infoLine;
    setup.messageLine = messageLine;
    setup.backButton = takeBackButton;
    setup.exitButton = exitButton;
    setup.renderMoveList = [this] { RenderMoveList(); };
    setup.redrawBoard = [this] { RedrawBoard(); };
    setup.showCurrent
        = [this](game::DisplayMode mode) { ShowPosition(mode, m_state.game.history->Current()); };
    setup.setStatus = [this](const QString& text, bool bold) { SetStatus(text, bold); };
    // While the solver holds input, the core refuses board moves; the release reopens it.
    setup.holdInput = [this](bool hold) {
        if (hold)
            m_core.game.HoldInput();
        else
            m_core.game.ReleaseInput();
    };
    setup.stop = [this](const std::string& message) { Stop(message); };
    // Plays the solver's move as a user would: pick up on the source square, put down on the
    // target. Nothing happens while input is held.
    setup.playMove = [this](rules::PackedMove move) {
        if (!InputOpen())
            return;
        m_core.game.PickUp(std::pair { rules::FileOf(move.from), rules::RankOf(move.from) });
        const std::pair to { rules::FileOf(move.to), rules::RankOf(move.to) };
        game::MoveReport report = m_core.game.PutDown(to);
        // The first put-down asks for the piece on a promotion; the second gives the moved piece's
        // kind, cast to the promotion choice, so both enums must line up.
        if (report.kind == game::MoveReport::NeedsPromotion)
            report = m_core.game.PutDown(
                to, static_cast<game::PromotionChoice>(rules::KindOf(move.piece)));
        // Only a made move is shown; a refused one leaves the board unchanged.
        if (report.kind == game::MoveReport::Made)
            ShowMadeMove(report);
    };
    // The solver's lines are given to the core first, then the list is redrawn from the state.
    setup.listLines = [this](game::MoveLines lines) {
        m_core.game.ListSolutionLines(std::move(lines));
        RenderMoveList();
    };
    m_solver = std::make_unique<SolverPanel>(*this, m_state, std::move(setup));
}

void TForm1::CreateEngines()
{
    AnalysisEnginesSetup setup;
    if (m_services.settings) {
        // The engine settings file sits beside the program's settings file; without a settings
        // service the setup's own default stays.
        const std::filesystem::path settings(m_services.settings->Path());
        setup.settingsFile = (settings.parent_path() / engine::EngineSettingsFileName).string();
    }
    setup.board = m_boardView->Board();
    // findChild searches the whole child tree and yields null when no child carries this object
    // name.
    setup.moveList = findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Only the width changes: the engine column is added to the base 674, and the height stays
    // 666.
    setup.resize = [this](int column) { SetClientSize(674 + column, 666); };
    setup.demo = m_demo.get();
    setup.infoLine = infoLine;
    m_engines = std::make_unique<AnalysisEngines>(*this, m_state, std::move(setup));
    // The engine items go into the settings menu that CreateMenu made.
    m_engines->AddMenuItems(*settingsMenu);
}

void TForm1::CreateMachineGame()
{
    MachineGameSetup setup;
    if (m_services.settings) {
        const std::filesystem::path settings(m_services.settings->Path());
        setup.settingsFile = (settings.parent_path() / engine::EngineSettingsFileName).string();
    }
    // The server name setting wins; the client name is used only when the server name is empty,
    // and with no settings the nickname is empty.
    setup.nickname = [this] {
        if (!m_services.settings)
            return std::string();
        const std::string server = m_services.settings->ReadSetting("ServerNév", "");
        return server.empty() ? m_services.settings->ReadSetting("KliensNév", "") : server;
    };
    // Returns false for a move the core does not make, so the machine game learns its move was not
    // taken.
    setup.playMove = [this](rules::PackedMove move) {
        const game::MoveReport report
            = m_core.game.PlayMachineMove(move.from, move.to, rules::KindOf(move.piece));
        if (report.kind != game::MoveReport::Made)
            return false;
        // A sound level of 0 plays nothing.
        if (report.soundLevel > 0)
            m_sounds->RaiseSoundEvent(report.soundLevel);
        RedrawBoard();
        const rules::PositionNode& made = m_state.game.history->Current();
        ShowPosition(game::DisplayMode::AppendMove, made);
        // A finished game shows the end text, not bold; otherwise the side to move is shown in
        // bold.
        SetStatus(report.ended ? QStringLiteral("VÉGE")
                               : QString::fromStdString(game::SideToMoveText(made.sideToMove)),
            !report.ended);
        // The machine's move is shown with its arrow for a moment, as a partner's is.
        m_boardView->DrawMoveArrow(move.from, move.to, m_state.board.WhiteAtBottom);
        // The arrow's timer starts only after the arrow is drawn.
        m_lastMove->ArrowTimer()->start();
        return true;
    };
    setup.declare = [this](game::Declaration declaration) {
        m_core.game.DeclareResult(declaration);
        RenderMoveList();
        SetStatus(QStringLiteral("VÉGE"), false);
        m_sounds->PlayGameEndSound();
    };
    setup.takeBackPly = [this] { TakeBackPly(); };
    // Its lines go below the board, where network play tells the game's news.
    setup.showMessage = [this](const QString& text) { infoLine->setText(text); };
    // The live panel is switched off only when on; the graph is closed in either case.
    setup.hideEngines = [this] {
        if (m_engines->panel().IsOn())
            m_engines->panel().SwitchOff();
        m_engines->graph().Close();
    };
    // The machine game counts demo mode as analysis too.
    setup.analysing = [this] {
        return m_engines->panel().IsOn() || m_engines->graph().Running() || m_state.demo.On;
    };
    setup.players = m_players.get();
    m_machineGame = std::make_unique<MachineGame>(*this, m_core.game, m_seats, std::move(setup));
    machineGameItem = settingsMenu->addAction(QStringLiteral("Játék a gép ellen    Alt+J"));
    machineGameItem->setObjectName(QString::fromLatin1(ControlNames::machineGameItem));
    // Offered in the analyser only; the network modes have their partner.
    connect(settingsMenu, &QMenu::aboutToShow, this, [this] {
        machineGameItem->setVisible(m_state.GameMode == resources::GameMode::Analyser);
        machineGameItem->setEnabled(game::AnalysingGame(m_state));
    });
    connect(machineGameItem, &QAction::triggered, this, [this] {
        if (InputOpen())
            m_machineGame->Ask();
    });
}

void TForm1::CreateAnalyserFiles()
{
    AnalyserFilesSetup setup;
    setup.messageLine = messageLine;
    setup.infoLine = infoLine;
    setup.saveAnchor = [this] { return AnchorRect(Anchor::Save); };
    setup.exitAnchor = [this] { return AnchorRect(Anchor::Exit); };
    setup.closeWindow = [this] { SetModalResult(platform::mrCancel); };
    // After a load: caption set to the file's path, sounds refreshed for the mode, list rendered.
    // A game file also hides the editor's overlay and buttons, shows the analysis buttons and
    // resets the caption word.
    setup.showLoaded = [this](files::FileContent content, const std::string& path) {
        SetCaption(QString::fromStdString(path));
        m_sounds->RefreshSoundOn(m_state.ModeSoundFlags);
        RenderMoveList();
        if (content == files::FileContent::Game) {
            for (QWidget* hidden :
                std::initializer_list<QWidget*> { editorOverlay, loadButton, continueButton })
                hidden->hide();
            m_solver->SetButtonShown(false);
            saveButton->show();
            takeBackButton->show();
            m_caption.word = QStringLiteral("ELEMZÉS - ");
            setWindowTitle(m_caption.Text());
        }
        // The empty board is drawn first, then the replay paints the positions and leaves the last
        // one current.
        RedrawBoard();
        ReplayMoveList();
    };
    m_files = std::make_unique<AnalyserFiles>(*this, m_core.game, m_services, std::move(setup));
}

void TForm1::OnSaveClicked()
{
    // The server saves through the network part; the analyser saves only while no piece is lifted;
    // other modes do nothing.
    if (m_state.GameMode == resources::GameMode::Server)
        m_networkPlay->SaveGame();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        m_files->SaveGame();
}

void TForm1::OnLoadClicked()
{
    // Same dispatch as saving: the server loads a continuation, the analyser a file, and only
    // while no piece is lifted.
    if (m_state.GameMode == resources::GameMode::Server)
        m_networkPlay->LoadContinuation();
    else if (m_state.GameMode == resources::GameMode::Analyser && !m_state.input.PieceLifted)
        m_files->Load();
}

void TForm1::DrawGearIcon()
{
    auto& gear = settingsIcon->canvas();
    gear.penColor = colors::DkShadow3D;
    gear.brushColor = colors::BtnFace;
    // A 20 × 20 framed square fills the whole icon.
    gear.Rectangle(0, 0, 20, 20);
    gear.brushColor = colors::DkShadow3D;
    // Three bars start at y 5, 9 and 13, each running from y to y + 2 and from x 4 to x 16, with
    // gaps between them.
    for (int y : { 5, 9, 13 })
        gear.FillRect(4, y, 16, y + 2);
}

void TForm1::CreateMenu()
{
    settingsMenu = new QMenu(this);
    settingsMenu->setObjectName(QString::fromLatin1(ControlNames::settingsMenu));
    // Starts with the "on" caption whatever the state says; RefreshFlagControls corrects it before
    // the menu is first shown.
    frameInfoItem = settingsMenu->addAction(KinfoCaption(true));
    frameInfoItem->setObjectName(QString::fromLatin1(ControlNames::frameInfoItem));
    mateWatchItem = settingsMenu->addAction(MateWatchMenuText(false));
    mateWatchItem->setObjectName(QString::fromLatin1(ControlNames::mateWatchItem));
    demoMenu = settingsMenu->addMenu(QStringLiteral("Demo funkciók ..."));
    demoMenu->setObjectName(QString::fromLatin1(ControlNames::demoMenu));
    demoModeItem = demoMenu->addAction(QStringLiteral("Demo mód           Alt+D"));
    stepForwardItem = demoMenu->addAction(QStringLiteral("Lépés előre         Alt+Down"));
    stepBackItem = demoMenu->addAction(QStringLiteral("Lépés hátra        Alt+Up"));
    savePositionItem = demoMenu->addAction(QStringLiteral("Pozíció mentése  Alt+S"));
    headerEditItem = settingsMenu->addAction(QStringLiteral("Fejléc módosítás Alt+F"));
    // Kept in the menu but hidden.
    headerEditItem->setVisible(false);
    const std::pair<QAction*, const char*> named[] = { { demoModeItem, ControlNames::demoModeItem },
        { stepForwardItem, ControlNames::stepForwardItem },
        { stepBackItem, ControlNames::stepBackItem },
        { savePositionItem, ControlNames::savePositionItem },
        { headerEditItem, ControlNames::headerEditItem } };
    for (const auto& [item, name] : named)
        item->setObjectName(QString::fromLatin1(name));
}

void TForm1::ConnectHandlers()
{
    // Board presses and releases go to the window's own move-input handlers.
    m_boardView->SetMouseHandlers(
        [this](Qt::MouseButton b, int x, int y) { OnBoardPressed(b, x, y); },
        [this](Qt::MouseButton b, int x, int y) { OnBoardReleased(b, x, y); });
    editorOverlay->onMouseDown = [this](Qt::MouseButton b, int x, int y) {
        // Palette clicks take effect only with the left button and once JoinEditor has given an
        // editor; before that they are ignored.
        if (b == Qt::LeftButton && m_editor)
            m_editor->OnPalettePressed(x, y);
    };
    editorOverlay->onMouseUp = [this](Qt::MouseButton b, int x, int y) {
        if (b == Qt::LeftButton && m_editor)
            m_editor->OnPaletteReleased(x, y);
    };
    m_moveList->onPress = [this](Qt::MouseButton button) { m_lastMove->OnListPressed(button); };
    m_moveList->onRelease = [this](Qt::MouseButton) { m_lastMove->OnListReleased(); };
    // The window sees every key before its controls do.
    m_moveList->ForwardKeysTo(this);
    m_networkPlay->ForwardKeysTo(this);
    connect(flipButton, &QPushButton::clicked, this, [this] { OnFlipClicked(); });
    connect(takeBackButton, &QPushButton::clicked, this, [this] { OnTakeBackClicked(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { OnSaveClicked(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { OnLoadClicked(); });
    connect(continueButton, &QPushButton::clicked, this, [this] {
        if (m_editor)
            m_editor->OnContinueClicked();
    });
    connect(demoModeItem, &QAction::triggered, this, [this] {
        // Demo mode starts only while a game is being analysed.
        if (game::AnalysingGame(m_state))
            m_demo->Start();
    });
    connect(stepForwardItem, &QAction::triggered, this, [this] { m_demo->StepForward(); });
    connect(stepBackItem, &QAction::triggered, this, [this] { m_demo->StepBack(); });
    connect(savePositionItem, &QAction::triggered, this, [this] { m_files->SaveShownPosition(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { OnExitClicked(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { OnHelpClicked(); });
    connect(frameInfoItem, &QAction::triggered, this, [this] { OnFrameInfoToggled(); });
    // The flag controls are refreshed first so the menu opens with captions and enabling that
    // match the state; the menu pops up at the click point mapped to screen coordinates.
    auto showMenu = [this](Qt::MouseButton, int x, int y) {
        RefreshFlagControls();
        settingsMenu->popup(settingsIcon->mapToGlobal(QPoint(x, y)));
    };
    settingsIcon->onMouseDown = showMenu;
    connect(
        mateWatchItem, &QAction::triggered, this, [this] { m_networkPlay->OnMateWatchToggled(); });
}

void TForm1::ResetSounds()
{
    // The services' output is used when given, otherwise the silent one.
    resources::SoundOutput& out = m_services.soundOutput ? *m_services.soundOutput : *m_silence;
    // Built for the current game mode, so it is called again when the mode changes; the previous
    // object is destroyed.
    m_sounds = std::make_unique<resources::SoundEvents>(m_state.GameMode, out);
}

void TForm1::RefreshFlagControls()
{
    const bool demo = m_state.demo.On;
    frameInfoItem->setText(KinfoCaption(m_state.frameInfo));
    // The demo submenu is enabled only once a move was made.
    demoMenu->menuAction()->setEnabled(m_state.game.MoveWasMade);
    // Stepping and saving the shown position are enabled only inside demo mode.
    for (QAction* item : { stepForwardItem, stepBackItem, savePositionItem })
        item->setEnabled(demo);
    exitButton->setText(demo ? QStringLiteral("Demo-End") : QStringLiteral("Exit"));
}

void TForm1::RedrawBoard()
{
    // Copies the state's flags into one look; the network flag is derived from the game mode
    // rather than stored.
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
    auto& c = editorOverlay->canvas();
    // Twelve cells in two rows of six, 39 pixels apart and 37 wide: cell 1 at (2, 480), cell 6 at
    // (197, 480), cell 8 at ((8 − 7) × 39 + 2, 519) = (41, 519).
    for (int i = 1; i <= 12; ++i) {
        const int left = i <= 6 ? (i - 1) * 39 + 2 : (i - 7) * 39 + 2;
        const int top = i <= 6 ? 480 : 519;
        c.penColor = colors::White;
        c.brushColor = colors::White;
        c.Rectangle(left, top, left + 37, top + 37);
        c.penColor = colors::BtnShadow;
        c.RoundRect(left, top, left + 37, top + 37, 10, 10);
        // Without piece images only the empty cell frames are drawn.
        if (m_services.images)
            c.Draw(left, top, m_services.images->Palette(i));
    }
    c.penColor = colors::White;
    // A thirteenth 37-pixel cell right of the rows: 197 + 37 = 234, so it starts at 236 and spans
    // 498 to 535, between the two rows' heights.
    c.Rectangle(236, 498, 273, 535);
    c.penColor = colors::BtnShadow;
    c.RoundRect(236, 498, 273, 535, 10, 10);
}

// Only the rectangle's top-left is used; the red outline is always 36 pixels on a side, inside the
// 37-pixel cells of DrawPalette.
void TForm1::FramePaletteCell(const QRect& r)
{
    auto& c = editorOverlay->canvas();
    c.penColor = colors::Red;
    c.MoveTo(r.left(), r.top());
    c.LineTo(r.left() + 36, r.top());
    c.LineTo(r.left() + 36, r.top() + 36);
    c.LineTo(r.left(), r.top() + 36);
    c.LineTo(r.left(), r.top());
}

void TForm1::OnExitClicked()
{
    // Outside the analyser the button does nothing.
    if (m_state.GameMode != resources::GameMode::Analyser)
        return;
    if (m_state.demo.On) {
        m_demo->End();
        return;
    }
    // Outside demo mode "Exit" is shown only while a puzzle's search runs.
    if (m_state.puzzle.ProblemMoveCount > 0) {
        m_solver->StopSearch();
        // The program ends through the service when one is given, else by std::exit(0).
        if (m_services.endProgram)
            m_services.endProgram();
        else
            std::exit(0);
    }
}

void TForm1::OnHelpClicked()
{
    resources::HelpWindow* help = m_services.help;
    // Without a help window the button does nothing.
    if (!help)
        return;
    const bool network = resources::IsNetworkMode(m_state.GameMode);
    const int section = network ? resources::NetworkHelpSection : resources::AnalyserHelpSection;
    // The section is read only when a pack exists and the section is not loaded yet; a failed read
    // keeps the help's earlier text.
    if (m_services.pack && !m_services.pack->SectionLoaded(section)) {
        std::string text;
        if (m_services.pack->ReadResourceSection(section, text))
            help->LoadText(text);
    }
    // The help opens 470 pixels right of and 70 below the window's position.
    help->SetPlace(x() + 470, y() + 70);
    help->setWindowTitle(m_state.GameMode == resources::GameMode::Analyser
            ? QStringLiteral("Zori_Lanx_elemző.exe   -  HELP")
            : m_state.GameMode == resources::GameMode::Server
            ? QStringLiteral("Zori_Lanx_server.exe   -  HELP")
            : QStringLiteral("Zori_Lanx_kliens.exe   -  HELP"));
    help->show();
    help->raise();
}

void TForm1::OnFrameInfoToggled()
{
    // The setting is written after the toggle, so it stores the new value.
    m_core.game.Toggle(game::GameCore::Switch::FrameInfo);
    if (m_services.settings)
        m_services.settings->WriteSetting("Trg_Kinfo", m_state.frameInfo ? "True" : "False");
    RefreshFlagControls();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C reaches the window only when no text field took it for itself.
    // The shown position's FEN goes with the counters counted along the game.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        // Without a history nothing is copied, but the key is still accepted.
        if (m_state.game.history)
            QGuiApplication::clipboard()->setText(QString::fromStdString(game::CopiedFen(m_state)));
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V) {
        // Pasting needs a joined editor and open input; otherwise the key is swallowed silently.
        if (m_editor && InputOpen())
            m_editor->PasteFen(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    // Escape must not close the main window; every key goes to the window's own handler.
    RunKeyCommand(event->key(), event->modifiers());
    // Every key is accepted here, so none goes on to the base form's handling.
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses on other objects are handled here; the window's own keys go through
    // keyPressEvent.
    if (event->type() == QEvent::KeyPress && watched != this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        bool commandKey = false;
        // A command that fired consumes the key so the focused field never sees it.
        if (RunKeyCommand(key->key(), key->modifiers(), &commandKey))
            return true;
        // Alt+letter is a command, never text: one that does nothing in this mode is
        // swallowed rather than typed into the focused field.
        if (key->modifiers() == Qt::AltModifier && (commandKey || !key->text().isEmpty()))
            return true;
    }
    // Everything else, including keys on the window itself, takes the base form's path.
    return platform::Form::eventFilter(watched, event);
}

} // namespace board_ui
