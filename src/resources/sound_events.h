#pragma once

// Which sound an event makes: the per-mode sound switch, the analyser's immediate sounds and
// the network modes' pending level, played once the move has been sent or applied.

#include "resources/game_mode.h"

#include <cstdint>

namespace resources {

enum class Sound { Beep, Check, GameEnd, PartnerMove, Chat };

// Where sounds go; the real one plays the pack's WAV images, tests record.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(Sound sound) = 0;
};

// Levels of a sound event, lowest to highest.
enum SoundLevel : std::uint8_t {
    NoSound = 0,
    RefusalBeep = 1,
    PartnerMoved = 2,
    CheckGiven = 3,
    GameEnded = 4
};

// One sound switch per mode; a new mode run starts with server and client on, analyser off.
struct ModeSoundFlags {
    std::uint8_t server = 1;
    std::uint8_t client = 1;
    std::uint8_t analyser = 0;

    // The flag of a mode (0 for none).
    std::uint8_t Of(GameMode mode) const;
    // Switches the flag of a mode over.
    void Toggle(GameMode mode);
    // Sets the flag of a mode.
    void Set(GameMode mode, std::uint8_t on);
};

class SoundEvents {
public:
    SoundEvents(GameMode mode, SoundOutput& output);

    // Takes the current mode's switch from the flags (mode start, after loads, after silence).
    void RefreshSoundOn(const ModeSoundFlags& flags) { m_soundOn = flags.Of(m_mode); }
    void SetSoundOn(std::uint8_t on) { m_soundOn = on; }
    std::uint8_t SoundOn() const { return m_soundOn; }

    // An event happened: the analyser sounds at once; network modes beep at once on refusal
    // and otherwise remember the highest level for PlayPendingSound.
    void RaiseSoundEvent(int level);

    // Plays the highest level raised since the last reset (network modes).
    void PlayPendingSound();

    void ResetPendingLevel() { m_pendingLevel = NoSound; }
    void SetPendingLevel(int level) { m_pendingLevel = static_cast<std::uint8_t>(level); }
    int PendingSoundLevel() const { return m_pendingLevel; }

    // A partner's chat message or result message arrived.
    void PlayChatSound() { PlayIfOn(Sound::Chat); }
    void PlayGameEndSound() { PlayIfOn(Sound::GameEnd); }

private:
    void PlayIfOn(Sound sound);

    GameMode m_mode;
    SoundOutput& m_output;
    std::uint8_t m_soundOn = 0;
    std::uint8_t m_pendingLevel = NoSound;
};

} // namespace resources
