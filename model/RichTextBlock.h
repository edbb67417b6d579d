#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTypeInfo>

#include <optional>

#include "model/JsonCoding.h"
#include "model/TextBlock.h"
#include "model/UnitRect.h"

// A span of a rich-text block's text in UTF-16 code units (QString indexes). Stored as given:
// neither validated nor snapped to character boundaries.
struct RichTextRange
{
    qint64 location = 0;
    qint64 length = 0;

    // location + length, saturated at the 64-bit limits.
    qint64 upperBound() const;

    bool operator==(const RichTextRange&) const = default;
};

// Overrides of the block's base style within a run; an absent field inherits (italic and
// underline, which TextStyle lacks, are off when absent).
struct RichTextRunStyle
{
    std::optional<QString> fontName{};
    std::optional<double> fontSize{};
    std::optional<double> fontWeight{};
    std::optional<bool> isItalic{};
    std::optional<bool> isUnderlined{};
    std::optional<QString> colorHex{};
    std::optional<double> letterSpacing{};

    bool isEmpty() const;
    // Every field present in `other` replaces this style's.
    void merge(const RichTextRunStyle& other);

    bool operator==(const RichTextRunStyle&) const = default;
};

struct RichTextRun
{
    RichTextRange range{};
    RichTextRunStyle style{};

    bool operator==(const RichTextRun&) const = default;
};

// Blocks may hold very many runs; QString and std::optional hold no pointers into themselves, so
// QList may move runs with memmove and grow them in place.
Q_DECLARE_TYPEINFO(RichTextRunStyle, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(RichTextRun, Q_RELOCATABLE_TYPE);

// A text object whose text carries styled runs over a base style.
//
// Canonical runs: each at least one unit long, inside the text, with a non-empty style, sorted,
// not overlapping, and two runs that touch never have equal styles. Every writer restores that
// form through normalizedRuns(); build a block with designated initialisers and call
// normalized() (the decoder and the operations below already do).
struct RichTextBlock
{
    QString id{};
    std::optional<QString> objectName{};
    QString text{};
    QList<RichTextRun> runs{};
    TextStyle baseStyle = defaultBaseStyle();
    UnitRect frame = defaultFrame();
    TextWidthMode widthMode = TextWidthMode::manual;
    double rotationDegrees = 0;
    double opacity = 1;
    TextEffect effect = TextEffect::none;
    qint64 zIndex = 0;
    bool isVisible = true;
    bool isLocked = false;
    std::optional<QString> groupId{};

    static const TextStyle& defaultBaseStyle() { return TextBlock::defaultStyle(); }
    static UnitRect defaultFrame() { return UnitRect{0.18, 0.14, 0.64, 0.16}; }

    // The canonical form of `runs` for `text`: later runs win attribute by attribute where runs
    // overlap. Runs out of the text are clamped or dropped. O(k log k) for k runs.
    static QList<RichTextRun> normalizedRuns(QStringView text, const QList<RichTextRun>& runs);

    // Appends a run with `style` over `range` and normalises; a negative location, an empty
    // range or an empty style only normalises.
    static QList<RichTextRun> runsByApplying(const RichTextRunStyle& style,
                                             const RichTextRange& range, QStringView text,
                                             const QList<RichTextRun>& runs);

    void normalizeRuns();
    RichTextBlock normalized() const;
    void applyRunStyle(const RichTextRunStyle& style, const RichTextRange& range);

    bool operator==(const RichTextBlock&) const = default;
};

template <> struct JsonCodec<RichTextRange>
{
    static RichTextRange decode(const JsonNode& node);
    static QJsonValue encode(const RichTextRange& range);
};

template <> struct JsonCodec<RichTextRunStyle>
{
    static RichTextRunStyle decode(const JsonNode& node);
    static QJsonValue encode(const RichTextRunStyle& style);
};

template <> struct JsonCodec<RichTextRun>
{
    static RichTextRun decode(const JsonNode& node);
    static QJsonValue encode(const RichTextRun& run);
};

// Decoding normalises the runs; encoding writes them as stored.
template <> struct JsonCodec<RichTextBlock>
{
    static RichTextBlock decode(const JsonNode& node);
    static QJsonValue encode(const RichTextBlock& block);
};
