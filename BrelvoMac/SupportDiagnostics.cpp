#include "BrelvoMac/SupportDiagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString SupportDiagnostics::logFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Brelvo/Diagnostics/diagnostics.log"));
}

void SupportDiagnostics::record(const QString& message, const QDateTime& date)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    QDir folder = info.dir();
    if (!folder.exists()) {
        if (!QDir().mkpath(folder.path()))
            return;
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QLatin1Char('[') +
                         date.toOffsetFromUtc(date.offsetFromUtc()).toString(Qt::ISODate) +
                         QStringLiteral("] ") + message + QLatin1Char('\n');
    file.write(line.toUtf8());
}
