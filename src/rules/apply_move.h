#pragma once

// Playing a packed move on a copy of a node, without any legality test.

#include "rules/packed_move.h"
#include "rules/position.h"

#include <cstdint>
#include <functional>

namespace rules {

// Counts the positions produced by ApplyPackedMove and lets a caller-supplied pump run
// every `interval` positions, so a long search keeps the window alive at almost no cost.
class PositionCounter {
public:
    using Pump = std::function<void()>;

    // Installs (or, with an empty function, removes) the pump called every `interval` counts.
    void SetPump(Pump pump, std::uint32_t interval = 4096);

    // Sets the count back to zero.
    void Reset() { m_count = 0; }

    // Number of positions counted since the last reset.
    std::uint64_t Count() const { return m_count; }

    // Counts one position and runs the pump when its turn has come.
    void Tick()
    {
        if (m_pump && --m_untilPump == 0) {
            m_untilPump = m_interval;
            m_pump();
        }
        ++m_count;
    }

private:
    std::uint64_t m_count = 0;
    Pump m_pump;
    std::uint32_t m_interval = 4096;
    std::uint32_t m_untilPump = 4096;
};

// Copies source into target (links included) and plays the move on target: the board,
// castling rights, en-passant square, king squares, move number and side to move follow
// the move. `result` and the next* bytes stay as copied. Writes to squares off the board
// are skipped; a side byte other than +1 counts as black. Source and target may be the
// same node.
void ApplyPackedMove(const PositionNode& source, PositionNode& target, PackedMove move);

// The same, and counts the new position (running the counter's pump when due).
void ApplyPackedMove(
    const PositionNode& source, PositionNode& target, PackedMove move, PositionCounter& counter);

} // namespace rules
