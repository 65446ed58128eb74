#pragma once

// The machine's strength levels: 1 (a beginner) to 8 (the engine's full strength). A level
// weakens the engine through its own limits where it declares them (UCI_LimitStrength with
// UCI_Elo, else Skill Level), otherwise through a depth and node limit of each search; the
// thinking time per move grows with the level and stays within a few seconds below the top.

#include "engine/uci_option.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr int MinLevel = 1;
constexpr int MaxLevel = 8;

struct StrengthLevel {
    int level = MaxLevel;
    const char* name = ""; // the Hungarian name the user chooses by
    int elo = 0; // the rating aimed at through UCI_Elo; 0: no limit
    int skillPercent = 100; // the share of a Skill Level range
    int depth = 0; // the depth cap of an engine without either; 0: none
    std::uint64_t nodes = 0; // the node cap of such an engine; 0: none
    int moveTimeMs = 0; // thinking time per move
};

// The level's row; a number out of range gives the nearest level.
const StrengthLevel& LevelOf(int level);

// How one engine plays at a level: the option lines to send once it has declared its options,
// and the "go" line of each search.
struct StrengthPlan {
    std::vector<std::string> options;
    std::string go;
};

StrengthPlan PlanFor(int level, const std::vector<DeclaredOption>& declared);

// The engine's name with its level, as a game's player is named ("Stockfish 16 (3. szint)").
std::string MachinePlayerName(std::string_view engineName, int level);

} // namespace engine
