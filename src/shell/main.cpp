// Program start: one copy only, then the launcher until it is closed.

#include "platform/program_folders.h"
#include "platform/single_instance.h"
#include "shell/application.h"
#include "shell/launcher.h"
#include "shell/translations.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The folders come first, because they supply the single-instance lock's name and location.
    const platform::ProgramFolders folders
        = platform::DecideFolders(platform::SystemFolderSources());
    platform::SingleInstanceGuard guard(folders.lockName, folders.lock);
    // A second copy ends quietly with 0, before QApplication or any window exists.
    if (!guard.Acquired())
        return 0;

    // The default locale is set before QApplication is built, so everything created later takes
    // Hungarian.
    shell::UseHungarianLocale();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(LANX_APP_ID));
    shell::InstallQtTranslations(app);
    shell::Environment env;
    env.folders = folders;
    env.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    env.showError = [](const QString& message) {
        QMessageBox::critical(nullptr, QStringLiteral("Zori_Lanx"), message);
    };
    // Both callbacks leave through std::exit and never return to the event loop; stopProgram first
    // shows its message and exits with 1.
    env.endProgram = [] { std::exit(0); };
    env.stopProgram = [](const std::string& message) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Zori_Lanx"), QString::fromStdString(message));
        std::exit(1);
    };

    shell::Application program(env);
    QString error;
    // A failed Create shows its error and ends with 1 before the launcher appears.
    if (!program.Create(error)) {
        QMessageBox::critical(nullptr, QStringLiteral("Zori_Lanx"), error);
        return 1;
    }
    // exec's result becomes the program's exit code once the launcher's loop ends.
    program.launcher().show();
    return app.exec();
}
