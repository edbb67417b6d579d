/*
 * Supplies sample image bytes, project envelopes and file helpers to tests that work with project
 * packages on disk. A test builds an envelope from assets, writes it with its media as a package
 * folder, and can then read files back or list the tree. Everything is inline, so several test
 * files can include the header without clashing definitions.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "model/ProjectCodec.h"
#include "model/ProjectPackageDocument.h"
#include "tests/model/ImageFixtures.h"

// Pictures, envelopes and files for the package document's tests.
namespace PackageDocumentFixtures {

inline const QByteArray kPng = ImageFixtures::png(20, 10);
inline const QByteArray kGif = ImageFixtures::gif(8, 8, 8, 8);
inline const QString kCorruptText =
    QStringLiteral("The file couldn\u2019t be opened because it isn\u2019t in the correct format.");

inline QString dataURL(const QByteArray& bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

inline ProjectEnvelope envelopeWith(QList<Asset> assets)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Untitled Carousel"));
    envelope.state.project.assets = std::move(assets);
    return envelope;
}

// Creates missing parent folders first. A failed open is recorded as a test failure but leaves
// only this helper, so the calling test runs on.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened gives empty bytes, the same answer as for an empty file.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a package by hand: project.json for the envelope, then the given files.
inline void writePackageByHand(const QString& path, const ProjectEnvelope& envelope,
                               const ManagedFileMap& files = {})
{
    QDir().mkpath(path);
    // The envelope must be one the codec accepts, since the result is dereferenced unchecked. The
    // keys of the file map are paths relative to the package folder.
    writeFile(path + "/project.json", *ProjectCodec().encode(envelope));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(path + u'/' + it.key(), it.value());
}

inline Asset managed(const QString& id, const QString& path)
{
    return Asset::make(id, AssetSource::managedFile(path), MediaType::image);
}

// Lists each folder before its contents, with a slash at its end and paths relative to the root: a
// folder "a" holding b.png gives "a/" and "a/b.png".
inline QStringList filesBelow(const QString& root)
{
    QStringList found;
    QDir dir(root);
    for (const QFileInfo& info : dir.entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString name = info.fileName();
        found.append(name + (info.isDir() ? "/" : ""));
        // Links to folders are listed but not entered, so a link back to a parent can't make the
        // recursion endless.
        if (info.isDir() && !info.isSymLink()) {
            for (const QString& child : filesBelow(info.filePath()))
                found.append(name + u'/' + child);
        }
    }
    return found;
}

} // namespace PackageDocumentFixtures
