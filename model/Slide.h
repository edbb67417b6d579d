#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/CollageCell.h"
#include "model/CropSettings.h"
#include "model/IconOverlay.h"
#include "model/ImageLook.h"
#include "model/JsonCoding.h"
#include "model/MediaOverlay.h"
#include "model/ProjectGuides.h"
#include "model/RichTextBlock.h"
#include "model/ShapeOverlay.h"
#include "model/SlideBackground.h"
#include "model/SlideRole.h"
#include "model/SlideTiming.h"
#include "model/TextBlock.h"

// A slide's drawing order split at its first visible, non-empty text object.
struct CanvasObjectOrderSegments
{
    QList<CanvasObjectReference> beforeFirstVisibleText;
    QList<CanvasObjectReference> fromFirstVisibleText;

    bool operator==(const CanvasObjectOrderSegments&) const = default;
};

// One page of a carousel. The objects live in five lists, one per kind, and separately in one
// back-to-front order; since the fields can be assigned independently, that stored order may be
// stale, and every reader of the drawing order goes through `sanitizedCanvasObjectOrder()`.
struct Slide
{
    QString id;
    QString title;
    std::optional<SlideRole> role;
    std::optional<QString> caption;
    double titleSize = 100;
    double captionSize = 100;
    QString titleColor; // empty when not set
    QString captionColor;
    std::optional<QString> titleFontName;
    std::optional<QString> captionFontName;
    SlideLayout layout = SlideLayout::cover;
    qint64 span = 1;
    std::optional<QString> assetId;
    SlideSourceType sourceType = SlideSourceType::local;
    SlideBackground background;
    QList<CollageCell> cells;
    std::optional<QString> collagePreset;
    QList<TextBlock> textBlocks;
    QList<RichTextBlock> richTextBlocks;
    QList<ShapeOverlay> shapeOverlays;
    QList<IconOverlay> iconOverlays;
    QList<MediaOverlay> mediaOverlays;
    QList<CanvasObjectGroup> objectGroups;
    QList<CanvasObjectReference> canvasObjectOrder; // first is backmost
    CropSettings crop;
    double overlay = 0;
    WatermarkMode watermarkMode = WatermarkMode::inheritProject;
    std::optional<WatermarkSettings> localWatermark;
    ImageLook imageLook;
    SlideTiming timing;
    std::optional<BorderSettings> border;

    // Every field in declaration order; the stored order is the sanitized form of the given one
    // against the given lists, so an absent order yields the legacy order.
    static Slide make(QString id, QString title, std::optional<SlideRole> role,
                      std::optional<QString> caption, double titleSize, double captionSize,
                      QString titleColor, QString captionColor,
                      std::optional<QString> titleFontName, std::optional<QString> captionFontName,
                      SlideLayout layout, qint64 span, std::optional<QString> assetId,
                      SlideSourceType sourceType, SlideBackground background,
                      QList<CollageCell> cells, std::optional<QString> collagePreset,
                      QList<TextBlock> textBlocks, QList<RichTextBlock> richTextBlocks,
                      QList<ShapeOverlay> shapeOverlays, QList<IconOverlay> iconOverlays,
                      QList<MediaOverlay> mediaOverlays, QList<CanvasObjectGroup> objectGroups,
                      const std::optional<QList<CanvasObjectReference>>& canvasObjectOrder,
                      CropSettings crop, double overlay, WatermarkMode watermarkMode,
                      std::optional<WatermarkSettings> localWatermark, ImageLook imageLook,
                      SlideTiming timing, std::optional<BorderSettings> border);

    // The stored order without unknown and repeated references, every missing object appended.
    QList<CanvasObjectReference> sanitizedCanvasObjectOrder() const;
    void normalizeCanvasObjectOrder();
    CanvasObjectOrderSegments canvasObjectOrderSegmentsAtFirstVisibleText() const;

    // Note the argument order (text, rich text, shapes, media, icons) differs from the order in
    // which the legacy order stacks the kinds (shapes, icons, media, text, rich text).
    static QList<CanvasObjectReference> sanitizedCanvasObjectOrder(
        const std::optional<QList<CanvasObjectReference>>& order,
        const QList<TextBlock>& textBlocks, const QList<RichTextBlock>& richTextBlocks,
        const QList<ShapeOverlay>& shapeOverlays, const QList<MediaOverlay>& mediaOverlays,
        const QList<IconOverlay>& iconOverlays);
    static QList<CanvasObjectReference> legacyCanvasObjectOrder(
        const QList<TextBlock>& textBlocks, const QList<RichTextBlock>& richTextBlocks,
        const QList<ShapeOverlay>& shapeOverlays, const QList<MediaOverlay>& mediaOverlays,
        const QList<IconOverlay>& iconOverlays);

    // Compares the stored order as stored, not sanitized.
    bool operator==(const Slide&) const = default;
};

SlideLayoutPreset slideLayoutPresetFor(const Slide& slide);

template <> struct JsonCodec<Slide>
{
    static Slide decode(const JsonNode& node);
    static QJsonValue encode(const Slide& slide); // writes the sanitized order
};
