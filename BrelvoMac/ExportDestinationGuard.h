#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "BrelvoMac/WorkspaceAlert.h"
#include "model/Project.h"

// What an image-series export would do to the files already in its folder.
struct ImageSeriesOverwrite
{
    QStringList replaced;       // names the export writes that are there already
    QStringList higherNumbered; // the same stem numbered past the series: left as they are

    bool needsQuestion() const { return !replaced.isEmpty() || !higherNumbered.isEmpty(); }
    bool operator==(const ImageSeriesOverwrite&) const = default;
};

namespace ImageSeriesExportPlan {

// The names the carousel export writes, in order: "<stem>-01.<ext>" and so on.
QStringList fileNames(const Project& project);
QString stem(const Project& project);

// `existing` are the names of the folder's entries.
ImageSeriesOverwrite check(const QStringList& planned, const QString& stem,
                           const QStringList& existing);
ImageSeriesOverwrite checkFolder(const Project& project, const QString& directory);

// Replace or Cancel; Enter and Escape cancel.
WorkspaceAlert question(const ImageSeriesOverwrite& overwrite, const QString& folderName);

} // namespace ImageSeriesExportPlan

// The destinations the running exports of this application write, so that a second export
// never writes into a file or folder a first one is still writing.
class RunningExports
{
public:
    static RunningExports& shared();

    // Paths name the same destination when they resolve to the same absolute path.
    static QString destinationKey(const QString& path);

    // The title of the running export that writes the destination.
    std::optional<QString> runningExportFor(const QString& destination) const;
    // Marks the destination as written until the returned claim is released.
    using Claim = std::shared_ptr<void>;
    Claim claim(const QString& destination, const QString& title);

    // The alert that refuses a second export into the destination.
    static WorkspaceAlert refusal(const QString& destination, const QString& runningTitle);

private:
    QHash<QString, QString> m_running;
};
