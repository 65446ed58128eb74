#pragma once

// One search at a time off the window's thread. The work runs on a thread of its own and
// hands back what the window's thread does with its result, which arrives there as an event;
// meanwhile the window stays live. A stop is a flag the work polls; it joins the thread and
// drops whatever the stopped work still posts.

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace board_ui {

class SearchThread {
public:
    // What the window's thread runs once the work is done.
    using Finish = std::function<void()>;

    // The work's view of its run: the stop flag and the way back to the window's thread.
    class Job {
    public:
        bool Stopped() const { return m_stop->load(std::memory_order_relaxed); }
        // Runs `step` on the window's thread, unless the work has been stopped by then.
        void Post(Finish step) const;

    private:
        friend class SearchThread;
        Job(SearchThread& owner, std::uint64_t run, std::shared_ptr<std::atomic<bool>> stop);
        SearchThread& m_owner;
        std::uint64_t m_run;
        std::shared_ptr<std::atomic<bool>> m_stop;
    };

    SearchThread() = default;
    ~SearchThread() { Stop(); }
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Stops any running work, then runs `work` on a new thread; the Finish it returns runs on
    // the window's thread.
    void Start(std::function<Finish(const Job&)> work);
    // Sets the running work's stop flag and waits for its thread: returns at once, as the work
    // polls the flag every few milliseconds. Its result is dropped.
    void Stop();
    bool Running() const { return m_thread.joinable(); }

private:
    // Posted steps of run `run`: dropped when a later run started or the work was stopped.
    void Deliver(std::uint64_t run, const Finish& step, bool last);

    // The receiver of the posted steps: it lives on the window's thread.
    QObject m_context;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::uint64_t m_run = 0;
};

} // namespace board_ui
