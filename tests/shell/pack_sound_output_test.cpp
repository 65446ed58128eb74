/*
 * Tests that a pack-backed sound output reads each sound's pack section only when that sound first
 * plays, keeps the loaded bytes for later plays even after the pack file is deleted, and empties
 * them on FreeBuffers.
 */
#include "program_fixture.h"

#include "shell/pack_sound_output.h"

#include <gtest/gtest.h>

namespace {

TEST(PackSoundOutput, ReadsEachSoundFromThePackOnlyWhenFirstPlayedInAModeRun)
{
    testsupport::ProgramDirectory dir;
    shell::ResourcePack pack(dir.File("Zori_Lanx.add"));
    platform::SoundPlayer player;
    shell::PackSoundOutput output(pack, player);
    output.CreateBuffers();
    output.Play(shell::Sound::Beep);
    // Neither CreateBuffers nor the Beep has loaded any section from Check to Chat.
    for (int section = shell::CheckSoundSection; section <= shell::ChatSoundSection; ++section)
        EXPECT_FALSE(pack.SectionLoaded(section));

    output.Play(shell::Sound::Check);
    EXPECT_TRUE(pack.SectionLoaded(shell::CheckSoundSection));
    const std::string first = output.Buffer(shell::CheckSoundSection);
    // The loaded section holds RIFF (WAV) data.
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    EXPECT_FALSE(pack.SectionLoaded(shell::ChatSoundSection));

    // Once loaded, the pack is not read again in this run: even a vanished pack still sounds.
    std::filesystem::remove(dir.File("Zori_Lanx.add"));
    output.Play(shell::Sound::Check);
    EXPECT_EQ(output.Buffer(shell::CheckSoundSection), first);
    output.Play(shell::Sound::Chat);
    // Chat was never played before the pack vanished, so its buffer stays empty.
    EXPECT_TRUE(output.Buffer(shell::ChatSoundSection).empty());

    output.FreeBuffers();
    EXPECT_TRUE(output.Buffer(shell::CheckSoundSection).empty());
}

} // namespace
