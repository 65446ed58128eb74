/*
 * Checks ParseWav against WAV images built in memory, including truncated, foreign and randomly
 * damaged ones, and checks that SoundPlayer keeps only the most recent sound as Current. Wav
 * writes a minimal RIFF image: a 16-byte PCM fmt chunk followed by one data chunk holding the
 * given bytes. The player test steps through Beep, Play of a good and then a bad image, and Stop,
 * reading Current after each.
 */
#include "platform/sound_player.h"

#include <QtEndian>

#include <random>

#include <gtest/gtest.h>

namespace {

QByteArray Wav(int rate, int channels, int bits, const QByteArray& data)
{
    // The RIFF length field holds four dots rather than a length, and ParseWav still accepts the
    // image, so it does not rely on that field.
    QByteArray out("RIFF....WAVEfmt ");
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    put32(16);
    put16(1);
    put16(static_cast<quint16>(channels));
    put32(static_cast<quint32>(rate));
    // Byte rate is rate × channels × bits / 8; for 22050 Hz mono 16-bit that is 44100.
    put32(static_cast<quint32>(rate * channels * bits / 8));
    // Block align is channels × bits / 8, so 2 for mono 16-bit and 2 for stereo 8-bit.
    put16(static_cast<quint16>(channels * bits / 8));
    put16(static_cast<quint16>(bits));
    out.append("data");
    put32(static_cast<quint32>(data.size()));
    out.append(data);
    return out;
}

TEST(ParseWav, ReadsFormatAndSamples)
{
    const QByteArray samples(400, '\x10');
    const auto wav = platform::ParseWav(Wav(22050, 1, 16, samples));
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.samples, samples);
}

TEST(ParseWav, RejectsTruncatedAndForeignImages)
{
    const QByteArray good = Wav(22050, 1, 16, QByteArray(400, '\x10'));
    EXPECT_TRUE(platform::ParseWav(good.left(good.size() - 1)).samples.isEmpty());
    EXPECT_TRUE(platform::ParseWav(QByteArray("RIFF")).samples.isEmpty());
    // A channel count of seven is refused, giving no samples.
    EXPECT_TRUE(platform::ParseWav(Wav(22050, 7, 16, QByteArray(10, 0))).samples.isEmpty());
    EXPECT_TRUE(platform::ParseWav(QByteArray()).samples.isEmpty());
}

TEST(ParseWav, SurvivesRandomMutations)
{
    const QByteArray good = Wav(8000, 2, 8, QByteArray(64, '\x7f'));
    std::mt19937 rng(1250);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bad = good;
        for (int k = 0; k < 4; ++k)
            bad[static_cast<qsizetype>(rng() % bad.size())] = static_cast<char>(rng());
        bad.truncate(static_cast<qsizetype>(rng() % (bad.size() + 1)));
        const auto wav = platform::ParseWav(bad);
        // The only demand is that no more sample bytes come back than went in, and that parsing
        // survives.
        EXPECT_LE(wav.samples.size(), bad.size());
    }
}

TEST(SoundPlayer, PlaysEachSoundInPlaceOfThePreviousOneAndNothingForABadImage)
{
    platform::SoundPlayer player;
    player.Beep();
    EXPECT_EQ(player.Current().sampleRate, 22050);
    EXPECT_EQ(player.Current().channels, 1);
    // A default Beep gives 22050 Hz mono with the samples of ToneSamples(2000, 50, 22050).
    EXPECT_EQ(player.Current().samples, platform::ToneSamples(2000, 50, 22050));

    const QByteArray samples(100, '\x22');
    player.Play(Wav(8000, 2, 8, samples));
    EXPECT_EQ(player.Current().sampleRate, 8000);
    EXPECT_EQ(player.Current().bitsPerSample, 8);
    EXPECT_EQ(player.Current().samples, samples);

    // A bad image stops what played and plays nothing.
    player.Play(QByteArray("not a sound"));
    EXPECT_TRUE(player.Current().samples.isEmpty());
    // A Beep followed by Stop leaves Current empty too.
    player.Beep(440, 10);
    player.Stop();
    EXPECT_TRUE(player.Current().samples.isEmpty());
}

TEST(ToneSamples, HasTheRequestedLength)
{
    // 50 ms is a twentieth of a second: 22050 / 20 = 1102 in integer division, two bytes each for
    // 16-bit, so 2204 bytes.
    EXPECT_EQ(platform::ToneSamples(2000, 50, 22050).size(), 22050 / 20 * 2);
}

} // namespace
