#include "platform/memory_use.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

std::uint64_t AllocatedBytes()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Large blocks (the solver's cache) come from mmap and are counted apart.
    return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
#else
    return 0;
#endif
}

} // namespace platform
