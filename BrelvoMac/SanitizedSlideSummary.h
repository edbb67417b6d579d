/*
 * Declares the value types that describe one slide in the support snapshot, from a shared
 * placement record up to the whole slide. The overlay and text types embed that placement as their
 * object member, while collage cells use it on its own. SanitizedSlideSummary gathers them in
 * lists next to the timing overrides; it is created by make from a model slide or by fromJson from
 * stored data, and both routes give plain values that can be compared with ==.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "model/UnitRect.h"

class JsonObjectReader;

// Forward declarations suffice because the model types appear only as const references, which
// keeps the slide model out of every includer.
struct Slide;
struct SlideTiming;

// The slide level of the support snapshot: structure, counts and raw values of enumerations,
// never the texts, names, identifiers, colours or fonts of the slide and its objects.

struct SanitizedFrameObjectSummary
{
    qint64 index = 0; // position in the object's own list
    UnitRect frame;
    double rotationDegrees = 0;
    double opacity = 1;
    std::optional<qint64> zIndex; // absent for collage cells
    bool isVisible = true;
    bool isLocked = false;

    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    // Every required key must be present; throws JsonDecodingError inside the decoder.
    static SanitizedFrameObjectSummary fromJson(const JsonObjectReader& json);
    // Compares member by member, so a summary holding a NaN, for example as rotation, is not even
    // equal to itself.
    bool operator==(const SanitizedFrameObjectSummary&) const = default;
};

struct SanitizedTextBlockSummary
{
    SanitizedFrameObjectSummary object;
    // Counted with SanitizedText::characterCount, in graphemes rather than UTF-16 units.
    qint64 textLength = 0;
    QString widthMode;
    QString effect;
    double fontSize = 0;
    double fontWeight = 0;
    double lineHeight = 0;
    double letterSpacing = 0;
    QString alignment;
    // True when the block stores a non-empty font name; the name itself is left out.
    bool hasCustomFont = false;

    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedTextBlockSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedTextBlockSummary&) const = default;
};

struct SanitizedShapeOverlaySummary
{
    SanitizedFrameObjectSummary object;
    QString kind;
    QString fillMode;
    bool hasImageFill = false;
    // Needs both a non-empty stroke colour and a width above 0; strokeWidth alone does not tell.
    bool hasStroke = false;
    double strokeWidth = 0;
    double cornerRadius = 0;
    double blurRadius = 0;
    double shadowOpacity = 0;
    double shadowBlur = 0;

    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedShapeOverlaySummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedShapeOverlaySummary&) const = default;
};

struct SanitizedIconOverlaySummary
{
    SanitizedFrameObjectSummary object;
    QString provider;
    // Length of the symbol's name in graphemes, since the name itself is not reported.
    qint64 symbolNameLength = 0;
    double shadowOpacity = 0;
    double shadowBlur = 0;

    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedIconOverlaySummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedIconOverlaySummary&) const = default;
};

struct SanitizedMediaOverlaySummary
{
    SanitizedFrameObjectSummary object;
    QString kind;
    // False when the stored asset id is empty.
    bool hasAssetReference = false;

    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedMediaOverlaySummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedMediaOverlaySummary&) const = default;
};

// Every field is absent exactly when the slide does not override it.
struct SanitizedSlideTimingSummary
{
    std::optional<double> duration;
    std::optional<QString> transition;
    std::optional<double> transitionDuration;
    std::optional<QString> entryTransition;
    std::optional<double> entryTransitionDuration;
    std::optional<QString> exitTransition;
    std::optional<double> exitTransitionDuration;
    std::optional<QString> panDirection;
    std::optional<double> panDuration;
    // Three states: absent without a Ken Burns override, false when one is stored but switched
    // off, true when it is on.
    std::optional<bool> kenBurnsEnabled;
    std::optional<QString> kenBurnsMotion;
    std::optional<double> kenBurnsScale;

    static SanitizedSlideTimingSummary make(const SlideTiming& timing);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedSlideTimingSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedSlideTimingSummary&) const = default;
};

struct SanitizedSlideSummary
{
    // Position handed to make by the caller, counted separately from the indexes of the objects
    // inside the slide.
    qint64 index = 0;
    qint64 titleLength = 0;
    std::optional<QString> role;
    // 0 for a missing caption as well as for an empty one.
    qint64 captionLength = 0;
    QString layout;
    qint64 span = 1;
    bool hasAssetReference = false;
    QString sourceType;
    QString backgroundKind;
    // A registry preset's id, "other" for any other stored text, absent when none is stored.
    std::optional<QString> collagePreset;
    // The counts repeat the lengths of the lists below as separate values; make keeps them in
    // step, and code that fills a summary by hand must do the same.
    qint64 cellCount = 0;
    qint64 textBlockCount = 0;
    qint64 shapeOverlayCount = 0;
    qint64 iconOverlayCount = 0;
    qint64 mediaOverlayCount = 0;
    // The lists keep the order of the slide's own lists, and make leaves no entry out: hidden or
    // locked objects are included with their flags.
    QList<SanitizedFrameObjectSummary> cells;
    QList<SanitizedTextBlockSummary> textBlocks;
    QList<SanitizedShapeOverlaySummary> shapeOverlays;
    QList<SanitizedIconOverlaySummary> iconOverlays;
    QList<SanitizedMediaOverlaySummary> mediaOverlays;
    SanitizedSlideTimingSummary timing;

    static SanitizedSlideSummary make(qint64 index, const Slide& slide);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedSlideSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedSlideSummary&) const = default;
};

namespace SanitizedText {

// User-perceived characters (extended grapheme clusters).
qint64 characterCount(const QString& text);

} // namespace SanitizedText
