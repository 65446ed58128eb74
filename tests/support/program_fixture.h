#pragma once

// An Application built on a test's own program directory, with a fixed clock and recorded
// error messages.

#include "program_directory.h"
#include "shell/application.h"

#include <QDateTime>
#include <QStringList>

namespace testsupport {

// A control of a window, found by its object name.
template <typename W> W* Child(QObject& window, const char* name)
{
    W* child = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// An environment on the directory: port 0 (a free one), clock fixed at 2026-12-14 10:02:03.
inline shell::Environment TestEnvironment(const ProgramDirectory& dir, QStringList& errors)
{
    shell::Environment env;
    env.folders = platform::FoldersBeside(dir.Path());
    env.port = 0;
    env.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 2, 3)); };
    env.showError = [&errors](const QString& m) { errors << m; };
    env.random = [] { return 42; };
    return env;
}

// Tests set their scenes up by writing the mode run's state directly; the program itself
// changes it only through the core layers' writers.
inline game::ModeRunState& ArrangedState(shell::Application& app)
{
    return const_cast<game::ModeRunState&>(app.state());
}

} // namespace testsupport
