#pragma once

// Plays the program's sounds: the tone beep, and the pack's four WAV sounds, each read from
// the pack the first time it plays in a mode run and replayed from memory afterwards.

#include "platform/sound_player.h"
#include "resources/resource_pack.h"
#include "resources/sound_events.h"

#include <array>
#include <optional>
#include <string>

namespace resources {

class PackSoundOutput : public SoundOutput {
public:
    PackSoundOutput(ResourcePack& pack, platform::SoundPlayer& player);

    void Play(Sound sound) override;

    // Creates the four empty buffers (mode start) and frees them (mode end).
    void CreateBuffers();
    void FreeBuffers();

    // Bytes held for a sound section (5..8); empty before it first played.
    const std::string& Buffer(int section) const;

private:
    ResourcePack& m_pack;
    platform::SoundPlayer& m_player;
    std::array<std::optional<std::string>, 4> m_buffers;
};

} // namespace resources
