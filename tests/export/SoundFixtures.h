#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

// Sound files made in memory, so no fixture is committed and no encoder is needed.
namespace SoundFixtures {

// `frames` MPEG-1 Layer III frames of mono 44.1 kHz, 128 kbit/s silence, 26 ms each: all-zero
// side information decodes to silence.
inline QByteArray silentMp3(int frames = 40)
{
    QByteArray frame("\xFF\xFB\x90\xC4", 4);
    frame.append(QByteArray(417 - 4, '\0'));
    return frame.repeated(frames);
}

// A 16-bit stereo 44.1 kHz PCM WAV of a 440 Hz tone.
inline QByteArray sineWav(double seconds = 1)
{
    const quint32 frames = quint32(seconds * 44100);
    const quint32 dataBytes = frames * 4;
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(36 + dataBytes);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(dataBytes);
    for (quint32 i = 0; i < frames; ++i) {
        const auto sample =
            quint16(qint16(std::lround(12000 * std::sin(i * 2 * M_PI * 440 / 44100))));
        u16(sample);
        u16(sample);
    }
    return wav;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace SoundFixtures
