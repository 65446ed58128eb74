/*
 * Sets up the program's process-wide objects and windows, and starts a mode run from the launcher.
 * The constructor opens the settings file, the resource pack and the pack's sound output, and
 * supplies a random source if none was given. Create checks the pack first. It then builds the
 * launcher, runs FormCreate, builds the main window with its services and core links, and creates
 * the dialogs the main window and the position editor use. m_forms keeps every form in creation
 * order, while m_dialogs owns the adopted ones. Run bundles the shared objects for RunMode.
 */
#include "shell/application.h"

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "board_ui/solver_info.h"
#include "editor/header_dialogs.h"
#include "editor/position_editor.h"
#include "editor/problem_dialog.h"
#include "resources/help_window.h"
#include "shell/file_dialog.h"
#include "shell/launcher.h"
#include "shell/mode_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QRandomGenerator>

#include <unistd.h>

namespace shell {

namespace {

const char* const SettingsFileName = "Zori_Lanx.ini";

} // namespace

Application::Application(Environment env)
    : m_env(std::move(env))
    , m_settings(m_env.folders.settings + SettingsFileName,
          [this](const std::string& message) {
              // The lambda reads m_env, which is declared before m_settings and so is already
              // initialised here.
              if (m_env.showError)
                  m_env.showError(QString::fromStdString(message));
          })
    , m_pack(m_env.folders.resources + platform::ResourcePackFileName)
    , m_soundOutput(m_pack, m_player)
{
    if (!m_env.random) {
        // Held by a shared pointer so that every copy of the function draws from one generator;
        // bounded(100) yields 0..99.
        auto generator = std::make_shared<QRandomGenerator>(
            static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        m_env.random = [generator] { return static_cast<int>(generator->bounded(100)); };
    }
}

Application::~Application() = default;

// m_forms only points; ownership moves into m_dialogs, which lives as long as the Application, so
// the pointer stays valid.
void Application::Adopt(std::unique_ptr<platform::Form> form)
{
    m_forms.push_back(form.get());
    m_dialogs.push_back(std::move(form));
}

bool Application::Create(QString& error)
{
    // The pack is checked before any window exists, so a failure leaves no forms behind and hands
    // the pack's message to the caller.
    const std::string problem = resources::ValidateResourcePack(m_pack.Path());
    if (!problem.empty()) {
        error = QString::fromStdString(problem);
        return false;
    }
    m_launcher = std::make_unique<TForm0>();
    m_forms.push_back(m_launcher.get());
    FormCreate();

    board_ui::MainWindowServices services;
    services.programDirectory = m_env.folders.documents;
    services.logDirectory = m_env.folders.logs;
    services.settings = &m_settings;
    services.pack = &m_pack;
    // Null when FormCreate could not load the piece bitmaps.
    services.images = m_images ? &*m_images : nullptr;
    services.soundOutput = &m_soundOutput;
    services.now = m_env.now;
    services.endProgram = m_env.endProgram;
    services.showError = m_env.showError;
    services.stopProgram = m_env.stopProgram;
    services.fileDialog = m_env.fileDialog;
    // The state's writers: the game core, and the network roles and the solution run over
    // their own writers of it.
    board_ui::CoreLinks core { m_core,
        [this](net::NowMs now) { return std::make_unique<net::ServerRole>(m_network, now); },
        [this](net::NowMs now) { return std::make_unique<net::ClientRole>(m_network, now); },
        [this](const solver::SolverSettings& settings) {
            return std::make_unique<solver::SolutionSession>(m_puzzle, settings);
        } };
    m_main = std::make_unique<board_ui::TForm1>(std::move(core), std::move(services));
    // This default applies only when the environment gave no dialog function.
    if (!m_main->services().fileDialog)
        m_main->services().fileDialog = [this](const files::FileDialogSetup& setup, bool save) {
            // An installed copy's folder for the user's files is made when first needed.
            std::string ignored;
            // A failure to make the folder is ignored; the dialog opens anyway.
            platform::EnsureFolder(m_env.folders.documents, ignored);
            return ShowFileDialog(m_main.get(), setup, save);
        };
    m_main->services().launcherStatus
        = [this](const QString& text) { m_launcher->statusLabel->setText(text); };
    m_forms.push_back(m_main.get());
    auto picker = std::make_unique<board_ui::TForm2>(m_main.get());
    auto score = std::make_unique<board_ui::TForm3>(m_main.get());
    auto yesNo = std::make_unique<board_ui::TForm4>(m_main.get());
    // Raw pointers are handed over before Adopt takes ownership; they stay valid for the
    // Application's lifetime.
    m_main->services().promotionPicker = picker.get();
    m_main->services().scoreDialog = score.get();
    m_main->services().yesNoPopup = yesNo.get();
    Adopt(std::move(picker));
    Adopt(std::move(score));
    Adopt(std::move(yesNo));
    auto flags = std::make_unique<board_ui::PictureDialog>("TForm5", m_main.get());
    auto positionError = std::make_unique<board_ui::PictureDialog>("TForm6", m_main.get());
    auto problemForm = std::make_unique<editor::TForm7>(m_main.get());
    // References are taken before Adopt moves the unique pointers, which leaves the locals empty.
    board_ui::PictureDialog& flagsWindow = *flags;
    board_ui::PictureDialog& errorWindow = *positionError;
    editor::TForm7& problemDialog = *problemForm;
    Adopt(std::move(flags));
    Adopt(std::move(positionError));
    Adopt(std::move(problemForm));
    auto solverInfo = std::make_unique<board_ui::TForm8>(m_main.get());
    m_main->services().solverInfo = solverInfo.get();
    Adopt(std::move(solverInfo));
    auto help = std::make_unique<resources::HelpWindow>(m_main.get());
    m_help = help.get();
    m_main->services().help = m_help;
    m_forms.push_back(m_help);
    m_dialogs.push_back(std::move(help));
    auto gameHeader = std::make_unique<editor::TForm11>(m_main.get());
    auto puzzleComment = std::make_unique<editor::TForm10>(m_main.get());
    auto headerInfo = std::make_unique<editor::TForm12>(m_main.get());
    board_ui::TForm1& main = *m_main;
    main.services().gameHeaderDialog
        = [&main, dialog = gameHeader.get()](files::GameHeader& header) {
              dialog->Fill(header);
              // The header dialog is shown again each time it returns RepeatResult.
              while (dialog->ShowModalFor(main, main.AnchorRect(board_ui::Anchor::Save), header)
                  == editor::RepeatResult) { }
          };
    main.services().headerInfo
        = [&main, dialog = headerInfo.get()](
              const files::GameHeader& header) { dialog->ShowHeaderInfo(main, header); };
    // The editor is built only after every dialog it uses exists.
    m_positionEditor = std::make_unique<editor::PositionEditor>(
        main, m_core, problemDialog, *puzzleComment, flagsWindow, errorWindow);
    main.JoinEditor(*m_positionEditor);
    Adopt(std::move(gameHeader));
    Adopt(std::move(puzzleComment));
    Adopt(std::move(headerInfo));

    // The launcher is the connection's context, so the connection ends when the launcher is
    // destroyed.
    QObject::connect(
        m_launcher->SERVER, &QPushButton::clicked, m_launcher.get(), [this] { OnServerClicked(); });
    QObject::connect(
        m_launcher->KLIENS, &QPushButton::clicked, m_launcher.get(), [this] { OnClientClicked(); });
    QObject::connect(m_launcher->ELEMZO, &QPushButton::clicked, m_launcher.get(),
        [this] { OnAnalyserClicked(); });
    return true;
}

void Application::FormCreate()
{
    TForm0& form = *m_launcher;
    // With the default random source, top falls in 80..179 and left in 155..254.
    const int top = 80 + m_env.random();
    const int left = 155 + m_env.random();
    form.SetPlace(left, top);
    // A copy in its own folder works there; an installed one keeps the folder it was started in.
    if (m_env.folders.beside && !m_env.folders.program.empty()) [[maybe_unused]]
        const int rc = ::chdir(m_env.folders.program.c_str());
    // The info text is shown only when this setting is on and the pack's launcher text section can
    // be read.
    m_frameInfo = m_settings.ReadBoolSetting("Trg_Kinfo");
    std::string text;
    if (m_frameInfo && m_pack.ReadResourceSection(resources::LauncherTextSection, text))
        form.ShowInfoText(true, resources::ResourceText(text));
    else
        form.ShowInfoText(false);
    // Index is column * 8 + row; for example, column 2, row 5 goes to slot 21.
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            m_gridSquares[static_cast<std::size_t>(column * 8 + row)] = { column, row };
    // Each label square gets the pair (i, i).
    for (int i = 0; i < 8; ++i)
        m_labelSquares[static_cast<std::size_t>(i)] = { i, i };
    std::string bitmaps;
    if (m_pack.ReadResourceSection(resources::PieceBitmapsSection, bitmaps))
        m_images = resources::LoadPieceImages(bitmaps);
    // Missing images are reported but not fatal; the board then shows without them.
    if (!m_images && m_env.showError)
        m_env.showError(QStringLiteral(
            "A Zori_Lanx.add bábuképei sérültek; a tábla képek nélkül jelenik meg."));
}

void Application::Run(resources::GameMode mode)
{
    // The context holds references to objects owned here, so it must not outlive this call.
    ModeRunContext ctx { *m_main, m_core, *m_launcher, *m_help, m_pack, m_settings, m_soundOutput,
        m_env.executableName, m_env.port };
    RunMode(ctx, mode);
}

} // namespace shell
