#include "BrelvoMac/SymbolIcons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

#include "icons/SymbolIconMapping.h"

namespace {

// Draws the symbol when it is painted, in the colours of the palette in force then, so icons
// made before a change of appearance follow it, and at the exact size and pixel ratio asked.
class SymbolIconEngine final : public QIconEngine
{
public:
    explicit SymbolIconEngine(QString name)
        : m_name(std::move(name))
    {}

    QIconEngine* clone() const override { return new SymbolIconEngine(m_name); }
    QString key() const override { return QStringLiteral("BrelvoSymbol"); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        return symbolPixmap(m_name, colourFor(mode), side, scale > 0 ? scale : 1.0);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = scaledPixmap(rect.size(), mode, state, ratio);
        if (drawn.isNull())
            return;
        const QSizeF logical = drawn.deviceIndependentSize();
        QRectF target(QPointF(0, 0), logical);
        target.moveCenter(QRectF(rect).center());
        painter->drawPixmap(target, drawn, QRectF(drawn.rect()));
    }

private:
    static QColor colourFor(QIcon::Mode mode)
    {
        const QPalette palette = QApplication::palette();
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::ButtonText);
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
        case QIcon::Active:
            break;
        }
        return palette.color(QPalette::Active, QPalette::ButtonText);
    }

    QString m_name;
};

} // namespace

QIcon symbolIcon(const QString& symbolName)
{
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(symbolName); found != cache.constEnd())
        return *found;
    const QIcon icon(new SymbolIconEngine(symbolName));
    cache.insert(symbolName, icon);
    return icon;
}

QPixmap symbolPixmap(const QString& symbolName, const QColor& color, double side,
                     double devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = symbolName + QLatin1Char('|') + color.name(QColor::HexArgb) +
                        QLatin1Char('|') + QString::number(side) + QLatin1Char('|') +
                        QString::number(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    QPixmap pixmap;
    if (const auto image = SymbolIconMapping::renderedImage(
            symbolName, color, QSizeF(side, side) * devicePixelRatio)) {
        pixmap = QPixmap::fromImage(*image);
        pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    cache.insert(key, pixmap);
    return pixmap;
}
