// An installed copy: the pack from the share folder, settings, logs and the user's files in
// folders of their own, made when first needed; nothing written beside the executable.

#include "board_ui/main_window.h"
#include "files/save_dialog.h"
#include "program_fixture.h"
#include "shell/launcher.h"
#include "shell/mode_run.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using testsupport::ProgramDirectory;

class InstalledFolders : public testing::Test {
protected:
    // Splits one test folder into the folders an installed copy uses: the executable folder in
    // bin, the root standing as the share folder with the pack, and settings, logs and documents
    // under home; beside set to false keeps the program's files out of the executable's folder.
    void SetUp() override
    {
        // The test's folder plays the package's share folder with the pack in it.
        const std::string root = dir.Path();
        fs::create_directories(root + "bin");
        shell::Environment env = testsupport::TestEnvironment(dir, errors);
        env.folders.program = root + "bin/";
        env.folders.resources = root;
        env.folders.settings = root + "home/.config/zori-lanx/";
        env.folders.logs = root + "home/.local/state/zori-lanx/";
        env.folders.documents = root + "home/.local/share/zori-lanx/";
        env.folders.beside = false;
        // A copy is kept so the tests can check these paths after the environment has passed to
        // the application.
        folders = env.folders;
        env.fileDialog = nullptr; // the real dialog, which makes its folder
        app = std::make_unique<shell::Application>(env);
        QString error;
        ASSERT_TRUE(app->Create(error)) << error.toStdString();
    }

    // The click handler runs a whole mode and blocks in its modal loop; the zero-delay timer, tied
    // to the main window, runs whileOpen inside that loop and then closes the window so the
    // handler can return.
    void RunAndClose(void (shell::Application::*click)(),
        const std::function<void(board_ui::TForm1&)>& whileOpen = {})
    {
        QTimer::singleShot(0, &app->mainWindow(), [this, whileOpen] {
            if (whileOpen)
                whileOpen(app->mainWindow());
            app->mainWindow().close();
        });
        (app.get()->*click)();
    }

    ProgramDirectory dir;
    QStringList errors;
    platform::ProgramFolders folders;
    std::unique_ptr<shell::Application> app;
};

TEST_F(InstalledFolders, SettingsAndLogsLiveInTheUsersFolders)
{
    // The settings folder is absent until the test makes it; the name line is written as single
    // bytes with a CRLF end and must come out as the client's name field.
    EXPECT_FALSE(fs::exists(folders.settings));
    fs::create_directories(folders.settings);
    std::ofstream(folders.settings + "Zori_Lanx.ini", std::ios::binary)
        << "KliensN\xE9v:=\xC9va;\r\n";
    QString name;
    RunAndClose(&shell::Application::OnClientClicked,
        [&name](board_ui::TForm1& w) { name = testsupport::Child<QLineEdit>(w, "Edit1")->text(); });
    EXPECT_EQ(name, QStringLiteral("Éva"));
    EXPECT_TRUE(fs::is_regular_file(folders.logs + "Zori_kliens.log"));

    RunAndClose(&shell::Application::OnServerClicked);
    EXPECT_TRUE(fs::is_regular_file(folders.logs + "Zori_server.log"));
    // Both modes wrote their logs, yet the executable's folder must still be empty.
    EXPECT_TRUE(fs::is_empty(folders.program));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InstalledFolders, TheDialogsOpenInTheUsersDataFolderMadeWhenFirstNeeded)
{
    EXPECT_FALSE(fs::exists(folders.documents));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A trailing slash is added so the path compares equal to the folder string, which ends in
        // one.
        shown = dialog->directory().absolutePath() + QLatin1Char('/');
        dialog->reject();
    });
    board_ui::MainWindowServices& services = app->mainWindow().services();
    // Whatever folder the services name as the program directory, the dialog must open in the
    // user's data folder, and that folder must exist afterwards even though the dialog was
    // cancelled.
    EXPECT_EQ(
        services.fileDialog(files::SelectedPositionSaveDialog(services.programDirectory), true),
        std::nullopt);
    EXPECT_EQ(shown.toStdString(), folders.documents);
    EXPECT_TRUE(fs::is_directory(folders.documents));
}

} // namespace
