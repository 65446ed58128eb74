#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace packgen {

namespace {

struct Note {
    double start; // seconds
    double length; // seconds
    double frequency; // Hz
    double decay; // time constant of the fade after the attack, seconds
};

// Sums soft bell-like notes (a sine with two weak overtones, 5 ms attack, exponential decay
// and a short linear fade at the note's end, so nothing clicks) and scales to a moderate peak.
std::vector<std::int16_t> Render(std::initializer_list<Note> notes, double total)
{
    const auto count = static_cast<std::size_t>(std::lround(total * SampleRate));
    std::vector<double> mix(count, 0.0);
    constexpr double Attack = 0.005;
    constexpr double Release = 0.012;
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(std::lround(note.start * SampleRate));
        const auto length = static_cast<std::size_t>(std::lround(note.length * SampleRate));
        for (std::size_t n = 0; n < length && first + n < count; ++n) {
            const double t = static_cast<double>(n) / SampleRate;
            const double phase = 2 * std::numbers::pi * note.frequency * t;
            const double tone
                = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
            double envelope = std::exp(-t / note.decay);
            envelope *= std::min(1.0, t / Attack);
            envelope *= std::min(1.0, (note.length - t) / Release);
            mix[first + n] += tone * envelope;
        }
    }
    double peak = 1e-9;
    for (const double v : mix)
        peak = std::max(peak, std::abs(v));
    const double gain = 0.55 * 32767 / peak;
    std::vector<std::int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n)
        samples[n] = static_cast<std::int16_t>(std::lround(mix[n] * gain));
    return samples;
}

} // namespace

// Two quick, equal, bright beeps: an alert.
std::vector<std::int16_t> CheckSound()
{
    return Render({ { 0.00, 0.10, 1046.5, 0.08 }, { 0.13, 0.12, 1046.5, 0.08 } }, 0.26);
}

// A falling major arpeggio that settles: the game is over.
std::vector<std::int16_t> GameEndSound()
{
    return Render({ { 0.00, 0.10, 1046.5, 0.08 }, { 0.08, 0.10, 784.0, 0.08 },
                      { 0.16, 0.10, 659.3, 0.08 }, { 0.24, 0.16, 523.3, 0.10 } },
        0.40);
}

// A short, low, wooden knock: a piece set down.
std::vector<std::int16_t> PartnerMoveSound()
{
    return Render({ { 0.00, 0.14, 440.0, 0.03 }, { 0.00, 0.05, 1320.0, 0.01 } }, 0.14);
}

// A light rising two-note chime: a message arrived.
std::vector<std::int16_t> ChatSound()
{
    return Render({ { 0.00, 0.12, 1318.5, 0.07 }, { 0.10, 0.18, 1760.0, 0.08 } }, 0.28);
}

} // namespace packgen
