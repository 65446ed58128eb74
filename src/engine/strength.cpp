/*
 * Holds the table of eight levels and turns a level into option lines and a go line for one
 * engine. The method is chosen by what the engine declared: UCI_Elo with UCI_LimitStrength first,
 * then a Skill Level range, and otherwise depth and node caps. It also names a machine player by
 * its level.
 */
#include "engine/strength.h"

#include "engine/uci_line.h"

#include <algorithm>

namespace engine {

namespace {

// Ratings as club players know them; times short enough to play a game, not to wait.
constexpr StrengthLevel Levels[] = {
    { 1, "kezdő", 800, 0, 1, 60, 200 },
    { 2, "gyakorló", 1100, 15, 2, 300, 300 },
    { 3, "haladó", 1400, 30, 3, 1500, 500 },
    { 4, "klubjátékos", 1700, 45, 4, 6000, 800 },
    { 5, "erős klubjátékos", 2000, 60, 6, 25000, 1200 },
    { 6, "versenyző", 2300, 75, 8, 100000, 1800 },
    { 7, "mester", 2600, 90, 12, 500000, 2500 },
    { 8, "teljes erő", 0, 100, 0, 0, 5000 },
};

} // namespace

const StrengthLevel& LevelOf(int level)
{
    // Out-of-range numbers are clamped, so 0 gives level 1 and 12 gives level 8.
    return Levels[std::clamp(level, MinLevel, MaxLevel) - MinLevel];
}

StrengthPlan PlanFor(int level, const std::vector<DeclaredOption>& declared)
{
    const StrengthLevel& row = LevelOf(level);
    StrengthPlan plan;
    std::string go = "go movetime " + std::to_string(row.moveTimeMs);
    const DeclaredOption* limit = FindOption(declared, { "UCI_LimitStrength" });
    const DeclaredOption* elo = FindOption(declared, { "UCI_Elo" });
    const DeclaredOption* skill = FindOption(declared, { "Skill Level", "Skill" });
    // Elo limiting needs both options with the expected types; a skill option needs a spin with
    // both bounds.
    const bool byElo = limit && limit->type == "check" && elo && elo->type == "spin";
    const bool bySkill = skill && skill->type == "spin" && skill->min && skill->max;
    // Level 8 has elo 0 and takes this branch even when the engine declares nothing, which leaves
    // a plain movetime go.
    if (row.elo == 0) {
        // Full strength: an engine that kept a limit from its defaults loses it.
        if (limit && limit->type == "check")
            plan.options.push_back(SetOptionCommand(limit->name, "false"));
        if (bySkill)
            plan.options.push_back(SetOptionCommand(skill->name, std::to_string(*skill->max)));
    } else if (byElo) {
        plan.options.push_back(SetOptionCommand(limit->name, "true"));
        plan.options.push_back(
            SetOptionCommand(elo->name, std::to_string(WithinRange(*elo, row.elo))));
        // Below the engine's weakest rating the search is shortened as well.
        if (elo->min && row.elo < *elo->min)
            go += " nodes " + std::to_string(row.nodes);
    } else if (bySkill) {
        // A linear share of the range, rounded down. Level 3 (30%) on a 0-20 range gives 0 + 20 *
        // 30 / 100 = 6.
        const int value = *skill->min + (*skill->max - *skill->min) * row.skillPercent / 100;
        plan.options.push_back(SetOptionCommand(skill->name, std::to_string(value)));
    } else {
        // Level 2 on an engine with neither option gets "go movetime 300 depth 2 nodes 300".
        go += " depth " + std::to_string(row.depth) + " nodes " + std::to_string(row.nodes);
    }
    plan.go = go;
    return plan;
}

std::string MachinePlayerName(std::string_view engineName, int level)
{
    const std::string name = engineName.empty() ? std::string("Gép") : std::string(engineName);
    // The level shown is the clamped one, so 0 is shown as 1.
    return name + " (" + std::to_string(LevelOf(level).level) + ". szint)";
}

} // namespace engine
