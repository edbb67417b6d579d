#pragma once

#include <QByteArray>

#include <array>
#include <optional>

// A PNG without an ICC profile can still say what its pixels mean: a gAMA chunk gives the power
// its samples were encoded with, a cHRM chunk the white point and primaries. Both come as
// integers of 1/100000, as stored. This builds the ICC profile they describe.
namespace PngChunkColorProfile {

struct Chromaticities
{
    // White x, y, then red, green and blue x, y.
    std::array<quint32, 8> values{};
    bool operator==(const Chromaticities&) const = default;
};

// Empty when neither is given or the values describe no picture (a zero gamma, primaries
// on a line). Without cHRM the primaries and white are sRGB's; without gAMA the tone is sRGB's.
// A grey picture's profile is a grey one, its tone from gAMA alone (without gAMA it is empty).
QByteArray built(std::optional<quint32> gamma, std::optional<Chromaticities> chromaticities,
                 bool grey = false);

} // namespace PngChunkColorProfile
