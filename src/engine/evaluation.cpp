/*
 * Converts engine scores to White's side, prints them, and grades moves by how much of their
 * winning chances they gave up. WinningChances maps a score onto -1..1, and both WinPercent and
 * GradeMove build on it.
 */
#include "engine/evaluation.h"

#include "rules/position.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

Score WhiteView(const Score& score, int sideToMove)
{
    if (rules::SideOf(sideToMove) == rules::White)
        return score;
    Score white = score;
    // From Black's side the value is negated and a bound flips: a lower bound of +50 for Black is
    // an upper bound of -50 for White.
    white.value = -score.value;
    if (score.bound != ScoreBound::Exact)
        white.bound = score.bound == ScoreBound::Lower ? ScoreBound::Upper : ScoreBound::Lower;
    return white;
}

std::string EvaluationText(const Score& white, std::string_view minus)
{
    const int magnitude = std::abs(white.value);
    const std::string sign = white.value < 0 ? std::string(minus) : white.value > 0 ? "+" : "";
    // A mate shows as "M" and its distance, with the minus text for a negative value and never a
    // plus sign.
    if (white.kind == ScoreKind::Mate)
        return (white.value < 0 ? std::string(minus) : std::string()) + "M"
            + std::to_string(magnitude);
    // Centipawns print as pawns with two decimals: 123 gives "+1.23", -5 gives the minus text and
    // "0.05", 0 gives "0.00".
    const int hundredths = magnitude % 100;
    return sign + std::to_string(magnitude / 100) + (hundredths < 10 ? ".0" : ".")
        + std::to_string(hundredths);
}

std::string PgnEvalText(const Score& white)
{
    if (white.kind == ScoreKind::Mate)
        return "#" + std::to_string(white.value);
    const int magnitude = std::abs(white.value);
    const int hundredths = magnitude % 100;
    return (white.value < 0 ? "-" : "") + std::to_string(magnitude / 100)
        + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

namespace {

// Winning chances on the -1..1 scale.
double WinningChances(const Score& white)
{
    double cp = 0;
    if (white.kind == ScoreKind::Mate) {
        // Mate 0 is the side to move mated; its sign is that of the value the engine gave.
        const int distance = std::min(10, std::abs(white.value));
        // Distances are capped at 10, so a mate counts as 1100 to 2100 centipawns, always past the
        // 1000 at which ordinary scores are clamped.
        cp = (21 - distance) * 100.0 * (white.value < 0 ? -1 : 1);
    } else {
        cp = std::clamp(white.value, -1000, 1000);
    }
    // A logistic curve: 0 maps to 0, the sign is kept and the result stays inside -1..1.
    return 2 / (1 + std::exp(-0.00368208 * cp)) - 1;
}

} // namespace

double WinPercent(const Score& white) { return 50 + 50 * WinningChances(white); }

MoveGrade GradeMove(const Score& before, const Score& after, int mover)
{
    // loss is the drop in winning chances seen from the mover's side; a move that raised them has
    // a negative loss and is Good.
    const double sign = rules::SideOf(mover) == rules::White ? 1 : -1;
    const double loss = sign * (WinningChances(before) - WinningChances(after));
    // A hair below the thresholds, so that a loss of exactly 0.1 counts.
    constexpr double Slack = 1e-9;
    if (loss >= 0.3 - Slack)
        return MoveGrade::Blunder;
    if (loss >= 0.2 - Slack)
        return MoveGrade::Mistake;
    if (loss >= 0.1 - Slack)
        return MoveGrade::Inaccuracy;
    return MoveGrade::Good;
}

std::string_view GradeGlyph(MoveGrade grade)
{
    switch (grade) {
    case MoveGrade::Inaccuracy:
        return "?!";
    case MoveGrade::Mistake:
        return "?";
    case MoveGrade::Blunder:
        return "??";
    case MoveGrade::Good:
        break;
    }
    return "";
}

} // namespace engine
