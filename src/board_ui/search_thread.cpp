#include "board_ui/search_thread.h"

#include <QMetaObject>

namespace board_ui {

SearchThread::Job::Job(
    SearchThread& owner, std::uint64_t run, std::shared_ptr<std::atomic<bool>> stop)
    : m_owner(owner)
    , m_run(run)
    , m_stop(std::move(stop))
{
}

void SearchThread::Job::Post(Finish step) const
{
    SearchThread* owner = &m_owner;
    const std::uint64_t run = m_run;
    QMetaObject::invokeMethod(
        &m_owner.m_context,
        [owner, run, step = std::move(step)] { owner->Deliver(run, step, false); },
        Qt::QueuedConnection);
}

void SearchThread::Start(std::function<Finish(const Job&)> work)
{
    Stop();
    const std::uint64_t run = ++m_run;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, run, stop = m_stop, work = std::move(work)] {
        const Job job(*this, run, stop);
        Finish finish = work(job);
        // Queued behind the work's own posts, so the window sees them in order.
        QMetaObject::invokeMethod(
            &m_context, [this, run, finish = std::move(finish)] { Deliver(run, finish, true); },
            Qt::QueuedConnection);
    });
}

void SearchThread::Stop()
{
    if (m_stop)
        m_stop->store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
    // Whatever the stopped work posted is now stale.
    ++m_run;
}

void SearchThread::Deliver(std::uint64_t run, const Finish& step, bool last)
{
    if (run != m_run)
        return;
    if (last && m_thread.joinable())
        m_thread.join(); // it has nothing left to do but return
    if (step)
        step();
}

} // namespace board_ui
