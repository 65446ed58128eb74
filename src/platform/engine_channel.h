#pragma once

// A child program's lines delivered on the user-interface thread: the child process of
// child_process.h watched by the event loop, so the window never waits for the child.

#include "platform/child_process.h"

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ChildChannel {
public:
    ChildChannel();
    // Kills a child still running and reaps it.
    ~ChildChannel();
    ChildChannel(const ChildChannel&) = delete;
    ChildChannel& operator=(const ChildChannel&) = delete;

    // Each whole line of the child's output, and the end of that output (the child ended or
    // crashed). Neither is called after End.
    std::function<void(const std::string& line)> onLine;
    std::function<void()> onClosed;

    // Starts the program; false with an English reason when it cannot be run.
    bool Start(const std::string& program, std::string& error);
    // The same with arguments, and the child's standard error as `errors` says.
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error,
        ErrorOutput errors);
    bool Running() const { return m_process.Started() && !m_ending; }
    // Sends one line; false when the child no longer reads.
    bool Send(const std::string& line);
    // Lets the child end by itself for `grace` (it was told to quit), then kills it; reaped
    // either way, without blocking the window. Safe to call from onLine and onClosed.
    void End(std::chrono::milliseconds grace);

private:
    void ReadLines();
    void Reap();

    ChildProcess m_process;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_endTimer;
    bool m_ending = false;
};

} // namespace platform
