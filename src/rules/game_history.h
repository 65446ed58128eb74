#pragma once

// The chain of positions of one game, with its first and its current node.

#include "rules/position.h"

#include <cstddef>
#include <deque>

namespace rules {

// Owns the nodes of one game in move order. Index 0 is the first node (the start position);
// the history never holds fewer than one node. The `next`/`prev` words of each node are kept
// as 1-based indices of its neighbours (0 = none); the history itself navigates by position,
// so a caller that overwrites those words cannot lead it astray. References to nodes stay
// valid until the node is dropped (by a truncation, AppendAfterCurrent, Reset).
class GameHistory {
public:
    // A history of one node (its links are reset).
    explicit GameHistory(const PositionNode& first);

    // Number of nodes.
    std::size_t Size() const { return m_nodes.size(); }

    // The start position.
    PositionNode& First() { return m_nodes.front(); }
    const PositionNode& First() const { return m_nodes.front(); }

    // The last node of the game.
    PositionNode& Last() { return m_nodes.back(); }
    const PositionNode& Last() const { return m_nodes.back(); }

    // The node every rule and display operation works on.
    PositionNode& Current() { return m_nodes[m_current]; }
    const PositionNode& Current() const { return m_nodes[m_current]; }

    // Index of the current node (0 = first).
    std::size_t CurrentIndex() const { return m_current; }

    // Node at an index; callers keep index < Size().
    PositionNode& At(std::size_t index) { return m_nodes.at(index); }
    const PositionNode& At(std::size_t index) const { return m_nodes.at(index); }

    // Makes the node at `index` current; false (and no change) when there is none.
    bool SetCurrent(std::size_t index);

    // Tells whether the current node has a successor / a predecessor.
    bool HasNext() const { return m_current + 1 < m_nodes.size(); }
    bool HasPrev() const { return m_current > 0; }

    // Steps the current node forward / back; false at the end / the start.
    bool StepNext();
    bool StepPrev();

    // Successor of the current node, or nullptr.
    const PositionNode* NextOfCurrent() const;

    // Links a copy of `node` after the current node, dropping the continuation the current
    // node had, and returns the new node. The current node stays where it is.
    PositionNode& AppendAfterCurrent(const PositionNode& node);

    // Links a copy of `node` after the last node (as a file or transfer is read in).
    PositionNode& Append(const PositionNode& node);

    // Releases every node after the current one (a taken-back move, a game ended here).
    void DropAfterCurrent();

    // Drops every node after the first one; the first becomes current.
    void Truncate();

    // Starts over with a single node.
    void Reset(const PositionNode& first);

    // The half-move clock of the start position when it is known (a FEN read in), else 0;
    // the record has no room for it.
    long StartHalfMoveClock() const { return m_startHalfMoveClock; }
    void SetStartHalfMoveClock(long clock) { m_startHalfMoveClock = clock; }

private:
    // Rewrites the link words of the node at `index`.
    void Relink(std::size_t index);

    std::deque<PositionNode> m_nodes;
    std::size_t m_current = 0;
    long m_startHalfMoveClock = 0;
};

// A new history holding the initial position as its first and current node.
GameHistory NewGameHistory();

// Releases every node after the first node and sets the first node's `next` to none.
void TruncateHistory(GameHistory& history);

} // namespace rules
