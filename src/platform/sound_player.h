#pragma once

// Plays WAV images from memory, one at a time, and a tone beep. Without an output device
// everything is silent; nothing here ever reports an error.

#include <QByteArray>
#include <QObject>

#include <memory>

class QAudioSink;
class QBuffer;

namespace platform {

// PCM format and sample data of a WAV image; empty data when the image is not a usable WAV.
struct WavImage {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    QByteArray samples;
};

// Reads the RIFF/WAVE header of an image (never reads past its end).
WavImage ParseWav(const QByteArray& image);

// 16-bit mono PCM samples of a sine tone.
QByteArray ToneSamples(int frequency, int milliseconds, int sampleRate);

class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts playing a WAV image, stopping the sound that plays now.
    void Play(const QByteArray& wavImage);
    // Stops the sound that plays now.
    void Stop();
    // A short tone (2000 Hz, 50 ms for the refusal beep).
    void Beep(int frequency = 2000, int milliseconds = 50);
    // The sound the player was last told to play, as it goes to the output device (also when
    // there is none); empty after Stop and for an image that is not a usable WAV.
    const WavImage& Current() const { return m_current; }

private:
    void Start(const WavImage& wav);

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    WavImage m_current;
};

} // namespace platform
