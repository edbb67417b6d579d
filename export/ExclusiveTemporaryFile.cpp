/*
 * Owns a staged file beside its destination until commit puts it in place, and deletes it if that
 * never happens. A non-empty m_path means there is still a file to delete: createBeside sets it, a
 * move empties it in the source, and commit clears it on success.
 */
#include "export/ExclusiveTemporaryFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <unistd.h>

namespace {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

Expected<ExclusiveTemporaryFile, QString>
ExclusiveTemporaryFile::createBeside(const QString& destination, const QString& suffix)
{
    ExclusiveTemporaryFile file;
    file.m_staging = std::make_unique<ExportStaging>();
    // On failure m_path is still empty, so destroying the local object unlinks nothing.
    auto staged = file.m_staging->replacing(destination, suffix);
    if (!staged) {
        return Unexpected(QCoreApplication::translate("ExclusiveTemporaryFile",
                                                      "The file \u201c%1\u201d could not be "
                                                      "created: %2")
                              .arg(destination, systemErrorText(staged.error())));
    }
    file.m_path = staged->path;
    file.m_file = std::move(staged->file);
    file.m_destination = destination;
    file.m_target = staged->target;
    return file;
}

ExclusiveTemporaryFile::ExclusiveTemporaryFile(ExclusiveTemporaryFile&& other) noexcept
    : m_staging(std::move(other.m_staging))
    , m_file(std::move(other.m_file))
    , m_path(std::exchange(other.m_path, QString()))
    , m_destination(std::move(other.m_destination))
    , m_target(std::move(other.m_target))
{}

ExclusiveTemporaryFile& ExclusiveTemporaryFile::operator=(ExclusiveTemporaryFile&& other) noexcept
{
    // Without this test, self-assignment would delete the object's own file. Otherwise the file
    // held so far is removed before the other's is taken over.
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, QString());
        m_file = std::move(other.m_file);
        m_staging = std::move(other.m_staging);
        m_destination = std::move(other.m_destination);
        m_target = std::move(other.m_target);
    }
    return *this;
}

ExclusiveTemporaryFile::~ExclusiveTemporaryFile()
{
    remove();
}

void ExclusiveTemporaryFile::remove()
{
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
    // The file handle is released before the staging object it came from.
    m_file.reset();
    m_staging.reset();
}

Expected<void, QString> ExclusiveTemporaryFile::commit()
{
    // On failure the path is kept, so the staged file is still deleted by the destructor.
    if (const int error = ExportStaging::replaceDurably(m_file.get(), m_path, m_target)) {
        return Unexpected(QCoreApplication::translate("ExclusiveTemporaryFile",
                                                      "The file \u201c%1\u201d could not be "
                                                      "saved: %2")
                              .arg(m_destination, systemErrorText(error)));
    }
    // Cleared first so that remove skips the unlink and only releases the file and the staging
    // object.
    m_path.clear();
    remove();
    return {};
}
