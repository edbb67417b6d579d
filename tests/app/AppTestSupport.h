#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsSlides.h"

// Writes bytes to a file inside `folder`, making the folders on the way.
inline QString writeFile(const QString& folder, const QString& relativePath,
                         const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project of `count` empty slides "slide-1" ..., the first selected.
inline ProjectEnvelope envelopeWithSlides(int count)
{
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(QStringLiteral("Test"));
    envelope.state.project.slides.clear();
    for (int i = 1; i <= count; ++i)
        envelope.state.project.slides.append(ProjectMutations::newSlide(
            QStringLiteral("slide-%1").arg(i), QStringLiteral("Slide %1").arg(i)));
    envelope.state.selectedSlideId = QStringLiteral("slide-1");
    return envelope;
}
