#pragma once

// A player's colour in a network game.

#include <cstdint>
#include <string>

namespace game {

enum class Colour : std::uint8_t { White, Black };

constexpr Colour Opposite(Colour colour)
{
    return colour == Colour::White ? Colour::Black : Colour::White;
}

// The colour's initial as the player panels and the log show it: világos, sötét.
inline std::string ColourInitial(Colour colour) { return colour == Colour::White ? "V" : "S"; }

} // namespace game
