/*
 * Scores a finished position from the board alone and grades a whole game by pairing each
 * position's White-view score with the next one's. Both functions work with the White-view scores
 * that GradeMove expects.
 */
#include "engine/game_review.h"

#include "rules/verdict.h"

namespace engine {

std::optional<Score> BoardScore(const rules::PositionNode& node)
{
    // JudgePosition gets a copy whose result is 0, so the verdict comes from the board and not
    // from a result stored in the node.
    rules::PositionNode open = node;
    open.result = 0;
    const rules::Verdict verdict = rules::JudgePosition(open);
    if (verdict.code == rules::VerdictCode::Stalemate)
        return Score {};
    if (verdict.code != rules::VerdictCode::Mate)
        return std::nullopt;
    // The side to move is the mated side. White mated gives -1 (Black mates in one), and Black
    // mated gives +1.
    const int winner = rules::SideOf(node.sideToMove) == rules::White ? -1 : 1;
    return Score { ScoreKind::Mate, winner };
}

std::vector<MoveGrade> GradeGame(const std::vector<rules::PositionNode>& positions,
    const std::vector<std::optional<Score>>& scores)
{
    std::vector<MoveGrade> grades;
    // The loop stops at the shorter of the two lists, so n positions give at most n - 1 grades.
    for (std::size_t i = 0; i + 1 < positions.size() && i + 1 < scores.size(); ++i) {
        const bool known = scores[i] && scores[i + 1];
        grades.push_back(known ? GradeMove(*scores[i], *scores[i + 1], positions[i].sideToMove)
                               : MoveGrade::Good);
    }
    return grades;
}

} // namespace engine
