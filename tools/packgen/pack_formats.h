#pragma once

// Byte layouts the generator writes: Windows bitmaps, WAV sounds and the pack itself.

#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace packgen {

// A complete 24-bit bottom-up Windows bitmap file of an opaque image.
std::string EncodeBmp(const QImage& image);

// A complete WAV file of 16-bit mono PCM samples.
std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// The pack: section count, N+1 big-endian offsets, then the sections back to back.
std::string AssemblePack(const std::vector<std::string>& sections);

} // namespace packgen
