#pragma once

// A named lock held for the life of the process, so that only one copy of the program runs.

#include <string>

namespace platform {

class SingleInstanceGuard {
public:
    // Claims the lock file `name`.lock in `directory` (the program's folders decide it).
    SingleInstanceGuard(const std::string& name, std::string directory);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False when another process already holds the lock.
    bool Acquired() const { return m_acquired; }

private:
    int m_fd = -1;
    bool m_acquired = false;
};

} // namespace platform
