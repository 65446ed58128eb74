#pragma once

// What the engine has said about one position: depth, speed and the best lines, each checked
// move by move against our rules before it is kept.

#include "engine/uci_line.h"
#include "rules/packed_move.h"
#include "rules/position.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The most lines the panel shows.
constexpr int MaxLines = 3;
// The most moves of a line that are checked and kept (engines rarely give more).
constexpr std::size_t MaxLineMoves = 64;

// One of the best lines.
struct AnalysisLine {
    int depth = 0;
    Score white; // from White's side
    std::vector<rules::PackedMove> moves; // legal, one after the other, from the position
};

class Analysis {
public:
    Analysis() = default;
    Analysis(const rules::PositionNode& root, int lines);

    // Takes an info line of the search of this position. An info whose first move is not
    // legal here (a line of an earlier position, or garbage) is left out whole; a later
    // illegal move cuts the line before it. True when something shown changed.
    bool Take(const InfoLine& info);

    const rules::PositionNode& Root() const { return m_root; }
    int Depth() const { return m_depth; }
    std::uint64_t Nodes() const { return m_nodes; }
    std::uint64_t NodesPerSecond() const { return m_nps; }
    // The lines known so far, best first (empty slots left out).
    std::vector<AnalysisLine> Lines() const;
    // The first line's score and move, once known.
    std::optional<Score> BestScore() const;
    std::optional<rules::PackedMove> BestMove() const;

private:
    rules::PositionNode m_root {};
    int m_lineCount = 1;
    int m_depth = 0;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_nps = 0;
    std::vector<std::optional<AnalysisLine>> m_lines;
};

// Tells whether a position may go to an engine: one that our FEN reader takes back (one king
// each, no pawn on an edge rank, the side not to move not in check) and whose side to move has
// a move. Engines are not built for other positions and may crash on them.
bool MayAnalyse(const rules::PositionNode& node);

// The legal prefix of a line of engine moves from a position, at most MaxLineMoves long.
std::vector<rules::PackedMove> LegalPrefix(
    const rules::PositionNode& root, const std::vector<std::string>& moves);

// A line in the program's notation, numbered from the position's move:
// "12. Hg1-f3 Hb8-c6 13. e2-e4", or "12... Hb8-c6 13. e2-e4" with Black to move.
std::string LineText(const rules::PositionNode& root, const std::vector<rules::PackedMove>& moves,
    std::size_t maxMoves = 64);

} // namespace engine
