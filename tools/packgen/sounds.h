#pragma once

// The four short sounds of the pack, synthesized so that the pack needs no recordings.

#include <cstdint>
#include <vector>

namespace packgen {

inline constexpr int SampleRate = 22050;

std::vector<std::int16_t> CheckSound();
std::vector<std::int16_t> GameEndSound();
std::vector<std::int16_t> PartnerMoveSound();
std::vector<std::int16_t> ChatSound();

} // namespace packgen
