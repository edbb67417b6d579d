#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include "model/Asset.h"

// Path to bytes: the media files of a package, keyed by canonical managed path.
using ManagedFileMap = QMap<QString, QByteArray>;

struct PackagedAssets
{
    QList<Asset> assets; // as written to project.json
    ManagedFileMap files;
};

// How a document's assets and media become the content of a package, and back.
namespace ProjectPackage {

// The value of every managedFile source, whatever its form.
QSet<QString> referencedManagedPaths(const QList<Asset>& assets);

// "Assets/giphy" for GIPHY media, else "Assets/originals".
QString managedNamespace(const Asset& asset);

// Moves embedded base64 data URLs and absolute local file references into managed files and
// collects the files of managedFile assets. loadedFiles passed the intake policy when read;
// retainedFiles were referenced but rejected, and are written back byte for byte so that a
// save never drops media it could not load. New paths avoid every path already in use,
// including those the assets name without bytes. Assets that cannot be converted keep their
// source; only canonical paths are written.
PackagedAssets packagedAssetsAndFiles(QList<Asset> assets, const ManagedFileMap& loadedFiles,
                                      const ManagedFileMap& retainedFiles = {});

} // namespace ProjectPackage
