#pragma once

#include <QImage>
#include <QList>
#include <QString>

// What a test reads back from a written MP4 through FFmpeg's demuxer and decoder.
struct Mp4Probe
{
    bool opened = false;
    QString codecName;
    int profile = -1;
    int pixelFormat = -1;
    int width = 0, height = 0;
    int streamPrimaries = 0, streamTransfer = 0, streamMatrix = 0, streamRange = 0;
    int decodedPrimaries = 0, decodedTransfer = 0, decodedMatrix = 0, decodedRange = 0;
    qint64 bitRate = 0;
    QList<qint64> presentationTimes; // in frames, in decode order of the packets' pts sorted
    QList<bool> keyFrames;           // by presentation order
    QList<QImage> frames;            // decoded, converted back to RGB (only when asked)
    bool moovBeforeMdat = false;
    bool hasAudio = false;
    double audioDuration = 0;

    static Mp4Probe read(const QString& path, bool decodeFrames);
};
