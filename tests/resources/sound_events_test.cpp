/*
 * Checks the sound flags for each game mode and how SoundEvents turns raised levels into sounds
 * through a SoundOutput. In Analyser mode a raised level plays at once. In Client and Server modes
 * it is held as a pending level and played later by PlayPendingSound. RecordingOutput captures
 * each played sound, so the tests compare the exact sequence.
 */
#include "resources/sound_events.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using resources::GameMode;
using resources::Sound;

class RecordingOutput : public resources::SoundOutput {
public:
    // Appends in call order, so a repeated sound shows up as repeated entries.
    void Play(Sound sound) override { played.push_back(sound); }
    std::vector<Sound> played;
};

TEST(ModeSoundFlags, StartOnForNetworkOffForAnalyserAndToggleSeparately)
{
    resources::ModeSoundFlags flags;
    // Server and Client start with sound on, Analyser and None start off, and Toggle flips only
    // the named mode.
    EXPECT_EQ(flags.Of(GameMode::Server), 1);
    EXPECT_EQ(flags.Of(GameMode::Client), 1);
    EXPECT_EQ(flags.Of(GameMode::Analyser), 0);
    EXPECT_EQ(flags.Of(GameMode::None), 0);
    flags.Toggle(GameMode::Client);
    EXPECT_EQ(flags.Of(GameMode::Client), 0);
    EXPECT_EQ(flags.Of(GameMode::Server), 1);
}

struct AnalyserCase {
    int level;
    std::vector<Sound> expected;
};

class AnalyserSounds : public testing::TestWithParam<AnalyserCase> { };

TEST_P(AnalyserSounds, PlayAtOnceWhileSoundIsOn)
{
    RecordingOutput out;
    resources::SoundEvents events(GameMode::Analyser, out);
    events.SetSoundOn(1);
    events.RaiseSoundEvent(GetParam().level);
    EXPECT_EQ(out.played, GetParam().expected);
    EXPECT_EQ(events.PendingSoundLevel(), 0);
    events.SetSoundOn(0);
    out.played.clear();
    events.RaiseSoundEvent(GetParam().level);
    EXPECT_TRUE(out.played.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, AnalyserSounds,
    testing::Values(AnalyserCase { 1, { Sound::Beep } }, AnalyserCase { 2, {} },
        AnalyserCase { 3, { Sound::Check } }, AnalyserCase { 4, { Sound::GameEnd } }));

TEST(NetworkSounds, KeepTheHighestLevelUntilPlayed)
{
    RecordingOutput out;
    resources::SoundEvents events(GameMode::Client, out);
    events.SetSoundOn(1);
    // Raising 2, 3 and 2 keeps 3, the highest. Nothing plays until PlayPendingSound, which then
    // plays Check.
    events.RaiseSoundEvent(2);
    events.RaiseSoundEvent(3);
    events.RaiseSoundEvent(2);
    EXPECT_TRUE(out.played.empty());
    events.PlayPendingSound();
    EXPECT_EQ(out.played, std::vector<Sound> { Sound::Check });
    // After ResetPendingLevel, raising level 1 and playing adds two Beep entries to the record.
    events.ResetPendingLevel();
    events.RaiseSoundEvent(1);
    events.PlayPendingSound();
    EXPECT_EQ(out.played, (std::vector<Sound> { Sound::Check, Sound::Beep, Sound::Beep }));
}

TEST(NetworkSounds, SilentWhenSwitchedOff)
{
    RecordingOutput out;
    resources::SoundEvents events(GameMode::Server, out);
    resources::ModeSoundFlags flags;
    flags.Toggle(GameMode::Server);
    // RefreshSoundOn takes the flag of the events' own mode, which is turned off here. No play
    // call produces output, yet the raised level 4 is still kept as pending.
    events.RefreshSoundOn(flags);
    events.RaiseSoundEvent(4);
    events.PlayPendingSound();
    events.PlayChatSound();
    events.PlayGameEndSound();
    EXPECT_TRUE(out.played.empty());
    EXPECT_EQ(events.PendingSoundLevel(), 4);
}

} // namespace
