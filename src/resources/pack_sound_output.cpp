/*
 * Plays sounds through a platform player. The beep is a tone. Each WAV sound fills its buffer from
 * the pack whenever the pack no longer marks that section as loaded, and otherwise replays the
 * held bytes. Buffers exist only between CreateBuffers and FreeBuffers, and Play does nothing for
 * a sound without one.
 */
#include "resources/pack_sound_output.h"

namespace resources {

namespace {

int SectionOf(Sound sound)
{
    switch (sound) {
    case Sound::Check:
        return CheckSoundSection;
    case Sound::GameEnd:
        return GameEndSoundSection;
    case Sound::PartnerMove:
        return PartnerMoveSoundSection;
    case Sound::Chat:
        return ChatSoundSection;
    case Sound::Beep:
        break;
    }
    // Beep has no section, but Play handles it before asking, so 0 is never turned into a slot.
    return 0;
}

} // namespace

PackSoundOutput::PackSoundOutput(ResourcePack& pack, platform::SoundPlayer& player)
    : m_pack(pack)
    , m_player(player)
{
}

void PackSoundOutput::CreateBuffers()
{
    for (auto& buffer : m_buffers)
        buffer.emplace();
}

void PackSoundOutput::FreeBuffers()
{
    m_player.Stop();
    for (auto& buffer : m_buffers)
        buffer.reset();
}

const std::string& PackSoundOutput::Buffer(int section) const
{
    static const std::string none;
    // Sections 5..8 map to slots 0..3; for example, section 7 is slot 2.
    const int slot = section - CheckSoundSection;
    if (slot < 0 || slot >= 4 || !m_buffers[static_cast<std::size_t>(slot)])
        return none;
    return *m_buffers[static_cast<std::size_t>(slot)];
}

void PackSoundOutput::Play(Sound sound)
{
    if (sound == Sound::Beep) {
        m_player.Beep(2000, 50);
        return;
    }
    const int section = SectionOf(sound);
    auto& buffer = m_buffers[static_cast<std::size_t>(section - CheckSoundSection)];
    if (!buffer)
        return;
    // The buffer is cleared first because reading a section appends to its target.
    if (!m_pack.SectionLoaded(section)) {
        buffer->clear();
        m_pack.ReadResourceSection(section, *buffer);
    }
    m_player.Play(QByteArray::fromStdString(*buffer));
}

} // namespace resources
