#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

#include "model/Asset.h"
#include "model/Project.h"

// What a library page lists, counts and filters, and what it says while it shows nothing; the
// Assets library and the GIPHY library each give one, free of widgets.
struct AssetLibraryProvider
{
    struct Texts
    {
        QString title;
        QString searchPlaceholder;
        QStringList metricTitles;
        QString emptyTitle, emptyMessage;     // the library has nothing
        QString noMatchTitle, noMatchMessage; // the search or filter leaves nothing
    };
    using Filters = QList<std::pair<QString, QString>>; // title, raw value
    using Usage = QHash<QString, qint64>;

    Texts texts;
    // The filter menu, "All" first: a raw value that names no filter reads as it.
    Filters filters;
    QString (*subtitle)(qsizetype count);
    // The project's assets this library shows, in order.
    QList<Asset> (*items)(const Project& project);
    QList<Asset> (*filtered)(const QList<Asset>& items, const Usage& usage, QStringView filterRaw,
                             QStringView search);
    // One value for each of the metric titles.
    QList<qsizetype> (*metricValues)(const QList<Asset>& items, const Usage& usage);
};
