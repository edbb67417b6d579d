#pragma once

#include <QString>

#include <memory>

#include "export/ExportStaging.h"
#include "export/VideoExportTypes.h"
#include "model/Expected.h"
#include "model/FileDescriptor.h"

// A new file beside a destination, created exclusively under an unpredictable name, so no
// other file is ever truncated or replaced through it. Removed unless committed; left behind by
// a killed export, the next export into the folder removes it. As with an atomic save, a link
// at the destination is written through (the file is made beside the file it leads to), and the
// file takes the permission bits of the one it replaces.
class ExclusiveTemporaryFile
{
public:
    static Expected<ExclusiveTemporaryFile, QString> createBeside(const QString& destination,
                                                                  const QString& suffix);
    ExclusiveTemporaryFile(ExclusiveTemporaryFile&& other) noexcept;
    ExclusiveTemporaryFile& operator=(ExclusiveTemporaryFile&& other) noexcept;
    ExclusiveTemporaryFile(const ExclusiveTemporaryFile&) = delete;
    ExclusiveTemporaryFile& operator=(const ExclusiveTemporaryFile&) = delete;
    ~ExclusiveTemporaryFile();

    const QString& path() const { return m_path; }
    // Moves the file over the destination it was made for (the end of its links) so that a
    // power cut leaves the old file or the new one whole; on failure the file is still removed
    // later.
    Expected<void, QString> commit();

private:
    ExclusiveTemporaryFile() = default;
    void remove();

    std::unique_ptr<ExportStaging> m_staging; // marks the file as in use while it lives
    FileDescriptor m_file;
    QString m_path;
    QString m_destination; // as asked for, for messages
    QString m_target;      // where commit() moves the file
};
