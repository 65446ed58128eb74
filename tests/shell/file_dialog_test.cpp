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
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// What the open dialog showed before it was cancelled.
struct Shown {
    // The window title, the absolute path of the folder the dialog opened in, the look-in label's
    // text and every button's text.
    QString title;
    QString directory;
    QString lookIn;
    QStringList buttons;
};

// A zero-delay timer is queued before the blocking ShowFileDialog call, so it fires inside the
// dialog's modal loop, records what it sees and rejects, and the call must then return no path.
// The capture by reference stays valid because the call does not return until after the reject.
Shown ShowAndCancel(const files::FileDialogSetup& setup, bool save)
{
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown.title = dialog->windowTitle();
        shown.directory = dialog->directory().absolutePath();
        // The label is found by its object name in Qt's widget-based dialog; if it is missing,
        // lookIn stays empty and the test fails on that.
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
        // Every test uses the same fixed folder under the system temp directory, and TearDown
        // deletes it together with everything written into it.
        folder = std::filesystem::temp_directory_path() / "lanx_file_dialog_test";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // A test that installed the Qt translator leaves it here; it is removed from the
        // application before it is deleted, so later tests run untranslated.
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
    // Returns null when Qt's Hungarian catalogue can't be found; the fixture owns the translator
    // it gets and frees it in TearDown.
    translator = shell::InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Hungarian catalogue (qt6-translations-l10n) is missing";

    // Every save and open dialog setup the program builds, each paired with the mode it is shown
    // in.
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
        // Qt's untranslated defaults would appear here, so an English look-in label or button
        // text, with or without its mnemonic ampersand, means the translation did not take effect.
        EXPECT_NE(shown.lookIn, QStringLiteral("Look in:")) << d.setup.title;
        for (const char* english : { "Open", "Save", "Cancel", "&Open", "&Save", "&Cancel" })
            EXPECT_FALSE(shown.buttons.contains(QString::fromLatin1(english)))
                << d.setup.title << ": " << english;
    }
}

// Whatever the system's locale, the list reads as the program's Hungarian.
TEST_F(FileDialogTest, TheListShowsSizesKindsAndDatesInHungarian)
{
    // UseHungarianLocale changes the process-wide default locale; the copy taken first is restored
    // once the dialog closes, before any assertion can end the test early.
    const QLocale before;
    shell::UseHungarianLocale();
    const std::filesystem::path file = folder / "game.Lanx";
    // Only the size matters, so the file is one filler byte repeated 792 times; the subfolder adds
    // a directory row for the kind column.
    std::ofstream(file, std::ios::binary) << std::string(792, '\xF4');
    std::filesystem::create_directory(folder / "mentett");
    const QString path = QString::fromStdString(file.string());
    const QString subfolder = QString::fromStdString((folder / "mentett").string());
    QStringList columns;
    QString folderKind;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Cells are read through the dialog's proxy model, so they are the texts the list shows;
        // if either model is missing, the dialog is closed at once and the columns stay empty,
        // which fails the size check below.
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
        // File-system model columns 1 to 3 hold size, type and date modified; the folder row's
        // type cell is read the same way.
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
    EXPECT_EQ(columns[0], QStringLiteral("792 bájt"));
    EXPECT_EQ(columns[1], QStringLiteral("Zori_Lanx játszma"));
    EXPECT_EQ(folderKind, QStringLiteral("Mappa"));
    // The expected date is the Hungarian short form of the file's own modification time, since
    // that time is whenever the test wrote the file.
    EXPECT_EQ(columns[2], hungarian.toString(QFileInfo(path).lastModified(), QLocale::ShortFormat));
}

// Decimal units with one decimal and a comma: 10823 bytes is 10.823 kB, shown as 10,8; 999949
// rounds to 999,9 kB, while 999950 would round to 1000,0 kB and so moves up to 1,0 MB; a negative
// size reads as zero bytes.
TEST(FileDialogColumns, SizesReadAsHungarianDesktopsWriteThem)
{
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        { 0, "0 bájt" },
        { 792, "792 bájt" },
        { 999, "999 bájt" },
        { 1000, "1,0 kB" },
        { 10823, "10,8 kB" },
        { 999949, "999,9 kB" },
        { 999950, "1,0 MB" },
        { 3072000, "3,1 MB" },
        { 4'700'000'000, "4,7 GB" },
        { -1, "0 bájt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::FileSizeText(c.bytes), c.text) << c.bytes;
}

TEST(FileDialogColumns, TheProgramsOwnFilesAreNamedByTheirKind)
{
    // The extension is matched without regard to letter case; a name that is only an extension,
    // has no dot, has another extension after it or is empty gets no kind.
    EXPECT_EQ(shell::FileKindText("game.Lanx"), "Zori_Lanx játszma");
    EXPECT_EQ(shell::FileKindText("START.LANX"), "Zori_Lanx játszma");
    EXPECT_EQ(shell::FileKindText("mate.rejt"), "Zori_Lanx rejtvény");
    EXPECT_EQ(shell::FileKindText("opera.pgn"), "PGN játszma");
    for (const char* other : { "notes.txt", ".Lanx", "Lanx", "game.Lanx.bak", "" })
        EXPECT_EQ(shell::FileKindText(other), "") << other;
}

// In a save dialog as it opens every column is in view, each as wide as its text.
TEST_F(FileDialogTest, TheColumnsStartInViewAndWideEnough)
{
    const QLocale before;
    shell::UseHungarianLocale();
    // A desktop's larger font, which Qt's fixed default column widths do not follow.
    const QFont font = QApplication::font();
    QFont larger = font;
    // The font is scaled by 1.4 for the whole application; both the old font and the old locale
    // are put back after the dialog closes.
    larger.setPointSizeF(font.pointSizeF() * 1.4);
    QApplication::setFont(larger);
    // A long name with accented letters widens the name column, and its 10823 bytes show as 10,8
    // kB.
    const std::filesystem::path file = folder / "Hosszú nevű játszma a klubból.Lanx";
    std::ofstream(file, std::ios::binary) << std::string(10823, '\xF4');
    const QString path = QString::fromStdString(file.string());
    bool inView = false;
    QStringList clipped;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* files = dialog->findChild<QFileSystemModel*>();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QAbstractProxyModel* shown = dialog->proxyModel();
        if (files == nullptr || view == nullptr || shown == nullptr) {
            dialog->reject();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        // Waits for the date cell, the last column checked, to fill; one more event pass then lets
        // the header settle its widths.
        while (waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QModelIndex date = shown->mapFromSource(files->index(path, 3));
            if (date.isValid() && !date.data().toString().isEmpty())
                break;
        }
        QCoreApplication::processEvents();
        QHeaderView* header = view->header();
        // The date section is in view when its right edge lies within the viewport, so no
        // horizontal scrolling is needed to see it.
        inView = header->sectionViewportPosition(3) + header->sectionSize(3)
            <= view->viewport()->width();
        for (int column = 1; column <= 3; ++column) {
            const QString text = shown->mapFromSource(files->index(path, column)).data().toString();
            // A cell counts as clipped when its text, measured with the view's font, is wider than
            // its section.
            if (view->fontMetrics().horizontalAdvance(text) > header->sectionSize(column))
                clipped << text;
        }
        dialog->reject();
    });
    EXPECT_EQ(
        shell::ShowFileDialog(nullptr, files::AnalyserSaveDialog(folder, 3), true), std::nullopt);
    QLocale::setDefault(before);
    QApplication::setFont(font);
    EXPECT_TRUE(inView);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
