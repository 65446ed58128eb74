#pragma once

// How much memory the program holds, for the solver's technical data.

#include <cstdint>

namespace platform {

// Bytes the program has allocated from the heap (0 where the platform does not tell).
std::uint64_t AllocatedBytes();

} // namespace platform
