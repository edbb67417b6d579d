#include "BrelvoMac/StartAssistant/StartAssistantGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "BrelvoMac/AppIcon.h"
#include "BrelvoMac/Help/InterfaceTextStyles.h"
#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"
#include "BrelvoMac/SymbolIcons.h"
#include "rendering/SystemColors.h"

namespace {

using InterfaceTextStyles::withOpacity;

// A rectangle of the size centred on the point, moved by the offset (y downwards).
QRectF centred(QPointF centre, QSizeF size, QPointF offset = {})
{
    return QRectF(centre.x() - size.width() / 2 + offset.x(),
                  centre.y() - size.height() / 2 + offset.y(), size.width(), size.height());
}

void strokeRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                   double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

void drawSymbol(QPainter& painter, const char* symbol, double side, QPointF centre, QPointF offset,
                const QColor& color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(centred(centre, QSizeF(side, side), offset).topLeft(),
                       symbolPixmap(QString::fromLatin1(symbol), color, side, ratio));
}

} // namespace

// The mark

StartAssistantAppMark::StartAssistantAppMark(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kSide, kSide);
}

std::optional<QImage> StartAssistantAppMark::appIcon(int side)
{
    // The icon is drawn from code that cannot change while the application runs, so one
    // drawing per size stands for every lookup.
    static QHash<int, QImage> drawn;
    auto found = drawn.constFind(side);
    if (found == drawn.constEnd())
        found = drawn.insert(side, AppIcon::image(side));
    const QImage image = *found;
    if (image.isNull())
        return std::nullopt;
    return image;
}

void StartAssistantAppMark::paintFallbackMark(QPainter& painter)
{
    const QPointF c(kSide / 2.0, kSide / 2.0);
    const QColor blue = SystemColors::systemBlue();
    fillRounded(painter, centred(c, {108, 108}), 22, withOpacity(blue, 0.12));
    strokeRounded(painter, centred(c, {58, 76}), 17, withOpacity(blue, 0.82), 2.2);
    fillRounded(painter, centred(c, {84, 1}), 0, withOpacity(blue, 0.18));
    fillRounded(painter, centred(c, {1, 86}), 0, withOpacity(blue, 0.18));
    drawSymbol(painter, "sparkles", 25, c, {39, -38},
               withOpacity(SystemColors::systemIndigo(), 0.78));
}

void StartAssistantAppMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int pixels = qRound(kSide * devicePixelRatioF());
    if (std::optional<QImage> icon = appIcon(pixels)) {
        // Fitted into the square, undistorted.
        const QSizeF fitted =
            QSizeF(icon->size()).scaled(QSizeF(kSide, kSide), Qt::KeepAspectRatio);
        painter.drawImage(centred(QPointF(kSide / 2.0, kSide / 2.0), fitted), *icon);
        return;
    }
    paintFallbackMark(painter);
}

// Action glyphs

StartAssistantActionGlyph::StartAssistantActionGlyph(StartAssistantVisualKind kind, QColor accent,
                                                     bool isMuted, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_accent(accent)
    , m_isMuted(isMuted)
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StartAssistantActionGlyph::paint(QPainter& painter, StartAssistantVisualKind kind,
                                      const QColor& accent, bool isMuted,
                                      const QColor& controlBackground)
{
    const QPointF c(kSide / 2.0, kSide / 2.0);
    fillRounded(painter, centred(c, {54, 54}), 12,
                withOpacity(accent, StartAssistantDecisions::glyphPlateOpacity(isMuted)));
    switch (kind) {
    case StartAssistantVisualKind::blank: {
        strokeRounded(painter, centred(c, {28, 38}), 7, withOpacity(accent, 0.86), 1.7);
        fillRounded(painter, centred(c, {42, 1}), 0, withOpacity(accent, 0.18));
        fillRounded(painter, centred(c, {1, 42}), 0, withOpacity(accent, 0.18));
        // The badge: a plus of the control background on a disc of the accent.
        const QRectF badge = centred(c, {16, 16}, {18, -20});
        painter.setPen(Qt::NoPen);
        painter.setBrush(controlBackground);
        painter.drawEllipse(badge.adjusted(2, 2, -2, -2));
        drawSymbol(painter, "plus.circle.fill", 16, c, {18, -20}, accent);
        break;
    }
    case StartAssistantVisualKind::framework: {
        // Three overlapping cards, 43 wide in all, the side ones 4 lower; left to right, so
        // each is drawn over the one before.
        const struct
        {
            QSizeF size;
            double x;
            double dy;
            double stroke;
        } cards[] = {{{19, 31}, -12, 4, 0.34}, {{23, 39}, 0, 0, 0.78}, {{19, 31}, 12, 4, 0.46}};
        for (const auto& card : cards) {
            const QRectF rect = centred(c, card.size, {card.x, card.dy});
            fillRounded(painter, rect, 5, withOpacity(accent, 0.14 * card.stroke));
            strokeRounded(painter, rect, 5, withOpacity(accent, card.stroke), 1.3);
        }
        drawSymbol(painter, "rectangle.stack", 20, c, {0, 0}, withOpacity(accent, 0.52));
        break;
    }
    case StartAssistantVisualKind::ovanti:
        strokeRounded(painter, centred(c, {27, 22}, {-8, 0}), 7, withOpacity(accent, 0.48), 1.4);
        drawSymbol(painter, "sparkles", 18, c, {13, -4}, withOpacity(accent, 0.78));
        strokeRounded(painter, centred(c, {21, 30}, {12, 9}), 5, withOpacity(accent, 0.3), 1.2);
        break;
    }
}

void StartAssistantActionGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, m_kind, m_accent, m_isMuted, palette().color(QPalette::Button));
}

// Ratio glyph

StartAssistantPresetRatioGlyph::StartAssistantPresetRatioGlyph(ProjectPreset preset, QColor accent,
                                                               double strokeWidth, QSize size,
                                                               QWidget* parent)
    : QWidget(parent)
    , m_preset(preset)
    , m_accent(accent)
    , m_strokeWidth(strokeWidth)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StartAssistantPresetRatioGlyph::setPreset(ProjectPreset preset)
{
    m_preset = preset;
    update();
}

void StartAssistantPresetRatioGlyph::setAccent(QColor accent, double strokeWidth)
{
    m_accent = accent;
    m_strokeWidth = strokeWidth;
    update();
}

void StartAssistantPresetRatioGlyph::paint(QPainter& painter, QSizeF size, ProjectPreset preset,
                                           const QColor& accent, double strokeWidth)
{
    const QPointF c(size.width() / 2, size.height() / 2);
    fillRounded(painter, QRectF(QPointF(0, 0), size), 9, withOpacity(accent, 0.11));
    const QSizeF frame =
        StartAssistantDecisions::fittedSize(size, StartAssistantDecisions::glyphAspect(preset));
    fillRounded(painter, centred(c, frame), 5, withOpacity(accent, 0.08));
    strokeRounded(painter, centred(c, frame), 5, withOpacity(accent, 0.86), strokeWidth);
    fillRounded(painter,
                centred(c, {StartAssistantDecisions::horizontalGuideLength(size, frame), 1}), 0,
                withOpacity(accent, 0.18));
    fillRounded(painter, centred(c, {1, StartAssistantDecisions::verticalGuideLength(size, frame)}),
                0, withOpacity(accent, 0.18));
}

void StartAssistantPresetRatioGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QSizeF(size()), m_preset, m_accent, m_strokeWidth);
}
