#include "rendering/PngChunkColorProfile.h"

#include <algorithm>
#include <lcms2.h>

namespace {

constexpr double kUnit = 100000.0;
constexpr cmsCIExyY kSRGBWhite{0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kSRGBPrimaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};

// The range libpng accepts for gAMA: outside it the value is damage, not a picture's tone.
constexpr quint32 kMinimumGamma = 16;
constexpr quint32 kMaximumGamma = 625000000;

cmsToneCurve* toneCurve(std::optional<quint32> gamma)
{
    if (gamma)
        return cmsBuildGamma(nullptr, kUnit / double(*gamma));
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return cmsBuildParametricToneCurve(nullptr, 4, srgb);
}

// The profile's bytes with its creation time cleared, so the same chunks always give the same
// profile (and find the converter's transform already built). Closes the profile; none gives
// none.
QByteArray saved(cmsHPROFILE profile)
{
    if (!profile)
        return {};
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size >= 128) {
        bytes = QByteArray(qsizetype(size), '\0');
        if (cmsSaveProfileToMem(profile, bytes.data(), &size)) {
            constexpr qsizetype kCreationTime = 24, kCreationTimeBytes = 12;
            std::fill_n(bytes.data() + kCreationTime, kCreationTimeBytes, '\0');
        } else {
            bytes.clear();
        }
    }
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace

namespace PngChunkColorProfile {

QByteArray built(std::optional<quint32> gamma, std::optional<Chromaticities> chromaticities,
                 bool grey)
{
    if (gamma && (*gamma < kMinimumGamma || *gamma > kMaximumGamma))
        gamma.reset();
    if (grey) {
        // Grey levels stay neutral whatever the white point, so only the tone counts.
        if (!gamma)
            return {};
        cmsToneCurve* curve = toneCurve(gamma);
        if (!curve)
            return {};
        cmsHPROFILE profile = cmsCreateGrayProfile(&kSRGBWhite, curve);
        cmsFreeToneCurve(curve);
        return saved(profile);
    }
    cmsCIExyY white = kSRGBWhite;
    cmsCIExyYTRIPLE primaries = kSRGBPrimaries;
    if (chromaticities) {
        const auto& v = chromaticities->values;
        // Every point inside the unit square and above the x axis (a y of 0 has no colour).
        const bool valid = std::all_of(v.begin(), v.end(), [](quint32 c) { return c <= kUnit; }) &&
                           v[1] > 0 && v[3] > 0 && v[5] > 0 && v[7] > 0;
        if (valid) {
            white = {v[0] / kUnit, v[1] / kUnit, 1.0};
            primaries = {{v[2] / kUnit, v[3] / kUnit, 1.0},
                         {v[4] / kUnit, v[5] / kUnit, 1.0},
                         {v[6] / kUnit, v[7] / kUnit, 1.0}};
        } else {
            chromaticities.reset();
        }
    }
    if (!gamma && !chromaticities)
        return {};

    cmsToneCurve* curve = toneCurve(gamma);
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    if (!profile && chromaticities && gamma) {
        // Primaries on one line describe no colours; the gamma still holds.
        white = kSRGBWhite;
        primaries = kSRGBPrimaries;
        profile = cmsCreateRGBProfile(&white, &primaries, curves);
    }
    cmsFreeToneCurve(curve);
    return saved(profile);
}

} // namespace PngChunkColorProfile
