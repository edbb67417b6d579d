/*
 * Checks that start requests left in QSettings are handed over once: consuming a key removes it,
 * whether or not its text is recognised. Both tests open the same persistent store, so each key
 * they set is consumed before they end and cannot leak into the next test.
 */
#include "BrelvoMac/StartAssistantPending.h"

#include <QSettings>

#include <gtest/gtest.h>

TEST(StartAssistantPending, LegacyFormatKeyIsMatchedAtWidth1080AndAlwaysRemoved)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const QString formatKey = QLatin1String(StartAssistantPendingProjectSettings::kFormatKey);
    const struct
    {
        const char* stored;
        // At width 1080, 9:16 is 1080 by 1920 and 4:5 is 1080 by 1350, while 16:9 would be 607.5
        // high and comes back as custom. An empty optional means the text itself was not accepted:
        // the trailing space in "9:16 " is enough, as nothing is trimmed.
        std::optional<ProjectPreset> preset;
    } cases[] = {{"9:16", ProjectPreset::storyReel},
                 {"16:9", ProjectPreset::custom},
                 {"1:1", ProjectPreset::square},
                 {"4:5", ProjectPreset::instagramPortrait},
                 {"9:16 ", std::nullopt},
                 {"portrait", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setValue(formatKey, QString::fromLatin1(c.stored));
        EXPECT_EQ(StartAssistantPendingProjectSettings::consumePreset(settings), c.preset);
        EXPECT_FALSE(settings.contains(formatKey));
    }
    EXPECT_FALSE(StartAssistantPendingProjectSettings::consumePreset(settings).has_value());
}

TEST(StartAssistantPending, ActionAndPresetAreReadOnce)
{
    QSettings settings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
    const QString actionKey = QLatin1String(StartAssistantPendingActions::kActionKey);
    const QString presetKey = QLatin1String(StartAssistantPendingProjectSettings::kPresetKey);
    // Matching is case-sensitive, and the misspelt action is dropped rather than kept for a later
    // read.
    settings.setValue(actionKey, QStringLiteral("Framework"));
    EXPECT_FALSE(StartAssistantPendingActions::consume(settings).has_value());
    EXPECT_FALSE(settings.contains(actionKey));
    settings.setValue(actionKey, QStringLiteral("framework"));
    EXPECT_EQ(StartAssistantPendingActions::consume(settings),
              StartAssistantPendingAction::framework);
    EXPECT_FALSE(StartAssistantPendingActions::consume(settings).has_value());

    // A preset key wins and leaves the legacy key for the next reading.
    settings.setValue(presetKey, QStringLiteral("youtube-hd"));
    settings.setValue(QLatin1String(StartAssistantPendingProjectSettings::kFormatKey), "1:1");
    EXPECT_EQ(StartAssistantPendingProjectSettings::consumePreset(settings),
              ProjectPreset::youtubeHD);
    EXPECT_EQ(StartAssistantPendingProjectSettings::consumePreset(settings), ProjectPreset::square);
    // The legacy key was used up by the read before, so no older format can stand in for the
    // unknown name here.
    settings.setValue(presetKey, QStringLiteral("TikTok"));
    EXPECT_FALSE(StartAssistantPendingProjectSettings::consumePreset(settings).has_value());
    EXPECT_FALSE(settings.contains(presetKey));
}
