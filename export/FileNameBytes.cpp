/*
 * Adds up whole graphemes by their encoded size and keeps as many as fit.
 */
#include "export/FileNameBytes.h"

#include <QFile>
#include <QTextBoundaryFinder>

qsizetype FileNameBytes::byteCount(const QString& name)
{
    return QFile::encodeName(name).size();
}

QString FileNameBytes::truncated(const QString& name, qsizetype maxBytes)
{
    if (byteCount(name) <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // The finder returns -1 past the end. A first grapheme over the limit leaves kept at 0, giving
    // an empty name.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        bytes += byteCount(name.mid(kept, at - kept));
        if (bytes > maxBytes)
            break;
        kept = at;
    }
    return name.left(kept);
}
