/*
 * Checks the text of diagnostic log lines and support summaries, and the files an exported support
 * bundle holds. The helpers supply a fixed time, system and provider list, so that expected texts
 * can be written out in full and compared whole. Exports run in temporary folders, and listing a
 * folder afterwards shows both the bundle and anything left beside it. The log and reset tests
 * work on the application's own diagnostics folder, and some tests change state shared by the
 * process, such as the locale or the key store, and have to put it back.
 */
#include "BrelvoMac/SupportDiagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AppTestSupport.h"
#include "BrelvoMac/ReleaseInfo.h"
#include "BrelvoMac/Settings/APIKeyStore.h"

using namespace SupportDiagnostics;

namespace {

const QDateTime kDate = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC);

// The order matters: the summary lists the providers as given, and its text is compared as a
// whole.
QList<ProviderStatus> providers()
{
    return {{"GIPHY", "configured"},
            {"Unsplash", "missing"},
            {"Pexels", "missing"},
            {"Pixabay", "missing"}};
}

// The memory is 16 GiB (17179869184 bytes) plus a tenth of a GiB (107374182), which must print as
// 16.1 GB. The fraction is there to bring out the decimal separator, which a German locale would
// write as a comma.
SystemInfo system()
{
    return {QStringLiteral("Debian GNU/Linux 12, kernel 6.1.0"), QStringLiteral("x86_64"), 8,
            qint64(17179869184) + qint64(107374182)};
}

// Leaves the snapshot and its option at their defaults; tests that need them set them on the
// returned request.
SupportBundleRequest request(const QString& location, const QString& logPath)
{
    SupportBundleRequest r;
    r.location = location;
    r.date = kDate;
    r.providers = providers();
    r.system = system();
    r.diagnosticsLogPath = logPath;
    return r;
}

// Hidden entries are included so that a leftover folder with a dot name would show up too. Sorting
// by name is case-sensitive, so README.txt comes before diagnostics.log in the expected lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

TEST(SupportDiagnostics, LogLinesAreUtcAndOneLinePerEvent)
{
    // The same instant written at five hours behind UTC, 04:26:53, must still be logged as
    // 09:26:53Z.
    const QDateTime local = kDate.toOffsetFromUtc(-5 * 3600);
    EXPECT_EQ(logLine(QStringLiteral("Application launched."), local),
              "[2025-03-14T09:26:53Z] Application launched.\n");
    // Line breaks, tabs and control characters are escaped, so a message cannot split into two log
    // lines. The backslash is doubled, which keeps a typed backslash apart from an escape.
    EXPECT_EQ(logLine(QStringLiteral("a\nb\r\tc\\d\x1b"), kDate),
              "[2025-03-14T09:26:53Z] a\\nb\\r\\tc\\\\d\\u001b\n");
}

TEST(SupportDiagnostics, RecordCreatesAPrivateFolderAndAppends)
{
    // The log is shared with other tests in the process, and records append to it, so the exact
    // comparison below needs a fresh file.
    QFile::remove(logFilePath());
    record(QStringLiteral("first"), kDate);
    record(QStringLiteral("second\nline"), kDate.addSecs(1));
    EXPECT_EQ(readFile(logFilePath()), "[2025-03-14T09:26:53Z] first\n"
                                       "[2025-03-14T09:26:54Z] second\\nline\n");
    // In Qt's permission flags the two lowest hex digits are group and others, so this asks that
    // neither may read, write or enter the folder.
    EXPECT_EQ(QFile::permissions(diagnosticsDirectoryPath()) & 0x0077, 0);
}

TEST(SupportDiagnostics, SummaryIsLocaleFreeAndReportsVerbose)
{
    // Both the Qt default locale and the C locale are switched, since number formatting can go
    // through either one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case
    {
        const char* name;
        double verboseUntil;
        // The end time is exclusive: ten seconds after the summary's date still counts as on,
        // while an end equal to the date has expired. Zero means off.
        const char* expected;
    } cases[] = {{"on", double(kDate.toSecsSinceEpoch()) + 10, "true"},
                 {"expired", double(kDate.toSecsSinceEpoch()), "false"},
                 {"off", 0, "false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryPreferences preferences;
        preferences.appearance = QStringLiteral("dark");
        preferences.verboseDiagnosticsUntil = c.verboseUntil;
        const QString expected =
            QStringLiteral("Brelvo Support Summary\n"
                           "Generated: 2025-03-14T09:26:53Z\n"
                           "\n"
                           "App\n"
                           "- Version: %1\n"
                           "- Commit: %2\n"
                           "- Bundle ID: com.brelvo.Brelvo\n"
                           "\n"
                           "System\n"
                           "- Operating system: Debian GNU/Linux 12, kernel 6.1.0\n"
                           "- Architecture: x86_64\n"
                           "- Processor count: 8\n"
                           "- Physical memory: 16.1 GB\n"
                           "\n"
                           "Preferences\n"
                           "- Appearance: dark\n"
                           "- Start Assistant at Launch: true\n"
                           "- Keyboard Event Debugger Enabled: false\n"
                           "- Verbose Diagnostics Enabled: %3\n"
                           "- Include Sanitized Project Snapshot: false\n"
                           "\n"
                           "Provider Credentials\n"
                           "- GIPHY: configured\n"
                           "- Unsplash: missing\n"
                           "- Pexels: missing\n"
                           "- Pixabay: missing\n"
                           "\n"
                           "Privacy\n"
                           "- This summary does not include API keys, media assets, project "
                           "text, or project files.\n")
                .arg(ReleaseInfo::version(), ReleaseInfo::sourceRevision(),
                     QLatin1String(c.expected));
        EXPECT_EQ(supportSummary(kDate, providers(), preferences, system()), expected);
    }
    // Locales hold for the whole process and would leak into later tests. The checks above do not
    // abort the test, so this is reached even when one of them fails.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    // The name uses UTC as well: 04:26:53 local time becomes 092653.
    EXPECT_EQ(defaultBundleName(kDate.toOffsetFromUtc(-5 * 3600)),
              "Brelvo-Support-20250314-092653.brelvosupport");
}

TEST(SupportDiagnostics, BundleNamesTakeTheExtensionExactlyOnce)
{
    const struct
    {
        const char* chosen;
        // Only the exact lower-case extension counts as present, so the upper-case one gets a
        // second, and a foreign one such as .zip is kept as part of the name.
        const char* written;
    } cases[] = {{"Report", "Report.brelvosupport"},
                 {"Report.brelvosupport", "Report.brelvosupport"},
                 {"Report.BRELVOSUPPORT", "Report.BRELVOSUPPORT.brelvosupport"},
                 {"Report.zip", "Report.zip.brelvosupport"}};
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const auto result =
            exportSupportBundle(request(folder.filePath(QLatin1String(c.chosen)), {}));
        ASSERT_TRUE(result.hasValue()) << result.error().toStdString();
        EXPECT_EQ(QFileInfo(result->path).fileName(), QLatin1String(c.written));
        // bundlePath must foretell the very path the export writes to, whichever form of the name
        // was chosen.
        EXPECT_EQ(bundlePath(folder.filePath(QLatin1String(c.chosen))), result->path);
    }
}

TEST(SupportDiagnostics, BundleHoldsItsFilesAndReplacesTheOldOneOnlyWhenComplete)
{
    QTemporaryDir folder;
    const QString log = writeFile(folder.path(), "log/diagnostics.log", "[x] event\n");
    const QString target = folder.filePath("Report.brelvosupport");
    // Makes the target an existing bundle with a file that no new export writes, so a merge of old
    // and new would be noticed.
    writeFile(target, "stale.txt", "old");

    // With the option on but no snapshot, four files; the old bundle is gone entirely.
    SupportBundleRequest r = request(folder.filePath("Report"), log);
    // The option alone adds no file; the request also has to carry a snapshot.
    r.includeSanitizedProjectSnapshot = true;
    auto result = exportSupportBundle(r);
    ASSERT_TRUE(result.hasValue()) << result.error().toStdString();
    EXPECT_EQ(entries(target), (QStringList{"README.txt", "diagnostics.log", "preferences.txt",
                                            "support-summary.txt"}));
    EXPECT_EQ(readFile(target + "/support-summary.txt"), readFile(target + "/preferences.txt"));
    EXPECT_EQ(readFile(target + "/diagnostics.log"), "[x] event\n");
    EXPECT_FALSE(readFile(target + "/README.txt").endsWith('\n'));
    // Nothing but the bundle and the log folder remains, so the place where the bundle was put
    // together is gone too.
    EXPECT_EQ(entries(folder.path()), (QStringList{"Report.brelvosupport", "log"}));

    // With a snapshot, five; a snapshot with a non-finite number is left out, not fatal.
    r.snapshot = SanitizedProjectSnapshot::build(envelopeWithSlides(1), kDate);
    result = exportSupportBundle(r);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(entries(target).size(), 5);
    EXPECT_FALSE(result->snapshotOmitted);
    // JSON has no way to write NaN, so the export drops the snapshot and sets snapshotOmitted. The
    // count falls back to four, which shows that the snapshot of the export before is not carried
    // over.
    r.snapshot->project.jpegQuality = std::numeric_limits<double>::quiet_NaN();
    result = exportSupportBundle(r);
    ASSERT_TRUE(result.hasValue());
    EXPECT_TRUE(result->snapshotOmitted);
    EXPECT_EQ(entries(target).size(), 4);

    // A failure half way (the log is a folder) leaves the old bundle and no staging folder.
    const QString brokenLog = folder.filePath("broken");
    QDir().mkpath(brokenLog);
    result = exportSupportBundle(request(folder.filePath("Report"), brokenLog));
    EXPECT_FALSE(result.hasValue());
    // Four files is what the export before left, so the failed one has not touched them.
    EXPECT_EQ(entries(target).size(), 4);
    EXPECT_EQ(entries(folder.path()), (QStringList{"Report.brelvosupport", "broken", "log"}));

    // Without a log file the bundle says so.
    result = exportSupportBundle(request(folder.filePath("Fresh"), folder.filePath("none.log")));
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(readFile(result->path + "/diagnostics.log"),
              "No local diagnostics log file exists yet.\n");
}

// The log is copied only when it is a regular file of a sane size; otherwise the bundle fails
// with the reason and nothing is left behind.
TEST(SupportDiagnostics, BundleRefusesALogThatIsALinkAFifoOrTooLarge)
{
    QTemporaryDir folder;
    const QString real = writeFile(folder.path(), "real.log", "[x] event\n");
    ASSERT_TRUE(QFile::link(real, folder.filePath("link.log")));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so an export
    // that opened the log without care would hang rather than return the error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("fifo.log")).constData(), 0600), 0);
    QFile large(folder.filePath("large.log"));
    // One byte over the limit: 64 shifted left by 20 is 67108864, and the file is 67108865 bytes
    // long.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize((qint64(64) << 20) + 1));
    large.close();

    const struct
    {
        const char* log;
        const char* message;
    } cases[] = {
        {"link.log", "The diagnostics log is not a regular file."},
        {"fifo.log", "The diagnostics log is not a regular file."},
        {"large.log", "The diagnostics log is larger than 64 MB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const auto result =
            exportSupportBundle(request(folder.filePath("Report"), folder.filePath(c.log)));
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error(), QString::fromUtf8(c.message));
        // The name is shared by the three cases, so a bundle left by one would also be seen by the
        // next.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("Report.brelvosupport")));
    }
}

TEST(SupportDiagnostics, ResetEmptiesTheFolderWithoutFollowingLinks)
{
    QTemporaryDir outside;
    const QString kept = writeFile(outside.path(), "keep/me.txt", "keep");
    ASSERT_TRUE(ensureDiagnosticsDirectory().hasValue());
    const QString folder = diagnosticsDirectoryPath();
    writeFile(folder, "old/notes.txt", "x");
    // The link leads to a folder outside; a recursive delete that went through it would remove
    // me.txt.
    QFile::link(outside.filePath("keep"), folder + "/link");
    record(QStringLiteral("before"), kDate);

    ASSERT_TRUE(resetDiagnosticLogs().hasValue());
    // The reset writes its own line after emptying the folder, so a new log with just that line is
    // expected and the earlier record is gone.
    EXPECT_EQ(entries(folder), QStringList{"diagnostics.log"});
    EXPECT_TRUE(readFile(logFilePath()).endsWith("] Pemmerith: reset diagnostic logs.\n"));
    EXPECT_EQ(readFile(logFilePath()).count('\n'), 1);
    EXPECT_EQ(readFile(kept), "keep");
}

TEST(SupportDiagnostics, ProviderStatusesNeverCarryAKey)
{
    // One key comes from the store and another from the environment, to show that either source
    // makes a provider count as configured.
    auto memory = std::make_unique<InMemorySecretStore>();
    memory->setItem(APIKeyStore::service(APIKeyProvider::pexels), APIKeyStore::kAccount,
                    "zqx-stored-secret");
    APIKeyStore::shared().setSecretStore(std::move(memory));
    qputenv("GIPHY_API_KEY", "zqx-env-secret");
    const QList<ProviderStatus> statuses = providerCredentialStatuses();
    // The statuses are already taken, so the variable and the in-memory store are removed before
    // the first check, and a failing one cannot leave them to later tests.
    qunsetenv("GIPHY_API_KEY");
    APIKeyStore::shared().setSecretStore(nullptr);

    EXPECT_EQ(statuses, (QList<ProviderStatus>{{"GIPHY", "configured"},
                                               {"Unsplash", "missing"},
                                               {"Pexels", "configured"},
                                               {"Pixabay", "missing"}}));
    QTemporaryDir folder;
    SupportBundleRequest r = request(folder.filePath("Keys"), {});
    r.providers = statuses;
    const auto result = exportSupportBundle(r);
    ASSERT_TRUE(result.hasValue());
    // Both fake keys share a prefix, so one search per file finds either of them.
    for (const QString& name : entries(result->path))
        EXPECT_FALSE(readFile(result->path + "/" + name).contains("zqx")) << name.toStdString();
}

TEST(SupportDiagnostics, AnExportedBundleSaysWhereItIsWhenNoFileManagerShowedIt)
{
    const struct
    {
        // The message is put together from parts: the file name comes first, then a note if the
        // snapshot was omitted, and last the containing folder, given only when no file manager
        // showed the bundle.
        bool snapshotOmitted;
        bool revealed;
        const char* message;
    } cases[] = {
        {false, true, "Exported Brelvo Support.zip."},
        {false, false,
         "Exported Brelvo Support.zip. No file manager could show it; it is in /home/ann/Desktop."},
        {true, false,
         "Exported Brelvo Support.zip. The project snapshot was left out: it holds a number that "
         "JSON cannot represent. No file manager could show it; it is in /home/ann/Desktop."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SupportBundleExport exported;
        exported.path = QStringLiteral("/home/ann/Desktop/Brelvo Support.zip");
        exported.snapshotOmitted = c.snapshotOmitted;
        exported.revealed = c.revealed;
        EXPECT_EQ(bundleExportedMessage(exported), QString::fromUtf8(c.message));
    }
}
