#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

#include "BrelvoMac/SanitizedProjectSnapshot.h"
#include "model/Expected.h"

class QWidget;

// What a support person needs, kept on this machine: a local event log, a plain-text summary
// and a bundle the user saves and sends by hand. Nothing is uploaded.
namespace SupportDiagnostics {

inline const char* const kVerboseUntilKey = "supportVerboseDiagnosticsUntil";
inline const char* const kIncludeSnapshotKey = "supportIncludeSanitizedProjectSnapshot";
inline const char* const kKeyboardDebugKey = "keyboardEventDebugEnabled";
inline constexpr double kVerboseSeconds = 86400;

// "<data folder>/Brelvo/Diagnostics"; empty when the system names no per-user data folder.
QString diagnosticsDirectoryPath();
QString logFilePath();
// Creates the folder private to the user. Fails when it cannot, or when a link or a file
// stands in its place.
Expected<void, QString> ensureDiagnosticsDirectory();

// "[2025-03-14T09:26:53Z] message\n", with control characters and backslashes of the message
// escaped so that one event is always one line.
QString logLine(const QString& message, const QDateTime& date);
// Appends one line in one write; failures drop the event.
void record(const QString& message, const QDateTime& date = QDateTime::currentDateTimeUtc());

struct ProviderStatus
{
    QString name;   // "GIPHY", ...
    QString status; // "configured" or "missing"
    bool operator==(const ProviderStatus&) const = default;
};
// Never holds a key: only whether one is in use.
QList<ProviderStatus> providerCredentialStatuses();

struct SystemInfo
{
    QString operatingSystem; // name and version
    QString architecture;
    int processorCount = 0;
    qint64 physicalMemoryBytes = 0;
    static SystemInfo current();
};

struct SummaryPreferences
{
    QString appearance = QStringLiteral("automatic");
    bool showStartAssistantAtLaunch = true;
    bool keyboardEventDebugEnabled = false;
    double verboseDiagnosticsUntil = 0;
    bool includeSanitizedProjectSnapshot = false;
    static SummaryPreferences stored();
};

bool isVerboseEnabled(double verboseUntil, const QDateTime& now);

QString supportSummary(const QDateTime& date, const QList<ProviderStatus>& providers,
                       const SummaryPreferences& preferences, const SystemInfo& system);
QString readmeText();
QString fileSafeDateString(const QDateTime& date); // "yyyyMMdd-HHmmss" in UTC
QString defaultBundleName(const QDateTime& date);  // "Brelvo-Support-<date>.brelvosupport"
// The chosen location with ".brelvosupport" appended unless it already ends so (exactly).
QString bundlePath(const QString& chosen);

struct SupportBundleRequest
{
    QString location; // as chosen; the extension is appended when missing
    QDateTime date;
    QList<ProviderStatus> providers;
    SummaryPreferences preferences;
    SystemInfo system;
    bool includeSanitizedProjectSnapshot = false;
    std::optional<SanitizedProjectSnapshot> snapshot;
    QString diagnosticsLogPath;
};

struct SupportBundleExport
{
    QString path;
    bool snapshotOmitted = false; // chosen, but it held a number JSON cannot write
    bool revealed = true;         // a file manager showed it, where one was asked to
};

// Written into a temporary sibling folder and renamed into place, so a failure leaves any
// old bundle as it was.
Expected<SupportBundleExport, QString> exportSupportBundle(const SupportBundleRequest& request);

// The settings pane's actions. Each logs its event.
void copySupportSummaryToPasteboard();
Expected<void, QString> openDiagnosticsFolder();
// Nothing when the user cancelled; otherwise the bundle or the reason it failed.
std::optional<Expected<SupportBundleExport, QString>>
exportSupportBundleWithSavePanel(QWidget* parent);
// What the user is told of a written bundle: its name, a left-out snapshot, and where it is
// when no file manager could show it.
QString bundleExportedMessage(const SupportBundleExport& exported);
void setVerboseDiagnosticsEnabledFor24Hours(bool enabled);
// Empties the folder without following links, then logs the reset.
Expected<void, QString> resetDiagnosticLogs();

// Shows a file or folder in the file manager; tests install their own.
using FileRevealer = std::function<bool(const QString& path, bool selectItem)>;
void setFileRevealer(FileRevealer revealer);

} // namespace SupportDiagnostics
