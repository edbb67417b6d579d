#include "export/ExclusiveTemporaryFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "export/FileNameBytes.h"

namespace {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

Expected<ExclusiveTemporaryFile, QString>
ExclusiveTemporaryFile::createBeside(const QString& destination, const QString& suffix)
{
    const QFileInfo info(destination);
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = u'.' + FileNameBytes::truncated(info.fileName(), 120) + u'.' +
                             QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
        const QString path = info.absolutePath() + u'/' + name;
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            ::close(fd);
            return ExclusiveTemporaryFile(path);
        }
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    return Unexpected(QCoreApplication::translate("ExclusiveTemporaryFile",
                                                  "The file \u201c%1\u201d could not be "
                                                  "created: %2")
                          .arg(destination, systemErrorText(lastError)));
}

ExclusiveTemporaryFile::ExclusiveTemporaryFile(ExclusiveTemporaryFile&& other) noexcept
    : m_path(std::exchange(other.m_path, QString()))
{}

ExclusiveTemporaryFile& ExclusiveTemporaryFile::operator=(ExclusiveTemporaryFile&& other) noexcept
{
    if (this != &other) {
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

ExclusiveTemporaryFile::~ExclusiveTemporaryFile()
{
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

Expected<void, QString> ExclusiveTemporaryFile::commit(const QString& destination)
{
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        return Unexpected(QCoreApplication::translate("ExclusiveTemporaryFile",
                                                      "The file \u201c%1\u201d could not be "
                                                      "saved: %2")
                              .arg(destination, systemErrorText(errno)));
    }
    m_path.clear();
    return {};
}
