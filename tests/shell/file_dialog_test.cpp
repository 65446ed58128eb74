// The file dialogs as the user sees them: the program's Hungarian titles, Qt's own labels
// and buttons in Hungarian, and the list's sizes, kinds and dates in Hungarian.

#include "files/save_dialog.h"
#include "shell/file_dialog.h"
#include "shell/translations.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// What the open dialog showed before it was cancelled.
struct Shown {
    QString title;
    QString directory;
    QString lookIn;
    QStringList buttons;
};

Shown ShowAndCancel(const files::FileDialogSetup& setup, bool save)
{
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown.title = dialog->windowTitle();
        shown.directory = dialog->directory().absolutePath();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel")))
            shown.lookIn = label->text();
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            shown.buttons << button->text();
        dialog->reject();
    });
    EXPECT_EQ(shell::ShowFileDialog(nullptr, setup, save), std::nullopt);
    return shown;
}

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / "lanx_file_dialog_test";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    QTranslator* translator = nullptr;
};

TEST_F(FileDialogTest, EveryDialogHasItsHungarianTitleAndQtSpeaksHungarian)
{
    translator = shell::InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Hungarian catalogue (qt6-translations-l10n) is missing";

    const struct {
        files::FileDialogSetup setup;
        bool save;
    } dialogs[] = {
        { files::NetworkSaveDialog(folder, 3), true },
        { files::AnalyserSaveDialog(folder, 3), true },
        { files::PositionEditorSaveDialog(folder, true), true },
        { files::PositionEditorSaveDialog(folder, false), true },
        { files::SelectedPositionSaveDialog(folder), true },
        { files::ContinuationOpenDialog(folder), false },
        { files::AnalyserOpenDialog(folder), false },
    };
    for (const auto& d : dialogs) {
        const Shown shown = ShowAndCancel(d.setup, d.save);
        EXPECT_EQ(shown.title.toStdString(), d.setup.title);
        EXPECT_FALSE(shown.title.isEmpty());
        EXPECT_EQ(shown.directory.toStdString(), folder.string()) << d.setup.title;
        EXPECT_FALSE(shown.lookIn.isEmpty()) << d.setup.title;
        EXPECT_NE(shown.lookIn, QStringLiteral("Look in:")) << d.setup.title;
        for (const char* english : { "Open", "Save", "Cancel", "&Open", "&Save", "&Cancel" })
            EXPECT_FALSE(shown.buttons.contains(QString::fromLatin1(english)))
                << d.setup.title << ": " << english;
    }
}

// Whatever the system's locale, the list reads as the program's Hungarian.
TEST_F(FileDialogTest, TheListShowsSizesKindsAndDatesInHungarian)
{
    const QLocale before;
    shell::UseHungarianLocale();
    const std::filesystem::path file = folder / "game.Lanx";
    std::ofstream(file, std::ios::binary) << std::string(792, '\xF4');
    std::filesystem::create_directory(folder / "mentett");
    const QString path = QString::fromStdString(file.string());
    const QString subfolder = QString::fromStdString((folder / "mentett").string());
    QStringList columns;
    QString folderKind;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* files = dialog->findChild<QFileSystemModel*>();
        QAbstractProxyModel* shown = dialog->proxyModel();
        if (files == nullptr || shown == nullptr) {
            dialog->reject();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        // The model fills from a thread of its own: slow under the sanitizers and a loaded machine.
        while (waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QModelIndex size = shown->mapFromSource(files->index(path, 1));
            if (size.isValid() && !size.data().toString().isEmpty())
                break;
        }
        for (int column = 1; column <= 3; ++column)
            columns << shown->mapFromSource(files->index(path, column)).data().toString();
        folderKind = shown->mapFromSource(files->index(subfolder, 2)).data().toString();
        dialog->reject();
    });
    EXPECT_EQ(
        shell::ShowFileDialog(nullptr, files::AnalyserOpenDialog(folder), false), std::nullopt);
    QLocale::setDefault(before);

    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0], hungarian.formattedDataSize(792));
    EXPECT_FALSE(columns[0].contains(QStringLiteral("bytes")));
    EXPECT_NE(columns[1], QStringLiteral("unknown"));
    EXPECT_EQ(folderKind, QStringLiteral("Mappa"));
    EXPECT_EQ(columns[2], hungarian.toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
}

} // namespace
