/*
 * Keeps a local diagnostics log, writes a text summary of the app and system, and exports both as
 * a support bundle folder. record() appends single lines to the log and gives up silently on
 * failure, so other code can call it without handling errors. An export collects its files in a
 * hidden staging folder beside the target and renames that into place at the end, so a failed
 * export leaves no half-written bundle under the chosen name. The functions with a user interface
 * gather the current values and pass them to functions that take their input as arguments. Paths
 * that are links are refused for the log and its folders.
 */
#include "BrelvoMac/SupportDiagnostics.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/ReleaseInfo.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/StartAssistantLaunchCoordinator.h"
#include "model/AppIdentity.h"
#include "model/BoundedFileRead.h"

namespace {

// Without the leading dot, which defaultBundleName() and bundlePath() add themselves.
const QString kBundleExtension = QStringLiteral("brelvosupport");
// The log grows by one line per event; this keeps a runaway or planted file out of memory.
constexpr qint64 kMaxLogCopyBytes = qint64(64) << 20;
// Mode 0700. The export adds read and enter rights for others to it when it prepares the bundle
// folder.
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Empty unless setFileRevealer() has put a replacement here; an empty one means the desktop's own
// file manager is used.
SupportDiagnostics::FileRevealer& revealer()
{
    static SupportDiagnostics::FileRevealer current;
    return current;
}

// Gives the free functions here the translation context "SupportDiagnostics".
QString tr(const char* text)
{
    return QCoreApplication::translate("SupportDiagnostics", text);
}

// Converts to UTC first, so 12:00 at +02:00 on 1 May 2024 reads "2024-05-01T10:00:00Z" and times
// from different machines can be compared.
QString isoTime(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Shows the item selected in the file manager, or its folder when no file manager answers.
bool revealInFileManager(const QString& path, bool selectItem)
{
    // A replacement decides alone; its failure does not fall back to the desktop.
    if (revealer())
        return revealer()(path, selectItem);
    if (selectItem) {
        QDBusMessage show = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        show << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Blocks the caller for at most 3000 ms. An error reply or a timeout falls through to
        // opening the containing folder, where the item is not selected.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(show, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// A folder we made, private to the user; a link or a file in its place is refused.
Expected<void, QString> ensurePrivateFolder(const QString& path)
{
    // The link test is needed as well because exists() follows links: it is false for a link whose
    // target is missing, which would then look like a free path.
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return Unexpected(tr("%1 is not a folder.").arg(path));
    if (!info.exists()) {
        if (!QDir().mkpath(path))
            return Unexpected(tr("Could not create %1.").arg(path));
        // Applies only to a folder made just now. One that already existed keeps the permissions
        // it has.
        QFile::setPermissions(path, kPrivateFolder);
    }
    return {};
}

Expected<void, QString> writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Unexpected(
            tr("Could not write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    // QFile buffers, so a full disk may show up only at flush(). Both the byte count and the flush
    // are checked before the file counts as written.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return Unexpected(
            tr("Could not write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    }
    return {};
}

// The log is copied only as a regular file, never through a link.
Expected<void, QString> copyLog(const QString& logPath, const QString& destination)
{
    // Reads at most kMaxLogCopyBytes, 64 * 1048576 = 67108864 bytes, and refuses a link as the
    // last part of the path.
    auto read = readBoundedFile(AT_FDCWD, QFile::encodeName(logPath), kMaxLogCopyBytes,
                                FinalLinkPolicy::refused);
    if (read.hasValue())
        return writeWhole(destination, read.value());
    const BoundedFileReadFailure& failure = read.error();
    switch (failure.reason) {
    case BoundedFileReadFailure::Reason::missing:
        // A log that was never written is no error: the bundle gets a one-line file in its place,
        // so diagnostics.log is there either way.
        return writeWhole(destination,
                          QByteArrayLiteral("No local diagnostics log file exists yet.\n"));
    case BoundedFileReadFailure::Reason::symbolicLink:
    case BoundedFileReadFailure::Reason::notRegularFile:
        return Unexpected(tr("The diagnostics log is not a regular file."));
    case BoundedFileReadFailure::Reason::tooLarge:
        return Unexpected(
            tr("The diagnostics log is larger than %1 MB.").arg(kMaxLogCopyBytes / (1024 * 1024)));
    // The other reasons have a message of their own; this one is described by the system error
    // after the switch.
    case BoundedFileReadFailure::Reason::failed:
        break;
    }
    return Unexpected(
        tr("Could not read the diagnostics log: %1").arg(systemErrorText(failure.systemError)));
}

// Removes a path without following a link at it or below it.
bool removeEntry(const QString& path)
{
    // isDir() is also true for a link to a folder. The second test sends such a link to
    // QFile::remove(), which deletes the link and leaves its target alone.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Moves the finished staging folder to `target`, replacing what is there only once the new
// one is in place.
Expected<void, QString> moveIntoPlace(const QString& staging, const QString& target)
{
    const QByteArray from = QFile::encodeName(staging);
    const QByteArray to = QFile::encodeName(target);
    struct stat existing = {};
    // lstat() looks at the path itself, so a link with a missing target still counts as something
    // to replace. If nothing can be found there, a plain rename is enough, and it reports any real
    // problem itself.
    if (::lstat(to.constData(), &existing) != 0) {
        if (::rename(from.constData(), to.constData()) != 0)
            return Unexpected(systemErrorText(errno));
        return {};
    }
    // Swaps the two names in one step, so there is no moment at which the target is missing.
    // Staging and target must be on the same file system, which holds because the staging folder
    // is created next to the target.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        removeEntry(staging); // now the old bundle
        return {};
    }
    // These three codes are taken to mean that the kernel or file system cannot swap, and lead to
    // the two-step way below. Any other error is final, and the old bundle has not been touched.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Unexpected(systemErrorText(errno));
    // The fallback parks the old bundle under the staging name plus ".replaced", so it can be
    // brought back if the second rename fails.
    const QString aside = staging + QStringLiteral(".replaced");
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(to.constData(), asideName.constData()) != 0)
        return Unexpected(systemErrorText(errno));
    if (::rename(from.constData(), to.constData()) != 0) {
        // Saved before the old bundle is moved back, since that rename can overwrite errno and
        // hide the real cause.
        const int error = errno;
        ::rename(asideName.constData(), to.constData());
        return Unexpected(systemErrorText(error));
    }
    // The new bundle is in place by now, so failing to delete the old one does not fail the
    // export.
    removeEntry(aside);
    return {};
}

// Control characters and backslashes escaped, so that a text always stays on its line.
QString escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            result += QStringLiteral("\\\\");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                 c == QChar::ParagraphSeparator)
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

} // namespace

// Empty when the system names no data location. Callers must test for that, because a path built
// on an empty base would be relative to the working directory.
QString SupportDiagnostics::diagnosticsDirectoryPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("Brelvo/Diagnostics"));
}

QString SupportDiagnostics::logFilePath()
{
    const QString folder = diagnosticsDirectoryPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("diagnostics.log"));
}

// Checks or creates the Brelvo folder first and then Diagnostics inside it. Creating both at once
// would set the private permissions on the inner one only and would not check the outer one for a
// link.
Expected<void, QString> SupportDiagnostics::ensureDiagnosticsDirectory()
{
    const QString folder = diagnosticsDirectoryPath();
    if (folder.isEmpty())
        return Unexpected(tr("This system names no per-user data folder."));
    if (auto made = ensurePrivateFolder(QFileInfo(folder).absolutePath()); !made)
        return made;
    return ensurePrivateFolder(folder);
}

// Makes exactly one line whatever the message contains. A message "a", line break, "b" comes out
// as "[2024-05-01T10:00:00Z] a\nb" with the break spelled out as two characters.
QString SupportDiagnostics::logLine(const QString& message, const QDateTime& date)
{
    return QLatin1Char('[') + isoTime(date) + QStringLiteral("] ") + escaped(message) +
           QLatin1Char('\n');
}

// Makes sure of the folder on each call, so logging goes on after the folder has been deleted.
// Failures are dropped and the caller is not told.
void SupportDiagnostics::record(const QString& message, const QDateTime& date)
{
    if (!ensureDiagnosticsDirectory())
        return;
    const QByteArray path = QFile::encodeName(logFilePath());
    // O_APPEND puts each write at the current end of the file, even with several processes
    // writing. O_NOFOLLOW makes the open fail if the log is a link, and mode 0600 counts only when
    // the file is created here.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write per line, so lines of two processes never interleave.
    const QByteArray line = logLine(message, date).toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

// Loads each key just to see whether it is there. The result holds the provider's display name and
// "configured" or "missing", never the key.
QList<SupportDiagnostics::ProviderStatus> SupportDiagnostics::providerCredentialStatuses()
{
    QList<ProviderStatus> statuses;
    for (APIKeyProvider provider : APIKeyProviders::allCases()) {
        const auto key = APIKeyStore::shared().load(provider);
        statuses.append({APIKeyProviders::displayName(provider), key && !key->isEmpty()
                                                                     ? QStringLiteral("configured")
                                                                     : QStringLiteral("missing")});
    }
    return statuses;
}

SupportDiagnostics::SystemInfo SupportDiagnostics::SystemInfo::current()
{
    SystemInfo info;
    info.operatingSystem =
        QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
    info.architecture = QSysInfo::currentCpuArchitecture();
    info.processorCount = QThread::idealThreadCount();
    // sysconf() returns -1 for a value it cannot tell, and the total is then given as 0. Otherwise
    // 4194304 pages of 4096 bytes make 17179869184 bytes, which the summary shows as 16.0 GB. The
    // cast comes before the multiplication so that it is done in 64 bits.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    info.physicalMemoryBytes = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
    return info;
}

// Reads the same named store that setVerboseDiagnosticsEnabledFor24Hours() writes. A missing
// verbose deadline reads as 0, which lies in the past and so means off.
SupportDiagnostics::SummaryPreferences SupportDiagnostics::SummaryPreferences::stored()
{
    const QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    SummaryPreferences preferences;
    preferences.appearance =
        settings.value(QStringLiteral("appAppearanceMode"), QStringLiteral("automatic")).toString();
    preferences.showStartAssistantAtLaunch =
        settings.value(QLatin1String(StartAssistantLaunchCoordinator::kShowAtLaunchKey), true)
            .toBool();
    preferences.keyboardEventDebugEnabled =
        settings.value(QLatin1String(kKeyboardDebugKey), false).toBool();
    preferences.verboseDiagnosticsUntil =
        settings.value(QLatin1String(kVerboseUntilKey), 0).toDouble();
    preferences.includeSanitizedProjectSnapshot =
        settings.value(QLatin1String(kIncludeSnapshotKey), false).toBool();
    return preferences;
}

// Both times are seconds since the epoch, and the end is exclusive: with a deadline of 1000, a
// clock at 999999 ms gives 999.999 and is still on, while 1000000 ms is off.
bool SupportDiagnostics::isVerboseEnabled(double verboseUntil, const QDateTime& now)
{
    return double(now.toMSecsSinceEpoch()) / 1000.0 < verboseUntil;
}

// Takes the date, providers, preferences and system as arguments, so a caller can produce the
// summary for fixed values; the version, revision and identifier are still looked up here. The one
// date serves both the Generated line and the verbose check, which keeps the two consistent.
QString SupportDiagnostics::supportSummary(const QDateTime& date,
                                           const QList<ProviderStatus>& providers,
                                           const SummaryPreferences& preferences,
                                           const SystemInfo& system)
{
    const auto boolText = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    QStringList lines = {
        QStringLiteral("Brelvo Support Summary"),
        QStringLiteral("Generated: ") + isoTime(date),
        QString(),
        QStringLiteral("App"),
        QStringLiteral("- Version: ") + ReleaseInfo::version(),
        QStringLiteral("- Commit: ") + ReleaseInfo::sourceRevision(),
        QStringLiteral("- Bundle ID: ") + applicationIdentifier(),
        QString(),
        QStringLiteral("System"),
        QStringLiteral("- Operating system: ") + system.operatingSystem,
        QStringLiteral("- Architecture: ") + system.architecture,
        QStringLiteral("- Processor count: ") + QString::number(system.processorCount),
        QStringLiteral("- Physical memory: ") +
            QString::number(double(system.physicalMemoryBytes) / 1073741824.0, 'f', 1) +
            QStringLiteral(" GB"),
        QString(),
        QStringLiteral("Preferences"),
        // Shown as stored, but always on its one line.
        QStringLiteral("- Appearance: ") + escaped(preferences.appearance),
        QStringLiteral("- Start Assistant at Launch: ") +
            boolText(preferences.showStartAssistantAtLaunch),
        QStringLiteral("- Keyboard Event Debugger Enabled: ") +
            boolText(preferences.keyboardEventDebugEnabled),
        QStringLiteral("- Verbose Diagnostics Enabled: ") +
            boolText(isVerboseEnabled(preferences.verboseDiagnosticsUntil, date)),
        QStringLiteral("- Include Sanitized Project Snapshot: ") +
            boolText(preferences.includeSanitizedProjectSnapshot),
        QString(),
        QStringLiteral("Provider Credentials"),
    };
    for (const ProviderStatus& provider : providers)
        lines.append(QStringLiteral("- ") + provider.name + QStringLiteral(": ") + provider.status);
    lines.append(QString());
    lines.append(QStringLiteral("Privacy"));
    lines.append(QStringLiteral(
        "- This summary does not include API keys, media assets, project text, or project files."));
    // Ends with a line break, as join() only puts them between lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The same text goes into each bundle. It lists the project snapshot as optional, so it also fits
// a bundle that has none.
QString SupportDiagnostics::readmeText()
{
    const QStringList lines = {
        QStringLiteral("Brelvo Support Bundle"),
        QString(),
        QStringLiteral("This bundle is generated locally at the user's request."),
        QStringLiteral("It does not include project media, project files, provider API keys, or "
                       "automatic uploads."),
        QString(),
        QStringLiteral("Files:"),
        QStringLiteral(
            "- support-summary.txt: app, system, preference, and provider presence summary."),
        QStringLiteral("- preferences.txt: same non-sensitive preference summary for quick support "
                       "inspection."),
        QStringLiteral("- diagnostics.log: app-local diagnostic log events, if any exist."),
        QStringLiteral("- sanitized-project-snapshot.json: optional opt-in project structure "
                       "snapshot without user text, media, paths, URLs or credentials."),
    };
    return lines.join(QLatin1Char('\n'));
}

// UTC without colons or spaces, to suit file names: 10:00:00 on 1 May 2024 becomes
// "20240501-100000". Names in this form also sort by time.
QString SupportDiagnostics::fileSafeDateString(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString SupportDiagnostics::defaultBundleName(const QDateTime& date)
{
    return QStringLiteral("Brelvo-Support-") + fileSafeDateString(date) + QLatin1Char('.') +
           kBundleExtension;
}

// Adds the extension unless the name already ends in it: "case.zip" becomes
// "case.zip.brelvosupport", and "case.brelvosupport" stays. The comparison is case-sensitive. A
// dot at position 0 marks a hidden name, not an extension, so ".brelvosupport" gets one appended.
// Applying it twice changes nothing more.
QString SupportDiagnostics::bundlePath(const QString& chosen)
{
    const QString name = QFileInfo(chosen).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.mid(dot + 1) == kBundleExtension)
        return chosen;
    return chosen + QLatin1Char('.') + kBundleExtension;
}

// Writes the files into a staging folder, then moves the folder to the target. An existing target
// is replaced without asking, so the caller has to confirm that first. Until the move starts, each
// error return leaves the target untouched and lets QTemporaryDir remove the staging folder.
Expected<SupportDiagnostics::SupportBundleExport, QString>
SupportDiagnostics::exportSupportBundle(const SupportBundleRequest& request)
{
    const QString target = QFileInfo(bundlePath(request.location)).absoluteFilePath();
    const QFileInfo targetInfo(target);
    const QString parent = targetInfo.absolutePath();
    if (!QFileInfo(parent).isDir())
        return Unexpected(tr("The folder %1 does not exist.").arg(parent));

    // Placed in the target's own folder so that the final rename stays on one file system. The
    // leading dot hides it meanwhile, and the XXXXXX is replaced with random characters to avoid a
    // clash.
    QTemporaryDir staging(QDir(parent).filePath(QLatin1Char('.') + targetInfo.fileName() +
                                                QStringLiteral(".exporting-XXXXXX")));
    if (!staging.isValid())
        return Unexpected(
            tr("Could not create a folder in %1: %2").arg(parent, staging.errorString()));
    // QTemporaryDir makes its folder accessible to the owner alone. This same folder becomes the
    // bundle, so it is opened to mode 0755 for others to read.
    QFile::setPermissions(staging.path(), kPrivateFolder | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    const QDir folder(staging.path());

    const QByteArray summary =
        supportSummary(request.date, request.providers, request.preferences, request.system)
            .toUtf8();
    // The same bytes are written again below as preferences.txt, so the two files cannot disagree.
    if (auto written = writeWhole(folder.filePath(QStringLiteral("support-summary.txt")), summary);
        !written)
        return Unexpected(written.error());
    if (auto written =
            writeWhole(folder.filePath(QStringLiteral("README.txt")), readmeText().toUtf8());
        !written)
        return Unexpected(written.error());
    if (auto written = writeWhole(folder.filePath(QStringLiteral("preferences.txt")), summary);
        !written)
        return Unexpected(written.error());
    // A log that does not exist yet passes, but one that is a link, too large or unreadable stops
    // the whole export.
    if (auto copied =
            copyLog(request.diagnosticsLogPath, folder.filePath(QStringLiteral("diagnostics.log")));
        !copied)
        return Unexpected(copied.error());

    SupportBundleExport result;
    // Needs both the opt-in and a snapshot. If the user opted in but there is none, the file is
    // left out and snapshotOmitted stays unset.
    if (request.includeSanitizedProjectSnapshot && request.snapshot) {
        const auto json = request.snapshot->jsonData();
        // A snapshot that cannot be turned into JSON costs the bundle only that file; the flag
        // lets bundleExportedMessage() mention it. A failed write, in contrast, ends the export.
        if (!json) {
            result.snapshotOmitted = true;
        } else if (auto written = writeWhole(
                       folder.filePath(QStringLiteral("sanitized-project-snapshot.json")), *json);
                   !written) {
            return Unexpected(written.error());
        }
    }

    // From here on the folder is the bundle itself, so automatic removal is switched off before
    // the move and the failure branch cleans up by hand.
    staging.setAutoRemove(false);
    if (auto moved = moveIntoPlace(staging.path(), target); !moved) {
        removeEntry(staging.path());
        return Unexpected(tr("Could not move the bundle into place: %1").arg(moved.error()));
    }
    result.path = target;
    return result;
}

// Uses one time for the whole summary and leaves out the clipboard step if the application has
// none.
void SupportDiagnostics::copySupportSummaryToPasteboard()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(supportSummary(now, providerCredentialStatuses(),
                                          SummaryPreferences::stored(), SystemInfo::current()));
    }
    record(QStringLiteral("Pemmerith: copied support summary to pasteboard."));
}

Expected<void, QString> SupportDiagnostics::openDiagnosticsFolder()
{
    if (auto made = ensureDiagnosticsDirectory(); !made) {
        record(QStringLiteral("Pemmerith: failed to open diagnostics folder: ") + made.error());
        return made;
    }
    // false opens the folder itself instead of selecting it inside its parent.
    if (!revealInFileManager(diagnosticsDirectoryPath(), false)) {
        const QString reason = tr("No file manager could show the folder.");
        record(QStringLiteral("Pemmerith: failed to open diagnostics folder: ") + reason);
        return Unexpected(reason);
    }
    record(QStringLiteral("Pemmerith: opened diagnostics folder."));
    return {};
}

// Gives nullopt when the user backs out of the save dialog or of the replace question, and
// otherwise the outcome of the export. Success and failure of the export are both written to the
// log.
std::optional<Expected<SupportDiagnostics::SupportBundleExport, QString>>
SupportDiagnostics::exportSupportBundleWithSavePanel(QWidget* parent)
{
    // Taken once, so the suggested file name and the Generated line in the summary show the same
    // time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QFileDialog dialog(parent, tr("Export Support Bundle"));
    FileDialogSetup::prepare(dialog, QStringLiteral("supportBundle"),
                             tr("Choose where to save the support bundle."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    // The dialog would judge the name as typed; the final name is confirmed below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(defaultBundleName(now));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    FileDialogSetup::remember(dialog, QStringLiteral("supportBundle"), chosen);
    // The question must be about the final name: for a typed "case" it asks about
    // "case.brelvosupport". exportSupportBundle() derives the same name again from the chosen one.
    const QString target = bundlePath(chosen);
    // exists() is false for a link with a missing target, which would still be replaced, so links
    // are tested separately.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        QMessageBox confirm(QMessageBox::Warning, tr("Export Support Bundle"),
                            tr("\u201C%1\u201D already exists. Do you want to replace it?")
                                .arg(QFileInfo(target).fileName()),
                            QMessageBox::Cancel, parent);
        confirm.setTextFormat(Qt::PlainText);
        QPushButton* replace = confirm.addButton(tr("Replace"), QMessageBox::DestructiveRole);
        confirm.exec();
        // Anything but a click on Replace counts as no, including closing the box or pressing
        // Escape.
        if (confirm.clickedButton() != static_cast<QAbstractButton*>(replace))
            return std::nullopt;
    }

    const SummaryPreferences preferences = SummaryPreferences::stored();
    SupportBundleRequest request;
    request.location = chosen;
    request.date = now;
    request.providers = providerCredentialStatuses();
    request.preferences = preferences;
    request.system = SystemInfo::current();
    request.includeSanitizedProjectSnapshot = preferences.includeSanitizedProjectSnapshot;
    // The snapshot is fetched only after the opt-in has been checked.
    if (request.includeSanitizedProjectSnapshot)
        request.snapshot = SupportDiagnosticsProjectContext::shared().latestSnapshot();
    request.diagnosticsLogPath = logFilePath();

    auto result = exportSupportBundle(request);
    if (!result) {
        record(QStringLiteral("Pemmerith: failed to export support bundle: ") + result.error());
        return result;
    }
    // The bundle is already complete here, so a file manager that does not answer only clears
    // revealed and is logged; the export still counts as a success.
    result->revealed = revealInFileManager(result->path, true);
    record(QStringLiteral("Pemmerith: exported support bundle to ") + result->path +
           QLatin1Char('.'));
    if (!result->revealed)
        record(QStringLiteral("Pemmerith: no file manager could show the support bundle."));
    return result;
}

// Starts with the file name and adds one sentence for each thing that did not work out. The folder
// is named only when the file manager could not show it.
QString SupportDiagnostics::bundleExportedMessage(const SupportBundleExport& exported)
{
    const QFileInfo file(exported.path);
    QString message = tr("Exported %1.").arg(file.fileName());
    if (exported.snapshotOmitted)
        message += QLatin1Char(' ') + tr("The project snapshot was left out: it holds a number "
                                         "that JSON cannot represent.");
    if (!exported.revealed)
        message += QLatin1Char(' ') + tr("No file manager could show it; it is in %1.")
                                          .arg(QDir::toNativeSeparators(file.absolutePath()));
    return message;
}

// Stores the time at which verbose mode ends rather than a switch, so it runs out by itself
// without a timer. Turning it off removes the entry, and enabling it again counts from now.
void SupportDiagnostics::setVerboseDiagnosticsEnabledFor24Hours(bool enabled)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    if (enabled) {
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        settings.setValue(QLatin1String(kVerboseUntilKey), now + kVerboseSeconds);
        record(QStringLiteral("Pemmerith: enabled verbose diagnostics for 24 hours."));
    } else {
        settings.remove(QLatin1String(kVerboseUntilKey));
        record(QStringLiteral("Pemmerith: disabled verbose diagnostics."));
    }
}

// Deletes everything in the diagnostics folder, not just the log, and then creates the folder
// again if needed. The log is not left empty, since the reset itself is recorded as its first
// line.
Expected<void, QString> SupportDiagnostics::resetDiagnosticLogs()
{
    const QString folder = diagnosticsDirectoryPath();
    if (folder.isEmpty())
        return Unexpected(tr("This system names no per-user data folder."));
    const QFileInfo info(folder);
    // Checked before anything is deleted; through a link, the loop below would empty some other
    // folder.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return Unexpected(tr("%1 is not a folder.").arg(folder));
    if (info.exists()) {
        // Hidden and System are included so that dot files and broken links are found too. Only
        // the top level is listed, because removeEntry() deletes subfolders with their contents.
        QDirIterator entries(folder,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // removeEntry() stands before the && below, so it still runs after an earlier failure. One
        // stubborn file does not keep the others from being deleted, but it does make the reset
        // report an error.
        bool removed = true;
        while (entries.hasNext())
            removed = removeEntry(entries.next()) && removed;
        if (!removed)
            return Unexpected(tr("Some files in %1 could not be removed.").arg(folder));
    }
    if (auto made = ensureDiagnosticsDirectory(); !made)
        return made;
    record(QStringLiteral("Pemmerith: reset diagnostic logs."));
    return {};
}

// Passing an empty function brings back the desktop's file manager, as revealInFileManager() uses
// the replacement only when it is set.
void SupportDiagnostics::setFileRevealer(FileRevealer replacement)
{
    revealer() = std::move(replacement);
}
