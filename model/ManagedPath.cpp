/*
 * Checks and builds the package-relative paths of media files. A suggested name is sanitised,
 * shortened by UTF-8 bytes, split at its last dot and then numbered until no existing path
 * collides with it. isCanonical is a separate test that changes nothing and that uniqueManagedPath
 * does not call.
 */
#include "model/ManagedPath.h"

#include <QStringList>

#include <algorithm>

#include "model/TextUtilities.h"

namespace {

// Most file systems allow 255 bytes per name; the rest leaves room for a "-N" suffix.
constexpr qsizetype kMaxNameBytes = 200;
// Counted in UTF-16 units, so at most 48 UTF-8 bytes, which leaves at least 151 for the base.
constexpr qsizetype kMaxKeptExtension = 16;
// Higher than kMaxNameBytes, so a shortened name still passes isCanonical with a suffix of up to
// 55 bytes.
constexpr qsizetype kMaxPieceBytes = 255;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Split at the last dot only: "a.tar.gz" gives "a.tar" and "gz".
struct NameParts
{
    QString base;
    QString extension; // without the dot; empty when there is none
};

// A leading dot starts no extension (".hidden"), neither does a trailing one ("name.").
NameParts splitName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1)};
}

// Cuts between characters, never inside a UTF-8 sequence or a surrogate pair. With a limit of 4,
// "aé€" gives "aé": 1 + 2 bytes fit, and 3 more would make 6.
QString truncatedToUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    QString result;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString piece = text.mid(i, pair ? 2 : 1);
        const qsizetype size = piece.toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        result += piece;
        bytes += size;
        if (pair)
            ++i;
    }
    return result;
}

QString shortened(const QString& name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const NameParts parts = splitName(name);
    if (!parts.extension.isEmpty() && parts.extension.size() <= kMaxKeptExtension) {
        // The 1 is the dot: "jpg" leaves 200 - 1 - 3 = 196 bytes for the base.
        const qsizetype room = kMaxNameBytes - 1 - parts.extension.toUtf8().size();
        return truncatedToUtf8Bytes(parts.base, room) + u'.' + parts.extension;
    }
    return truncatedToUtf8Bytes(name, kMaxNameBytes);
}

bool isTaken(const QString& candidate, const QSet<QString>& existingPaths)
{
    if (existingPaths.contains(candidate))
        return true;
    // The slash keeps the match to whole names: "Assets/originals/a" is blocked by
    // "Assets/originals/a/b.png" but not by "Assets/originals/ab.png".
    const QString folder = candidate + u'/';
    for (const QString& path : existingPaths) {
        if (path.startsWith(folder))
            return true;
    }
    return false;
}

} // namespace

bool ManagedPath::isCanonical(QStringView path)
{
    // split() keeps empty pieces, so a leading, doubled or trailing "/" shows up as one and is
    // refused below.
    const QList<QStringView> pieces = path.split(u'/');
    if (pieces.size() < 2 || pieces.first() != kAssetsFolder)
        return false;
    for (QStringView piece : pieces) {
        if (piece.isEmpty() || piece == u"." || piece == u"..")
            return false;
        if (std::any_of(piece.begin(), piece.end(), isControl))
            return false;
        if (piece.toUtf8().size() > kMaxPieceBytes)
            return false;
    }
    return true;
}

QString ManagedPath::sanitizedFilename(QStringView name)
{
    QString joined = name.toString();
    for (QChar& c : joined) {
        if (c == u'/' || c == u':')
            c = u'-';
    }
    // Trimming first lets surrounding line breaks go; control characters inside become "-".
    QString trimmed = trimmedWhitespaceAndNewlines(joined);
    for (QChar& c : trimmed) {
        if (isControl(c))
            c = u'-';
    }
    trimmed = shortened(trimmed);
    // Tested last, because trimming can leave nothing or just dots.
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u"..")
        return newUppercaseUuid();
    return trimmed;
}

QString ManagedPath::uniqueManagedPath(QStringView suggestedFilename, QStringView namespaceFolder,
                                       const QSet<QString>& existingPaths)
{
    NameParts parts = splitName(sanitizedFilename(suggestedFilename));
    if (parts.base.isEmpty())
        parts.base = newUppercaseUuid();
    const QString folder = namespaceFolder.toString() + u'/';
    const QString extension = parts.extension.isEmpty() ? QString() : u'.' + parts.extension;

    QString candidate = folder + parts.base + extension;
    // Numbering starts at 2, as the plain name counts as the first: "photo.jpg", then
    // "photo-2.jpg". The set is finite, so a free number is always reached.
    for (qint64 n = 2; isTaken(candidate, existingPaths); ++n)
        candidate = folder + parts.base + u'-' + QString::number(n) + extension;
    return candidate;
}
