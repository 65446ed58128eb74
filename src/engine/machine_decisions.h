#pragma once

// What the machine decides besides its moves, from its engine's evaluations: it resigns a
// game that is clearly lost, and takes a draw only when it stands no better.

#include "engine/uci_line.h"

#include <optional>
#include <vector>

namespace engine {

// A loss this large (centipawns from the machine's side) is clearly lost...
constexpr int ResignCentipawns = 700;
// ... when the evaluations of this many of its moves in a row agree.
constexpr int ResignAfterMoves = 4;
// The most the machine may stand better and still accept a draw.
constexpr int DrawAcceptCentipawns = 25;

// True when the machine's last evaluations (its view, oldest first) say resign: the last
// ResignAfterMoves all lost by ResignCentipawns or more, or mated. A bound is not a verdict.
bool ShouldResign(const std::vector<Score>& machineView);

// True when the machine accepts a draw offer at its latest evaluation (its view); without one
// it declines, as it cannot tell.
bool AcceptsDraw(const std::optional<Score>& machineView);

} // namespace engine
