#include "BrelvoMac/SymbolIcons.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QPixmap>

#include "icons/SymbolIconMapping.h"

QIcon symbolIcon(const QString& symbolName)
{
    static QHash<QString, QIcon> cache;
    const QColor color = QApplication::palette().color(QPalette::ButtonText);
    const QString key = symbolName + QLatin1Char('|') + color.name(QColor::HexArgb);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        if (const auto image =
                SymbolIconMapping::renderedImage(symbolName, color, QSizeF(size, size)))
            icon.addPixmap(QPixmap::fromImage(*image));
    }
    cache.insert(key, icon);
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
