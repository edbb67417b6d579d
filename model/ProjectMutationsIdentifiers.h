#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// Identifiers minted by the editing operations: a kind prefix and a decimal number, the first
// free one counted from the number of ids already taken plus one ({"slide-2"} gives "slide-3";
// numbers below the count are never reused).
namespace ProjectMutations {

QString nextObjectId(QStringView prefix, const QSet<QString>& existingIds);

QString nextSlideId(const QSet<QString>& existingIds);         // "slide-"
QString nextTextBlockId(const QSet<QString>& existingIds);     // "text-"
QString nextRichTextBlockId(const QSet<QString>& existingIds); // "rich-text-"
QString nextShapeOverlayId(const QSet<QString>& existingIds);  // "shape-"
QString nextIconOverlayId(const QSet<QString>& existingIds);   // "icon-"
QString nextMediaOverlayId(const QSet<QString>& existingIds);  // "media-"
QString nextObjectGroupId(const QSet<QString>& existingIds);   // "group-"
QString nextComponentId(const QSet<QString>& existingIds);     // "component-"
QString nextCollageCellId(const QSet<QString>& existingIds);   // "cell-"

// The ids of a list of records with an `id` member.
template <typename List> QSet<QString> idsOf(const List& items)
{
    QSet<QString> ids;
    ids.reserve(items.size());
    for (const auto& item : items)
        ids.insert(item.id);
    return ids;
}

} // namespace ProjectMutations
