#include "BrelvoMac/ExportDestinationGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "export/ImageExporter.h"
#include "rendering/CarouselPanelLayout.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ExportCommands", text);
}

QString extension(const Project& project)
{
    return project.exportFormat == ImageExportFormat::png ? QStringLiteral("png")
                                                          : QStringLiteral("jpg");
}

} // namespace

namespace ImageSeriesExportPlan {

QString stem(const Project& project)
{
    return ImageExporter::normalizedBasename(project.title);
}

QStringList fileNames(const Project& project)
{
    const qint64 total = CarouselPanelLayout().totalPanelCount(project);
    const QString base = stem(project);
    const QString ext = extension(project);
    QStringList names;
    for (qint64 i = 1; i <= total; ++i)
        names.append(base + u'-' + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + u'.' +
                     ext);
    return names;
}

ImageSeriesOverwrite check(const QStringList& planned, const QString& stem,
                           const QStringList& existing)
{
    ImageSeriesOverwrite result;
    const QRegularExpression numbered(
        QStringLiteral("^%1-(\\d+)\\.(png|jpe?g)$").arg(QRegularExpression::escape(stem)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : planned) {
        if (existing.contains(name))
            result.replaced.append(name);
    }
    QList<std::pair<qint64, QString>> higher;
    for (const QString& name : existing) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch() || planned.contains(name))
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        if (ok && number > planned.size())
            higher.append({number, name});
    }
    std::sort(higher.begin(), higher.end());
    for (const auto& [number, name] : higher)
        result.higherNumbered.append(name);
    return result;
}

ImageSeriesOverwrite checkFolder(const Project& project, const QString& directory)
{
    const QStringList existing = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    return check(fileNames(project), stem(project), existing);
}

WorkspaceAlert question(const ImageSeriesOverwrite& overwrite, const QString& folderName)
{
    QStringList lines;
    if (!overwrite.replaced.isEmpty()) {
        lines.append(overwrite.replaced.size() == 1
                         ? tr("1 file of this export is there already and will be replaced.")
                         : tr("%1 files of this export are there already and will be replaced.")
                               .arg(overwrite.replaced.size()));
    }
    if (!overwrite.higherNumbered.isEmpty()) {
        const qsizetype count = overwrite.higherNumbered.size();
        const QString first = overwrite.higherNumbered.constFirst();
        lines.append(
            count == 1
                ? tr("The folder also holds “%1”, numbered past this export. It will stay, so "
                     "the folder will hold a mixed series.")
                      .arg(first)
                : tr("The folder also holds %1 higher-numbered files from “%2” on that this "
                     "export will not write. They will stay, so the folder will hold a mixed "
                     "series.")
                      .arg(QString::number(count), first));
    }
    return WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning,
        tr("“%1” already holds files of this carousel. Replace them?").arg(folderName),
        lines.join(u'\n'), tr("Replace"), WorkspaceAlert::Role::destructive, false);
}

} // namespace ImageSeriesExportPlan

RunningExports& RunningExports::shared()
{
    static RunningExports exports;
    return exports;
}

QString RunningExports::destinationKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet: its folder resolved, then its name.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : QDir(folder).filePath(info.fileName());
}

std::optional<QString> RunningExports::runningExportFor(const QString& destination) const
{
    const auto found = m_running.constFind(destinationKey(destination));
    if (found == m_running.cend())
        return std::nullopt;
    return found.value();
}

RunningExports::Claim RunningExports::claim(const QString& destination, const QString& title)
{
    const QString key = destinationKey(destination);
    m_running.insert(key, title);
    return Claim(nullptr, [this, key](void*) { m_running.remove(key); });
}

WorkspaceAlert RunningExports::refusal(const QString& destination, const QString& runningTitle)
{
    return WorkspaceAlert::notice(
        WorkspaceAlert::Icon::warning, tr("The export can’t start."),
        tr("“%1” is being written by the running export “%2”. Wait until it has finished or "
           "choose another destination.")
            .arg(QFileInfo(destination).fileName(), runningTitle));
}
