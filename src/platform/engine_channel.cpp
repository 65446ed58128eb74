#include "platform/engine_channel.h"

namespace platform {

ChildChannel::ChildChannel()
{
    m_endTimer.setSingleShot(true);
    QObject::connect(&m_endTimer, &QTimer::timeout, [this] { Reap(); });
}

ChildChannel::~ChildChannel()
{
    m_notifier.reset();
    m_process.Finish(std::chrono::milliseconds(0));
}

bool ChildChannel::Start(const std::string& program, std::string& error)
{
    return Start(program, {}, error, ErrorOutput::Discarded);
}

bool ChildChannel::Start(const std::string& program, const std::vector<std::string>& args,
    std::string& error, ErrorOutput errors)
{
    if (!m_process.Start(program, args, error, errors))
        return false;
    m_ending = false;
    m_notifier = std::make_unique<QSocketNotifier>(m_process.Fd(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadLines(); });
    return true;
}

bool ChildChannel::Send(const std::string& line) { return !m_ending && m_process.WriteLine(line); }

void ChildChannel::ReadLines()
{
    // A share at a time: the notifier calls again while more is waiting, and the window's
    // other events come between.
    constexpr std::size_t Share = 64 * 1024;
    std::vector<std::string> lines;
    const bool open = m_process.ReadAvailable(lines, Share);
    for (const std::string& line : lines) {
        if (m_ending)
            break;
        if (onLine)
            onLine(line);
    }
    if (open)
        return;
    // The output ended: the child is gone or going; nothing more will come.
    m_notifier->setEnabled(false);
    if (m_ending)
        m_endTimer.start(0);
    else if (onClosed) {
        onClosed();
    }
}

void ChildChannel::End(std::chrono::milliseconds grace)
{
    if (!m_process.Started() || m_ending)
        return;
    m_ending = true;
    m_endTimer.start(static_cast<int>(grace.count()));
}

void ChildChannel::Reap()
{
    m_endTimer.stop();
    if (m_notifier)
        m_notifier->setEnabled(false);
    // A child that closed its output has ended or is ending: the wait is short.
    m_process.Finish(std::chrono::milliseconds(50));
    m_ending = false;
}

} // namespace platform
