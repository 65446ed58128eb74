/*
 * Checks that PackSoundOutput reads a sound from the resource pack only the first time it is
 * played and keeps those bytes for later plays. Beep loads no pack section, Check loads its own
 * section and no other, and after the pack file is removed the loaded Check buffer is unchanged
 * while the never-loaded Chat buffer stays empty. FreeBuffers then empties the kept buffers.
 */
#include "program_directory.h"
#include "resources/pack_sound_output.h"

#include <gtest/gtest.h>

namespace {

TEST(PackSoundOutput, ReadsEachSoundFromThePackOnlyWhenFirstPlayedInAModeRun)
{
    testsupport::ProgramDirectory dir;
    resources::ResourcePack pack(dir.File("Zori_Lanx.add"));
    platform::SoundPlayer player;
    resources::PackSoundOutput output(pack, player);
    output.CreateBuffers();
    output.Play(resources::Sound::Beep);
    for (int section = resources::CheckSoundSection; section <= resources::ChatSoundSection;
         ++section)
        EXPECT_FALSE(pack.SectionLoaded(section));

    output.Play(resources::Sound::Check);
    EXPECT_TRUE(pack.SectionLoaded(resources::CheckSoundSection));
    const std::string first = output.Buffer(resources::CheckSoundSection);
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    EXPECT_FALSE(pack.SectionLoaded(resources::ChatSoundSection));

    // Once loaded, the pack is not read again in this run: even a vanished pack still sounds.
    std::filesystem::remove(dir.File("Zori_Lanx.add"));
    output.Play(resources::Sound::Check);
    EXPECT_EQ(output.Buffer(resources::CheckSoundSection), first);
    output.Play(resources::Sound::Chat);
    EXPECT_TRUE(output.Buffer(resources::ChatSoundSection).empty());

    output.FreeBuffers();
    EXPECT_TRUE(output.Buffer(resources::CheckSoundSection).empty());
}

} // namespace
