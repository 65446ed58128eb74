/*
 * Turns WAV images held in memory, or a generated sine tone, into raw PCM and plays it on the
 * default audio output. ParseWav walks the RIFF chunks to find the PCM format and the sample data,
 * and ToneSamples makes 16-bit mono samples. Both paths end in Start, which stops the current
 * sound, records the new one and streams it from a QBuffer through a QAudioSink.
 */
#include "platform/sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace platform {

WavImage ParseWav(const QByteArray& image)
{
    WavImage wav;
    const auto* p = reinterpret_cast<const uchar*>(image.constData());
    const qsizetype size = image.size();
    // Anything shorter than the RIFF header, or not marked RIFF and WAVE, gives an empty image.
    if (size < 12 || image.left(4) != "RIFF" || image.mid(8, 4) != "WAVE")
        return wav;
    qsizetype pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= size) {
        const QByteArray id = image.mid(pos, 4);
        const quint32 length = qFromLittleEndian<quint32>(p + pos + 4);
        const qsizetype body = pos + 8;
        // The comparison is done in 64 bits so a huge declared length cannot wrap around; a chunk
        // that runs past the end stops the walk.
        if (length > static_cast<quint64>(size - body))
            break;
        if (id == "fmt " && length >= 16) {
            const quint16 format = qFromLittleEndian<quint16>(p + body);
            wav.channels = qFromLittleEndian<quint16>(p + body + 2);
            wav.sampleRate = static_cast<int>(qFromLittleEndian<quint32>(p + body + 4));
            wav.bitsPerSample = qFromLittleEndian<quint16>(p + body + 14);
            // Only the PCM format tag counts, and a later fmt chunk replaces an earlier one.
            haveFormat = format == 1;
        } else if (id == "data" && haveFormat) {
            wav.samples = image.mid(body, length);
            break;
        }
        // Chunks are padded to an even length: a 16-byte "fmt " chunk at 12 has its body at 20 and
        // the next chunk at 36, while a 17-byte one would put it at 38.
        pos = body + length + (length & 1);
    }
    const bool usable = haveFormat && wav.channels >= 1 && wav.channels <= 2
        && wav.sampleRate >= 1000 && wav.sampleRate <= 192000
        && (wav.bitsPerSample == 8 || wav.bitsPerSample == 16);
    if (!usable)
        wav.samples.clear();
    return wav;
}

QByteArray ToneSamples(int frequency, int milliseconds, int sampleRate)
{
    // At 22050 Hz a 50 ms beep gives 1102 samples (1102.5 truncated), which is 2204 bytes.
    const int count = sampleRate * milliseconds / 1000;
    QByteArray out(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const double v = std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
        // The amplitude is 12000 of the 32767 that a 16-bit sample allows.
        qToLittleEndian<qint16>(static_cast<qint16>(v * 12000), out.data() + 2 * i);
    }
    return out;
}

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
}

SoundPlayer::~SoundPlayer() { Stop(); }

void SoundPlayer::Stop()
{
    if (m_sink)
        m_sink->stop();
    // The sink is released before the buffer it reads from.
    m_sink.reset();
    m_buffer.reset();
    m_current = {};
}

void SoundPlayer::Play(const QByteArray& wavImage) { Start(ParseWav(wavImage)); }

void SoundPlayer::Beep(int frequency, int milliseconds)
{
    WavImage tone;
    tone.sampleRate = 22050;
    tone.channels = 1;
    tone.bitsPerSample = 16;
    tone.samples = ToneSamples(frequency, milliseconds, tone.sampleRate);
    Start(tone);
}

void SoundPlayer::Start(const WavImage& wav)
{
    Stop();
    if (wav.samples.isEmpty())
        return;
    // The sound is recorded before the device checks, so Current shows it even when there is no
    // output to play it on.
    m_current = wav;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(wav.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // The buffer is a member because the sink keeps reading from it after Start returns.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(wav.samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(m_buffer.get());
}

} // namespace platform
