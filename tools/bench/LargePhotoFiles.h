#pragma once

// Large photos as cameras, scanners and print editors write them, made row by row straight into
// their files so that making them never holds a whole picture: JPEG (RGB, or Adobe CMYK) and
// CMYK, RGB and grey TIFF (LZW in strips), each with a CMYK printer profile when asked.

#include <QByteArray>
#include <QSize>
#include <QString>

namespace LargePhotoFiles {

// A CMYK output profile with Lab connection and 17-point tables in both directions, as printer
// profiles are built.
QByteArray printerProfile();

// Smooth light with fine grain, so a JPEG costs what a photo costs to decode. False when the
// file cannot be written.
bool writeRgbJpeg(const QString& path, QSize size);
// A photo as a phone camera writes it, in memory: the same light with the grain of `scene`, and
// an Exif block where libjpeg puts its JFIF header.
QByteArray cameraJpeg(QSize size, int scene);
// The camera's Exif block of shot number `shot` in place of the photo's first application
// segment: make and model, the time of the shot, its number as the unique image id, and
// `orientation` (6: the phone was held upright). Shots differ in their Exif alone, so a series
// of them costs one encode.
QByteArray withCameraExif(const QByteArray& jpeg, int shot, quint16 orientation = 6);
// The same light as Adobe writes CMYK JPEG (inverted inks, an APP14 marker), with `icc` in its
// APP2 segments when it is not empty.
bool writeCmykJpeg(const QString& path, QSize size, const QByteArray& icc);
// The same light as 8-bit CMYK (0 is no ink) without grain, in LZW strips of 8 rows with the
// horizontal predictor, with `icc` in its ICC tag when it is not empty.
bool writeCmykTiff(const QString& path, QSize size, const QByteArray& icc);
// The same light as 8-bit RGB, or grey, in the same strips, untagged.
bool writeRgbTiff(const QString& path, QSize size, bool grey);

} // namespace LargePhotoFiles
