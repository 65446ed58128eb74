/*
 * Turns the machine's own-view evaluations into its resign and draw decisions, using the
 * thresholds declared beside them.
 */
#include "engine/machine_decisions.h"

namespace engine {

bool ShouldResign(const std::vector<Score>& machineView)
{
    if (machineView.size() < static_cast<std::size_t>(ResignAfterMoves))
        return false;
    // Only the last ResignAfterMoves scores count. With 5 scores, entries 1 to 4 must all be exact
    // and either at -700 or worse or a mate against the machine.
    for (auto score = machineView.end() - ResignAfterMoves; score != machineView.end(); ++score) {
        if (score->bound != ScoreBound::Exact)
            return false;
        const bool mated = score->kind == ScoreKind::Mate && score->value < 0;
        const bool lost = score->kind == ScoreKind::Centipawns && score->value <= -ResignCentipawns;
        if (!mated && !lost)
            return false;
    }
    return true;
}

bool AcceptsDraw(const std::optional<Score>& machineView)
{
    if (!machineView)
        return false;
    // A mate for the machine declines and a mate against it accepts. Otherwise +25 accepts and +26
    // declines.
    if (machineView->kind == ScoreKind::Mate)
        return machineView->value < 0;
    return machineView->value <= DrawAcceptCentipawns;
}

} // namespace engine
