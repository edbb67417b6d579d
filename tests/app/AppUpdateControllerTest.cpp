#include "BrelvoMac/AppUpdateController.h"

#include <QSettings>

#include <gtest/gtest.h>

TEST(AppUpdateController, ReadsTheFeedAndComparesVersionsNumerically)
{
    const auto entry = UpdateFeed::parse(
        R"({"version": "1.10.0", "releasePage": "https://example.org/releases/1.10"})");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->version, QStringLiteral("1.10.0"));
    EXPECT_EQ(entry->releasePage, QUrl("https://example.org/releases/1.10"));
    // Only an https page is ever opened.
    EXPECT_FALSE(UpdateFeed::parse(R"({"version": "2", "releasePage": "file:///etc/passwd"})")
                     ->releasePage.isValid());
    EXPECT_FALSE(UpdateFeed::parse(R"({"version": ""})").has_value());
    EXPECT_FALSE(UpdateFeed::parse("[]").has_value());

    EXPECT_TRUE(UpdateFeed::isNewer("1.10", "1.9.3"));
    EXPECT_FALSE(UpdateFeed::isNewer("0.1.0", "0.1"));
    EXPECT_FALSE(UpdateFeed::isNewer("0.0.9", "0.1.0"));
}

TEST(AppUpdateController, WithoutAFeedTheCheckSaysUpdatesComeWithThePackages)
{
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
        .remove(QLatin1String(UpdateFeed::kFeedURLKey));
    SoftwareUpdater updater(QStringLiteral("0.1.0"));
    CheckForUpdatesViewModel model(updater);
    EXPECT_TRUE(model.canCheckForUpdates());

    std::optional<SoftwareUpdater::Outcome> outcome;
    QObject::connect(&updater, &SoftwareUpdater::finished,
                     [&](const SoftwareUpdater::Result& result) { outcome = result.outcome; });
    updater.checkForUpdates();
    EXPECT_EQ(outcome, SoftwareUpdater::Outcome::noFeed);
    EXPECT_TRUE(updater.canCheckForUpdates());

    // A feed that is not https is no feed.
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
        .setValue(QLatin1String(UpdateFeed::kFeedURLKey), QStringLiteral("http://example.org/f"));
    EXPECT_FALSE(SoftwareUpdater::feedURL().has_value());
}
