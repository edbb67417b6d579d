#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/JsonCoding.h"

// What a slide does in the story.
enum class SlideRole {
    hook,
    value,
    example,
    diagram,
    practicalInfo,
    proof,
    cta,
    transition,
    closing
};

QString rawValue(SlideRole role);
std::optional<SlideRole> slideRoleFromRawValue(QStringView raw);
QList<SlideRole> allSlideRoles();
QString displayName(SlideRole role);

// How a slide's base image and its own title and caption (the slide copy) are laid out.
enum class SlideLayout { cover, singleImage, title, splitFocus, collage, credits };

QString rawValue(SlideLayout layout);
std::optional<SlideLayout> slideLayoutFromRawValue(QStringView raw);
QList<SlideLayout> allSlideLayouts();
bool usesSlideCopy(SlideLayout layout);
bool supportsMultiPanel(SlideLayout layout);

// Where a slide's main image came from; `generated` slides have no picture of their own.
enum class SlideSourceType { local, stock, generated };

QString rawValue(SlideSourceType sourceType);
std::optional<SlideSourceType> slideSourceTypeFromRawValue(QStringView raw);
QList<SlideSourceType> allSlideSourceTypes();

// The layout choice the editor offers. Never stored: derived from a slide, and turned back into
// layout, span and collage values when picked.
enum class SlideLayoutPreset {
    cover,
    noCaption,
    background,
    collage2x2,
    editorialRibbon,
    editorial,
    splitFocus,
    caption
};

QString rawValue(SlideLayoutPreset preset);
// The name the layout cards and the slide list show: "Cover", "2x2 Collage", …
QString displayName(SlideLayoutPreset preset);
std::optional<SlideLayoutPreset> slideLayoutPresetFromRawValue(QStringView raw);
QList<SlideLayoutPreset> allSlideLayoutPresets();
SlideLayout layout(SlideLayoutPreset preset);
qint64 defaultSpan(SlideLayoutPreset preset);
std::optional<QString> defaultCollagePreset(SlideLayoutPreset preset);
qint64 defaultCellCount(SlideLayoutPreset preset);

// The preset describing a slide with these values; total. `slideLayoutPresetFor(const Slide&)`
// in Slide.h reads them from a slide.
SlideLayoutPreset slideLayoutPresetFor(SlideLayout layout, SlideSourceType sourceType,
                                       const std::optional<QString>& collagePreset);

inline size_t qHash(SlideRole value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(SlideLayout value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(SlideSourceType value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}
inline size_t qHash(SlideLayoutPreset value, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(value), seed);
}

template <> struct JsonCodec<SlideRole> : EnumJsonCodec<SlideRole, slideRoleFromRawValue>
{
};

template <> struct JsonCodec<SlideLayout> : EnumJsonCodec<SlideLayout, slideLayoutFromRawValue>
{
};

template <>
struct JsonCodec<SlideSourceType> : EnumJsonCodec<SlideSourceType, slideSourceTypeFromRawValue>
{
};
