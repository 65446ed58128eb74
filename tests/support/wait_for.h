#pragma once

// Handles events until a condition holds, for tests that wait on sockets, child processes and
// file-system threads. The limit only ends a test that would otherwise hang: under the
// sanitizers on a loaded machine a wait takes many times its usual few milliseconds.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace testsupport {

inline bool WaitFor(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace testsupport
