#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// Package-relative paths of a project's media files, such as "Assets/originals/photo.jpg".
namespace ManagedPath {

inline constexpr QStringView kAssetsFolder = u"Assets";
inline constexpr QStringView kOriginalsNamespace = u"Assets/originals";
inline constexpr QStringView kGiphyNamespace = u"Assets/giphy";

// "/"-separated, first piece "Assets", at least one piece below it, no empty, "." or ".."
// piece, no control character (NUL included) and no piece too long for a file system. Only
// such paths are ever read from or written to a package.
bool isCanonical(QStringView path);

// One safe file-name component: "/" and ":" become "-", control characters too, the ends are
// trimmed and over-long names are shortened (keeping a short extension). A name that ends up
// empty, "." or ".." becomes a new upper-case UUID.
QString sanitizedFilename(QStringView name);

// A free path in namespaceFolder for the suggested name: the sanitised name, else with "-2",
// "-3", ... before its extension. A candidate is taken when existingPaths holds it or holds a
// file below it (so a new file never turns an existing folder into a file). The namespace is
// used as it stands and must itself be canonical.
QString uniqueManagedPath(QStringView suggestedFilename, QStringView namespaceFolder,
                          const QSet<QString>& existingPaths);

} // namespace ManagedPath
