#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

#include "canvas/CanvasHitTarget.h"
#include "model/RichTextBlock.h"
#include "model/TextBlock.h"

// A text block's two hit rectangles in canvas points, both unrotated: the selection box (frame
// width by the text's visual height) and the tighter box around the measured text, grown by a
// margin so that short lines stay easy to grab.
struct CanvasTextHitGeometry
{
    QRectF selectionRect;
    QRectF hitRect;

    bool operator==(const CanvasTextHitGeometry&) const = default;
};

// Text geometry by everything that can change it; the canvas owns one for its whole life and
// hands it to every resolver it builds. No lock: main thread only. When full, the next miss
// empties it and starts again.
class CanvasTextHitGeometryCache
{
public:
    struct TextStyleSignature
    {
        std::optional<QString> fontName;
        double fontSize = 0;
        double fontWeight = 0;
        double lineHeight = 0;
        double letterSpacing = 0;
        TextAlignment alignment = TextAlignment::leading;

        explicit TextStyleSignature(const TextStyle& style);
        bool operator==(const TextStyleSignature&) const = default;
    };

    struct RichTextRunSignature
    {
        qint64 location = 0;
        qint64 length = 0;
        std::optional<QString> fontName;
        std::optional<double> fontSize;
        std::optional<double> fontWeight;
        std::optional<bool> isItalic;
        std::optional<bool> isUnderlined;
        std::optional<double> letterSpacing;

        explicit RichTextRunSignature(const RichTextRun& run);
        bool operator==(const RichTextRunSignature&) const = default;
    };

    // Colour, opacity, effect, z-index, visibility, lock and group take no part.
    struct Key
    {
        CanvasHitTargetKind kind = CanvasHitTargetKind::textBlock;
        QString slideId;
        QString objectId;
        double canvasWidth = 0;
        double canvasHeight = 0;
        double fontReferenceWidth = 0;
        QString text;
        UnitRect frame;
        TextWidthMode widthMode = TextWidthMode::manual;
        double rotationDegrees = 0;
        TextStyleSignature style;
        QList<RichTextRunSignature> runs;

        Key(const TextBlock& block, const QString& slideId, QSizeF size, double fontReferenceWidth);
        Key(const RichTextBlock& block, const QString& slideId, QSizeF size,
            double fontReferenceWidth);
        bool operator==(const Key&) const = default;

    private:
        template <class Block>
        Key(CanvasHitTargetKind kind, const Block& block, const TextStyle& style,
            const QString& slideId, QSizeF size, double fontReferenceWidth);
    };

    static constexpr qsizetype kMaximumEntryCount = 512;

    explicit CanvasTextHitGeometryCache(qsizetype maximumEntryCount = kMaximumEntryCount);

    CanvasTextHitGeometry geometry(const Key& key,
                                   const std::function<CanvasTextHitGeometry()>& compute);
    qsizetype count() const { return m_storage.size(); }
    qsizetype maximumEntryCount() const { return m_maximumEntryCount; }

private:
    QHash<Key, CanvasTextHitGeometry> m_storage;
    qsizetype m_maximumEntryCount;
};

size_t qHash(const CanvasTextHitGeometryCache::Key& key, size_t seed = 0) noexcept;
