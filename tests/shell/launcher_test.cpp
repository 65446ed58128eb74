/*
 * Tests start-up through shell::Application. Launch builds an application over a test program
 * folder, calls Create, and returns whether it succeeded, the error text, the launcher's size and
 * whether its information text is shown. The tests cover the setting that hides that text, the
 * refusal of a damaged or missing pack file, and the single-instance rule. The last test runs two
 * real processes of the built executable.
 */
#include "program_fixture.h"
#include "shell/launcher.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramDirectory;

// The outcome of one start-up attempt; size and infoShown are only filled when Create succeeds.
struct Launched {
    bool created;
    QString error;
    QSize size;
    bool infoShown;
};

Launched Launch(const ProgramDirectory& dir)
{
    QStringList errors;
    shell::Application app(testsupport::TestEnvironment(dir, errors));
    QString error;
    const bool created = app.Create(error);
    if (!created)
        return { false, error, {}, false };
    return { true, {}, app.launcher().size(), !app.launcher().infoText->isHidden() };
}

TEST(Launcher, ShowsTheInformationTextUnlessSwitchedOff)
{
    ProgramDirectory dir;
    Launched shown = Launch(dir);
    ASSERT_TRUE(shown.created);
    EXPECT_EQ(shown.size, QSize(334, 234));
    EXPECT_TRUE(shown.infoShown);

    // With the setting off, the information text is hidden and the launcher shrinks from 234 to 90
    // pixels high.
    dir.Write("Zori_Lanx.ini", "Trg_Kinfo:=False;\r\n");
    Launched hidden = Launch(dir);
    EXPECT_EQ(hidden.size, QSize(334, 90));
    EXPECT_FALSE(hidden.infoShown);

    dir.Write("Zori_Lanx.ini", "trg_kinfo:=False;\r\n"); // other letter case: not the key
    EXPECT_EQ(Launch(dir).size, QSize(334, 234));
}

TEST(Launcher, UnusablePackIsNamedAndNothingIsCreated)
{
    ProgramDirectory dir;
    const std::string good = dir.Read("Zori_Lanx.add");
    // An empty file, the first 20 bytes, the first byte replaced and the first half: each must
    // fail Create with an error that names the pack file.
    const std::string cases[] = { "", good.substr(0, 20), std::string("\x03", 1) + good.substr(1),
        good.substr(0, good.size() / 2) };
    for (const std::string& bytes : cases) {
        dir.Write("Zori_Lanx.add", bytes);
        const Launched result = Launch(dir);
        EXPECT_FALSE(result.created);
        EXPECT_TRUE(result.error.contains(QStringLiteral("Zori_Lanx.add")))
            << result.error.toStdString();
    }
    std::filesystem::remove(dir.File("Zori_Lanx.add"));
    // A missing pack file fails as well.
    EXPECT_FALSE(Launch(dir).created);
}

TEST(SingleInstance, SecondCopyEndsAtOnceWithoutAWindow)
{
    ProgramDirectory dir;
    const QString program
        = QString::fromStdString((testsupport::BinaryDirectory() / "Zori_Lanx").string());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The executable runs headless, and pointing XDG_RUNTIME_DIR at the test folder puts its lock
    // file where the test can look for it.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.Path()));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy holds the lock once its lock file exists.
    for (int i = 0; i < 100 && !dir.Exists("Zori_Lanx.lock"); ++i)
        QThread::msleep(50);
    QThread::msleep(300);
    // The first copy must still be running after its lock appears and a short wait.
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    // The second copy must end on its own within five seconds, normally, with code 0 and nothing
    // on standard error, while the first keeps running; the first never exits by itself, so it is
    // killed.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
