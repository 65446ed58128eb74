#include "rules/game_history.h"

namespace rules {

// A history of one node (its links are reset).
GameHistory::GameHistory(const PositionNode& first) { Reset(first); }

// Makes the node at `index` current.
bool GameHistory::SetCurrent(std::size_t index)
{
    if (index >= m_nodes.size())
        return false;
    m_current = index;
    return true;
}

// Steps the current node forward.
bool GameHistory::StepNext() { return HasNext() && SetCurrent(m_current + 1); }

// Steps the current node back.
bool GameHistory::StepPrev() { return HasPrev() && SetCurrent(m_current - 1); }

// Successor of the current node, or nullptr.
const PositionNode* GameHistory::NextOfCurrent() const
{
    return HasNext() ? &m_nodes[m_current + 1] : nullptr;
}

// Links a copy of `node` after the current node, dropping the old continuation.
PositionNode& GameHistory::AppendAfterCurrent(const PositionNode& node)
{
    m_nodes.resize(m_current + 1);
    m_nodes.push_back(node);
    Relink(m_current);
    Relink(m_nodes.size() - 1);
    return m_nodes.back();
}

// Links a copy of `node` after the last node.
PositionNode& GameHistory::Append(const PositionNode& node)
{
    m_nodes.push_back(node);
    Relink(m_nodes.size() - 2);
    Relink(m_nodes.size() - 1);
    return m_nodes.back();
}

// Drops every node after the first one.
void GameHistory::DropAfterCurrent()
{
    m_nodes.resize(m_current + 1);
    Relink(m_current);
}

void GameHistory::Truncate()
{
    m_nodes.resize(1);
    m_current = 0;
    Relink(0);
}

// Starts over with a single node.
void GameHistory::Reset(const PositionNode& first)
{
    m_nodes.clear();
    m_nodes.push_back(first);
    m_current = 0;
    m_startHalfMoveClock = 0;
    Relink(0);
}

// Rewrites the link words of the node at `index` from its place in the chain.
void GameHistory::Relink(std::size_t index)
{
    PositionNode& node = m_nodes[index];
    node.prev = static_cast<std::uint32_t>(index);
    node.next = index + 1 < m_nodes.size() ? static_cast<std::uint32_t>(index + 2) : 0;
}

// A new history holding the initial position.
GameHistory NewGameHistory() { return GameHistory(InitialPosition()); }

// Releases every node after the first node.
void TruncateHistory(GameHistory& history) { history.Truncate(); }

} // namespace rules
