#include "model/ProjectMutationsIdentifiers.h"

namespace ProjectMutations {

QString nextObjectId(QStringView prefix, const QSet<QString>& existingIds)
{
    for (qint64 n = qint64(existingIds.size()) + 1;; ++n) {
        QString candidate = prefix.toString() + QString::number(n);
        if (!existingIds.contains(candidate))
            return candidate;
    }
}

QString nextSlideId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"slide-", existingIds);
}

QString nextTextBlockId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"text-", existingIds);
}

QString nextRichTextBlockId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"rich-text-", existingIds);
}

QString nextShapeOverlayId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"shape-", existingIds);
}

QString nextIconOverlayId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"icon-", existingIds);
}

QString nextMediaOverlayId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"media-", existingIds);
}

QString nextObjectGroupId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"group-", existingIds);
}

QString nextComponentId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"component-", existingIds);
}

QString nextCollageCellId(const QSet<QString>& existingIds)
{
    return nextObjectId(u"cell-", existingIds);
}

} // namespace ProjectMutations
