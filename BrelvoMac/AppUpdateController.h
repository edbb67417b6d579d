#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// A version feed's answer: the newest version and the page that describes it.
struct UpdateFeedEntry
{
    QString version;
    QUrl releasePage;

    bool operator==(const UpdateFeedEntry&) const = default;
};

namespace UpdateFeed {

inline const char* const kFeedURLKey = "softwareUpdateFeedURL";
inline constexpr qint64 kMaximumFeedBytes = 64 * 1024;

// {"version": "1.2.0", "releasePage": "https://..."}; only an https release page is kept.
std::optional<UpdateFeedEntry> parse(const QByteArray& bytes);
// Compares dot-separated numeric versions ("1.10" is newer than "1.9"); a missing part is 0.
bool isNewer(const QString& candidate, const QString& current);

} // namespace UpdateFeed

// Checks a version feed for a newer release and offers its page; it never downloads or runs
// anything. The feed address is the setting "softwareUpdateFeedURL"; without one, updates come
// with the system's packages.
class SoftwareUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    enum class Outcome { noFeed, upToDate, updateAvailable, failed };
    struct Result
    {
        Outcome outcome = Outcome::noFeed;
        std::optional<UpdateFeedEntry> entry;
        QString detail; // the failure's text
    };

    explicit SoftwareUpdater(QString currentVersion, QObject* parent = nullptr);

    bool canCheckForUpdates() const { return !m_checking; }
    // The stored feed address; only https counts.
    static std::optional<QUrl> feedURL();

    // Starts a check; the finished signal tells how it went.
    void checkForUpdates();
    // A check the user asked for: shows what it found.
    void checkForUpdatesShowingResult(QWidget* parent);

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void finished(const SoftwareUpdater::Result& result);

private:
    void finish(Result result);

    QString m_currentVersion;
    QNetworkAccessManager* m_network = nullptr;
    bool m_checking = false;
};

// The application's update controller: one updater, started with the application.
class AppUpdateController : public QObject
{
    Q_OBJECT

public:
    explicit AppUpdateController(QObject* parent = nullptr);
    SoftwareUpdater& updater() { return *m_updater; }

private:
    SoftwareUpdater* m_updater;
};

// Mirrors whether the updater can check now, for the "Check for Updates..." item.
class CheckForUpdatesViewModel : public QObject
{
    Q_OBJECT

public:
    explicit CheckForUpdatesViewModel(SoftwareUpdater& updater, QObject* parent = nullptr);
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    bool m_canCheckForUpdates = false;
};
