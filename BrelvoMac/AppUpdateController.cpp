#include "BrelvoMac/AppUpdateController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSettings>
#include <QVersionNumber>

#include "BrelvoMac/ExternalLinks.h"
#include "BrelvoMac/ReleaseInfo.h"

namespace {

constexpr int kTransferTimeoutMilliseconds = 15000;

} // namespace

std::optional<UpdateFeedEntry> UpdateFeed::parse(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString version = object.value(QLatin1String("version")).toString().trimmed();
    if (version.isEmpty() || QVersionNumber::fromString(version).isNull())
        return std::nullopt;
    UpdateFeedEntry entry{version, {}};
    const QUrl page(object.value(QLatin1String("releasePage")).toString(), QUrl::StrictMode);
    if (page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty())
        entry.releasePage = page;
    return entry;
}

bool UpdateFeed::isNewer(const QString& candidate, const QString& current)
{
    // Trailing zeros say nothing: "0.1.0" is "0.1".
    return QVersionNumber::compare(QVersionNumber::fromString(candidate).normalized(),
                                   QVersionNumber::fromString(current).normalized()) > 0;
}

SoftwareUpdater::SoftwareUpdater(QString currentVersion, QObject* parent)
    : QObject(parent)
    , m_currentVersion(std::move(currentVersion))
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setTransferTimeout(kTransferTimeoutMilliseconds);
}

std::optional<QUrl> SoftwareUpdater::feedURL()
{
    const QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const QUrl url(settings.value(QLatin1String(UpdateFeed::kFeedURLKey)).toString().trimmed(),
                   QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void SoftwareUpdater::checkForUpdates()
{
    if (m_checking)
        return;
    const auto url = feedURL();
    if (!url) {
        emit finished({Outcome::noFeed, std::nullopt, {}});
        return;
    }
    m_checking = true;
    emit canCheckForUpdatesChanged(false);
    QNetworkRequest request(*url);
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > UpdateFeed::kMaximumFeedBytes || total > UpdateFeed::kMaximumFeedBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish({Outcome::failed, std::nullopt, reply->errorString()});
            return;
        }
        const QByteArray body = reply->read(UpdateFeed::kMaximumFeedBytes + 1);
        const auto entry =
            body.size() > UpdateFeed::kMaximumFeedBytes ? std::nullopt : UpdateFeed::parse(body);
        if (!entry) {
            finish({Outcome::failed, std::nullopt, tr("The version feed could not be read.")});
            return;
        }
        const bool newer = UpdateFeed::isNewer(entry->version, m_currentVersion);
        finish({newer ? Outcome::updateAvailable : Outcome::upToDate, entry, {}});
    });
}

void SoftwareUpdater::finish(Result result)
{
    m_checking = false;
    emit canCheckForUpdatesChanged(true);
    emit finished(result);
}

void SoftwareUpdater::checkForUpdatesShowingResult(QWidget* parent)
{
    if (m_checking)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        this, &SoftwareUpdater::finished, this, [this, parent, connection](const Result& result) {
            disconnect(*connection);
            QMessageBox alert(parent);
            alert.setTextFormat(Qt::PlainText);
            alert.setWindowTitle(tr("Software Update"));
            switch (result.outcome) {
            case Outcome::noFeed:
                alert.setText(tr("Updates come with your system's packages."));
                alert.setInformativeText(tr("Brelvo %1 is installed. Use your system's package "
                                            "manager to update it.")
                                             .arg(m_currentVersion));
                break;
            case Outcome::upToDate:
                alert.setText(tr("Brelvo is up to date."));
                alert.setInformativeText(
                    tr("Version %1 is the newest version.").arg(m_currentVersion));
                break;
            case Outcome::updateAvailable:
                alert.setText(tr("Brelvo %1 is available.").arg(result.entry->version));
                alert.setInformativeText(tr("You have version %1.").arg(m_currentVersion));
                break;
            case Outcome::failed:
                alert.setIcon(QMessageBox::Warning);
                alert.setText(tr("The check for updates failed."));
                alert.setInformativeText(result.detail);
                break;
            }
            QPushButton* openPage = nullptr;
            if (result.outcome == Outcome::updateAvailable && result.entry->releasePage.isValid())
                openPage = alert.addButton(tr("Open Release Page"), QMessageBox::AcceptRole);
            alert.addButton(QMessageBox::Ok);
            alert.exec();
            if (openPage && alert.clickedButton() == openPage)
                ExternalLinks::open(result.entry->releasePage, parent);
        });
    checkForUpdates();
}

AppUpdateController::AppUpdateController(QObject* parent)
    : QObject(parent)
    , m_updater(new SoftwareUpdater(ReleaseInfo::version(), this))
{}

CheckForUpdatesViewModel::CheckForUpdatesViewModel(SoftwareUpdater& updater, QObject* parent)
    : QObject(parent)
{
    // The current value at once, then every change.
    m_canCheckForUpdates = updater.canCheckForUpdates();
    connect(&updater, &SoftwareUpdater::canCheckForUpdatesChanged, this, [this](bool canCheck) {
        if (canCheck == m_canCheckForUpdates)
            return;
        m_canCheckForUpdates = canCheck;
        emit canCheckForUpdatesChanged(canCheck);
    });
}
