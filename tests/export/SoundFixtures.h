#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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

// An APEv2 tag with a header and a footer, as some taggers put before the audio.
inline QByteArray apeTag(const QList<std::pair<QByteArray, QByteArray>>& items)
{
    const auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray body;
    for (const auto& [key, value] : items)
        body += u32(quint32(value.size())) + u32(0) + key + '\0' + value;
    const auto frame = [&](quint32 flags) {
        return QByteArray("APETAGEX") + u32(2000) + u32(quint32(body.size() + 32)) +
               u32(quint32(items.size())) + u32(flags) + QByteArray(8, '\0');
    };
    constexpr quint32 kHasHeader = 1u << 31, kIsHeader = 1u << 29;
    return frame(kHasHeader | kIsHeader) + body + frame(kHasHeader);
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

// Interleaved samples in -1...1.
struct Sound
{
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    qint64 frames() const { return qint64(samples.size()) / channels; }
};

// A small deterministic generator, the same on every machine.
class Noise
{
public:
    explicit Noise(quint32 seed)
        : m_state(seed * 2654435761u + 1)
    {}
    // Uniform in -1...1.
    float next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return float(m_state >> 8) / float(1 << 23) - 1.0f;
    }

private:
    quint32 m_state;
};

// Fills the other channels from the first as a voice or a band would: the second quieter and a
// little later, so a mix that swaps, sums or drops a channel shows.
// A recording's pauses are not digital silence: the room and the microphone leave a floor of
// noise some 60 dB down in every channel.
inline void spreadChannels(Sound& sound, const std::vector<float>& mono)
{
    Noise room(99);
    sound.samples.assign(mono.size() * size_t(sound.channels), 0.0f);
    const size_t delay = size_t(sound.sampleRate / 400);
    for (size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < sound.channels; ++c)
            sound.samples[i * size_t(sound.channels) + size_t(c)] =
                (c == 0 ? mono[i] : (i >= delay ? 0.5f * mono[i - delay] : 0.0f)) +
                0.001f * room.next();
}

// Speech-like: syllables of a glottal pulse train through three vowel formants, with a rising
// and falling pitch, pauses between them and fricative hiss before some.
inline Sound speech(double seconds, int sampleRate, int channels, quint32 seed = 1)
{
    struct Vowel
    {
        double f1, f2, f3;
    };
    static constexpr Vowel kVowels[] = {{730, 1090, 2440},
                                        {270, 2290, 3010},
                                        {300, 870, 2240},
                                        {530, 1840, 2480},
                                        {570, 840, 2410}};
    Noise noise(seed);
    const auto total = size_t(seconds * sampleRate);
    std::vector<float> mono(total, 0.0f);
    const double nyquistGuard = 0.45 * sampleRate;
    size_t at = size_t(0.02 * sampleRate);
    int syllable = 0;
    while (at < total) {
        const Vowel& vowel = kVowels[(syllable * 3 + int(seed)) % 5];
        if (syllable % 3 == 2) { // a fricative: high-passed hiss
            const auto hiss = size_t(0.06 * sampleRate);
            float previous = 0;
            for (size_t i = 0; i < hiss && at + i < total; ++i) {
                const float white = noise.next();
                mono[at + i] = 0.15f * (white - previous) * float(std::sin(M_PI * i / hiss));
                previous = white;
            }
            at += hiss;
        }
        const auto length = size_t((0.18 + 0.14 * (0.5 + 0.5 * noise.next())) * sampleRate);
        double state[3][2] = {};
        const double formants[3] = {std::min(vowel.f1, nyquistGuard),
                                    std::min(vowel.f2, nyquistGuard),
                                    std::min(vowel.f3, nyquistGuard)};
        const double bandwidths[3] = {80, 100, 120};
        const double gains[3] = {1.0, 0.5, 0.25};
        double phase = 0;
        for (size_t i = 0; i < length && at + i < total; ++i) {
            const double t = double(at + i) / sampleRate;
            const double pitch = 125 + 45 * std::sin(2 * M_PI * t / 1.7) + 10 * (syllable % 4);
            phase += pitch / sampleRate;
            double source = 0;
            if (phase >= 1) {
                phase -= 1;
                source = 1;
            }
            double out = 0;
            for (int f = 0; f < 3; ++f) {
                const double r = std::exp(-M_PI * bandwidths[f] / sampleRate);
                const double a1 = 2 * r * std::cos(2 * M_PI * formants[f] / sampleRate);
                const double y = (1 - r) * source + a1 * state[f][0] - r * r * state[f][1];
                state[f][1] = state[f][0];
                state[f][0] = y;
                out += gains[f] * y;
            }
            const double edge = std::min(
                {1.0, double(i) / (0.02 * sampleRate), double(length - i) / (0.02 * sampleRate)});
            mono[at + i] = float(std::clamp(6.0 * out * edge, -1.0, 1.0));
        }
        at += length + size_t((0.03 + 0.09 * (0.5 + 0.5 * noise.next())) * sampleRate);
        ++syllable;
    }
    // Voices are recorded well below full scale: peaks near -6 dBFS.
    const float peak =
        std::max(1e-6f, *std::max_element(mono.begin(), mono.end(), [](float a, float b) {
                     return std::abs(a) < std::abs(b);
                 }));
    for (float& v : mono)
        v *= 0.5f / std::abs(peak);
    Sound sound{sampleRate, channels, {}};
    spreadChannels(sound, mono);
    return sound;
}

// Music-like: a progression of chords of bright harmonic tones, each struck and decaying.
inline Sound music(double seconds, int sampleRate, int channels)
{
    static constexpr double kChords[4][3] = {{261.63, 329.63, 392.00},
                                             {220.00, 261.63, 329.63},
                                             {174.61, 220.00, 261.63},
                                             {196.00, 246.94, 293.66}};
    const auto total = size_t(seconds * sampleRate);
    std::vector<float> mono(total);
    for (size_t i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const int chord = int(t / 0.5) % 4;
        const double struck = std::fmod(t, 0.5);
        double v = 0;
        for (const double note : kChords[chord])
            for (int k = 1; k <= 5 && note * k < 0.45 * sampleRate; ++k)
                v += std::sin(2 * M_PI * note * k * t) / k;
        mono[i] = float(0.12 * v * std::exp(-4 * struck) * std::min(1.0, struck * 200));
    }
    Sound sound{sampleRate, channels, {}};
    spreadChannels(sound, mono);
    return sound;
}

// Noise bursts at full scale, as a field recording's wind or a noise sample holds.
inline Sound noiseBursts(double seconds, int sampleRate, int channels, quint32 seed = 7)
{
    Noise noise(seed);
    Sound sound{sampleRate, channels, {}};
    const auto total = size_t(seconds * sampleRate);
    sound.samples.resize(total * size_t(channels));
    for (size_t i = 0; i < total; ++i) {
        const bool on = std::fmod(double(i) / sampleRate, 0.25) < 0.15;
        for (int c = 0; c < channels; ++c)
            sound.samples[i * size_t(channels) + size_t(c)] = on ? noise.next() : 0.0f;
    }
    return sound;
}

enum class WavSamples { pcm8, pcm16, pcm24, float32 };

// The sound as a WAV file of the given sample format, as recorders and editors write them.
inline QByteArray wav(const Sound& sound, WavSamples format)
{
    const int bytes = format == WavSamples::pcm8    ? 1
                      : format == WavSamples::pcm16 ? 2
                      : format == WavSamples::pcm24 ? 3
                                                    : 4;
    const auto dataBytes = quint32(sound.samples.size()) * quint32(bytes);
    QByteArray out;
    const auto put = [&out](quint32 v, int count) {
        for (int i = 0; i < count; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    out.append("RIFF");
    put(36 + dataBytes, 4);
    out.append("WAVEfmt ");
    put(16, 4);
    put(format == WavSamples::float32 ? 3 : 1, 2);
    put(quint32(sound.channels), 2);
    put(quint32(sound.sampleRate), 4);
    put(quint32(sound.sampleRate * sound.channels * bytes), 4);
    put(quint32(sound.channels * bytes), 2);
    put(quint32(bytes * 8), 2);
    out.append("data");
    put(dataBytes, 4);
    for (const float v : sound.samples) {
        const double clamped = std::clamp(double(v), -1.0, 1.0);
        switch (format) {
        case WavSamples::pcm8:
            put(quint32(std::lround(128 + 127 * clamped)), 1);
            break;
        case WavSamples::pcm16:
            put(quint32(qint32(std::lround(32767 * clamped))), 2);
            break;
        case WavSamples::pcm24:
            put(quint32(qint32(std::lround(8388607 * clamped))), 3);
            break;
        case WavSamples::float32: {
            const float f = float(clamped);
            quint32 raw;
            std::memcpy(&raw, &f, 4);
            put(raw, 4);
            break;
        }
        }
    }
    return out;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace SoundFixtures
