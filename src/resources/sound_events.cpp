/*
 * Maps mode switches and sound levels to sounds. Outside the network modes, beep, check and game
 * end play at once. The network modes beep at once on refusal and keep the highest raised level.
 * PlayPendingSound plays that level and leaves it set until it is reset.
 */
#include "resources/sound_events.h"

namespace resources {

std::uint8_t ModeSoundFlags::Of(GameMode mode) const
{
    switch (mode) {
    case GameMode::Server:
        return server;
    case GameMode::Client:
        return client;
    case GameMode::Analyser:
        return analyser;
    case GameMode::None:
        break;
    }
    return 0;
}

void ModeSoundFlags::Set(GameMode mode, std::uint8_t on)
{
    if (mode == GameMode::Server)
        server = on;
    else if (mode == GameMode::Client)
        client = on;
    else if (mode == GameMode::Analyser)
        analyser = on;
}

void ModeSoundFlags::Toggle(GameMode mode) { Set(mode, Of(mode) ? 0 : 1); }

SoundEvents::SoundEvents(GameMode mode, SoundOutput& output)
    : m_mode(mode)
    , m_output(output)
{
}

void SoundEvents::PlayIfOn(Sound sound)
{
    // Only the value 1 plays; any other switch value is silent.
    if (m_soundOn == 1)
        m_output.Play(sound);
}

void SoundEvents::RaiseSoundEvent(int level)
{
    // Outside the network modes PartnerMoved makes no sound.
    if (!IsNetworkMode(m_mode)) {
        if (level == RefusalBeep)
            PlayIfOn(Sound::Beep);
        else if (level == CheckGiven)
            PlayIfOn(Sound::Check);
        else if (level == GameEnded)
            PlayIfOn(Sound::GameEnd);
        return;
    }
    if (level == RefusalBeep)
        PlayIfOn(Sound::Beep);
    // Levels only rise, so raising CheckGiven after GameEnded leaves GameEnded pending. A refusal
    // with nothing higher pending beeps now and again when the pending sound plays.
    if (level > m_pendingLevel)
        m_pendingLevel = static_cast<std::uint8_t>(level);
}

void SoundEvents::PlayPendingSound()
{
    switch (m_pendingLevel) {
    case RefusalBeep:
        PlayIfOn(Sound::Beep);
        break;
    case PartnerMoved:
        PlayIfOn(Sound::PartnerMove);
        break;
    case CheckGiven:
        PlayIfOn(Sound::Check);
        break;
    case GameEnded:
        PlayIfOn(Sound::GameEnd);
        break;
    default:
        break;
    }
}

} // namespace resources
