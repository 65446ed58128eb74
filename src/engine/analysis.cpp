/*
 * Keeps the engine's running report on one root position and turns its lines into checked moves
 * and text. Take receives parsed info lines, validates their moves through LegalPrefix and stores
 * each scored line in the slot its multipv number names; Lines, BestScore and BestMove read those
 * slots back. MayAnalyse decides which positions may reach an engine, and LineText renders a
 * stored line.
 */
#include "engine/analysis.h"

#include "engine/evaluation.h"
#include "engine/uci_move.h"
#include "rules/apply_move.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/notation.h"

#include <algorithm>

namespace engine {

// The line count is clamped to 1..MaxLines (5 becomes 3, 0 becomes 1) before m_lines is sized from
// it, which works because m_lineCount is declared before m_lines.
Analysis::Analysis(const rules::PositionNode& root, int lines)
    : m_root(root)
    , m_lineCount(std::clamp(lines, 1, MaxLines))
    , m_lines(m_lineCount)
{
}

bool Analysis::Take(const InfoLine& info)
{
    // Info lines that carry free text hold no search data and are skipped.
    if (info.text)
        return false;
    std::vector<rules::PackedMove> moves;
    if (!info.pv.empty()) {
        moves = LegalPrefix(m_root, info.pv);
        if (moves.empty())
            return false;
    }
    bool changed = false;
    const auto update = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    if (info.depth)
        update(m_depth, *info.depth);
    if (info.nodes)
        update(m_nodes, *info.nodes);
    if (info.nps)
        update(m_nps, *info.nps);
    // multipv defaults to 1, so an info without it fills the first slot; a slot at or past the
    // requested line count is not kept.
    const int slot = info.multipv.value_or(1) - 1;
    if (!info.score || moves.empty() || slot >= m_lineCount)
        return changed;
    // The depth falls back to the last known one, and the score is turned to White's side by the
    // root's side to move. Every stored line has at least one move, which BestMove's front()
    // relies on.
    AnalysisLine line { info.depth.value_or(m_depth), WhiteView(*info.score, m_root.sideToMove),
        std::move(moves) };
    m_lines[slot] = std::move(line);
    return true;
}

std::vector<AnalysisLine> Analysis::Lines() const
{
    std::vector<AnalysisLine> lines;
    for (const auto& line : m_lines)
        if (line)
            lines.push_back(*line);
    return lines;
}

std::optional<Score> Analysis::BestScore() const
{
    if (m_lines.empty() || !m_lines[0])
        return std::nullopt;
    return m_lines[0]->white;
}

std::optional<rules::PackedMove> Analysis::BestMove() const
{
    if (m_lines.empty() || !m_lines[0])
        return std::nullopt;
    return m_lines[0]->moves.front();
}

bool MayAnalyse(const rules::PositionNode& node)
{
    // A round trip through FEN applies the FEN reader's checks to any position, including ones
    // built in the editor.
    return rules::NodeFromFen(rules::FenFromNode(node)).node.has_value()
        && rules::HasLegalMove(node);
}

std::vector<rules::PackedMove> LegalPrefix(
    const rules::PositionNode& root, const std::vector<std::string>& moves)
{
    std::vector<rules::PackedMove> legal;
    rules::PositionNode node = root;
    for (const std::string& text : moves) {
        // Stops at MaxLineMoves or at the first move not legal in the position reached; node
        // advances move by move so each move is checked where it is played.
        if (legal.size() == MaxLineMoves)
            break;
        const std::optional<rules::PackedMove> move = LegalMoveOf(node, text);
        if (!move)
            break;
        legal.push_back(*move);
        rules::ApplyPackedMove(node, node, *move);
    }
    return legal;
}

std::string LineText(const rules::PositionNode& root, const std::vector<rules::PackedMove>& moves,
    std::size_t maxMoves)
{
    std::string text;
    rules::PositionNode node = root;
    long number = rules::FullMoveOf(root);
    for (std::size_t i = 0; i < moves.size() && i < maxMoves; ++i) {
        const bool white = rules::SideOf(node.sideToMove) == rules::White;
        // White moves get "N. ", a first Black move gets "N... ", and the number grows after each
        // Black move. Example, Black to move at 12: "12... m1 13. m2 m3".
        if (white)
            text += (i == 0 ? "" : " ") + std::to_string(number) + ". ";
        else if (i == 0)
            text += std::to_string(number) + "... ";
        else
            text += " ";
        rules::PositionNode after;
        rules::ApplyPackedMove(node, after, moves[i]);
        std::string move = rules::PackedMoveNotation(node, moves[i], after);
        // Trailing spaces of the notation are cut so that moves are joined by single spaces.
        move.erase(move.find_last_not_of(' ') + 1);
        text += move;
        node = after;
        if (!white)
            ++number;
    }
    return text;
}

} // namespace engine
