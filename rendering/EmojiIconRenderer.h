#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

#include "rendering/AttributedTextLayout.h"

// Emoji as images: drawn large with the colour emoji font, trimmed to the pixels the glyph
// really covers, then fitted into the requested size with a small margin. Nothing is cached
// here.
namespace EmojiIconRenderer {

inline const QString emojiFontFamily = QStringLiteral("Noto Color Emoji");

// The emoji (trimmed) in an image of the size rounded up (at least 1 × 1); nothing for an empty
// text, a glyph that covers no pixel, or a size that cannot be allocated.
std::optional<QImage> renderedImage(QStringView symbolName, QSizeF size);

// The emoji laid out on one line at `size` points as text draws emoji: each sequence the
// colour-emoji font covers is shaped by that font alone, whole, and anything else falls back
// from it to the other fonts. Left-aligned, for drawing at centredTopLeft.
AttributedTextLayout emojiLayout(const QString& emoji, double size);
// Where the layout's top-left goes for its text to be centred in rect.
QPointF centredTopLeft(const AttributedTextLayout& layout, QRectF rect);

// Twice the larger pixel side, kept within 128...2048.
int scratchSide(int pixelWidth, int pixelHeight);

// The emoji drawn centred at 0.82 × side points into a transparent side × side image.
std::optional<QImage> renderedScratchImage(const QString& emoji, int side);

// The pixel rectangle (top-left origin) of the pixels whose alpha is 9 or more.
std::optional<QRect> alphaBounds(const QImage& image);

// The visible part scaled, up or down, into the largest centred rectangle that keeps a margin
// of max(6 % of the shorter side, 1) pixels.
std::optional<QImage> fittedImage(const QImage& source, QRect visibleBounds, int pixelWidth,
                                  int pixelHeight);

} // namespace EmojiIconRenderer
