#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceGuard::SingleInstanceGuard(const std::string& name, std::string directory)
{
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    const std::string path = directory + name + ".lock";
    // The folder may be shared by every user: never follow a link someone else put there.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Without a place for the lock the guard cannot work; better run than refuse to start.
        m_acquired = true;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_acquired = true;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
