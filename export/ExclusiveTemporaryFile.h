#pragma once

#include <QString>

#include "export/VideoExportTypes.h"
#include "model/Expected.h"

// A new file beside a destination, created exclusively under an unpredictable name, so no
// other file is ever truncated or replaced through it. Removed unless committed.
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
    // Renames the file over the destination; on failure the file is still removed later.
    Expected<void, QString> commit(const QString& destination);

private:
    explicit ExclusiveTemporaryFile(QString path)
        : m_path(std::move(path))
    {}
    QString m_path;
};
