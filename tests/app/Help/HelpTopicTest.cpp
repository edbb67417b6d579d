#include "BrelvoMac/Help/HelpTopic.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every text a reader can see on the help pages.
QStringList allTexts()
{
    QStringList texts;
    for (const HelpTopic topic : HelpTopics::allCases()) {
        texts << HelpTopics::title(topic) << HelpTopics::summary(topic);
        for (const HelpSection& section : HelpTopics::sections(topic)) {
            texts << section.title << section.body.value_or(QString()) << section.items;
            for (const HelpReference& reference : section.references)
                texts << reference.title << reference.detail;
            if (section.screenshot)
                texts << section.screenshot->caption;
        }
    }
    for (const APIKeyHelpProvider provider : APIKeyHelpProviders::allCases())
        texts << APIKeyHelpProviders::linkTitle(provider) << APIKeyHelpProviders::detail(provider);
    return texts;
}

const HelpSection* sectionTitled(const QList<HelpSection>& sections, const QString& title)
{
    for (const HelpSection& section : sections) {
        if (section.title == title)
            return &section;
    }
    return nullptr;
}

} // namespace

TEST(HelpTopic, FifteenTopicsInSidebarOrderWithTheirSectionCounts)
{
    const struct
    {
        HelpTopic topic;
        const char* rawValue;
        const char* title;
        int sections;
    } expected[] = {
        {HelpTopic::quickStart, "quickStart", "Quick Start", 2},
        {HelpTopic::workspace, "workspace", "Workspace", 3},
        {HelpTopic::slides, "slides", "Slides and Layout", 3},
        {HelpTopic::frameworks, "frameworks", "Frameworks", 5},
        {HelpTopic::media, "media", "Media", 5},
        {HelpTopic::icons, "icons", "Icons & Emojis", 4},
        {HelpTopic::apiKeys, "apiKeys", "API Keys", 3},
        {HelpTopic::textObjects, "textObjects", "Text and Objects", 10},
        {HelpTopic::objectGroupsComponents, "objectGroupsComponents", "Object Groups & Components",
         7},
        {HelpTopic::preview, "preview", "Preview", 2},
        {HelpTopic::transitions, "transitions", "Transitions & Ken Burns", 8},
        {HelpTopic::exportTopic, "export", "Export", 3},
        {HelpTopic::phoneWorkflows, "phoneWorkflows", "Phone Photo Workflows", 5},
        {HelpTopic::privacy, "privacy", "Privacy", 2},
        {HelpTopic::support, "support", "Support", 1},
    };
    ASSERT_EQ(HelpTopics::allCases().size(), 15);
    int total = 0;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(expected[i].rawValue);
        EXPECT_EQ(HelpTopics::allCases().at(i), expected[i].topic);
        EXPECT_EQ(HelpTopics::rawValue(expected[i].topic), QLatin1String(expected[i].rawValue));
        EXPECT_EQ(HelpTopics::fromRawValue(QString::fromLatin1(expected[i].rawValue)),
                  expected[i].topic);
        EXPECT_EQ(HelpTopics::title(expected[i].topic), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(HelpTopics::sections(expected[i].topic).size(), expected[i].sections);
        EXPECT_FALSE(HelpTopics::summary(expected[i].topic).isEmpty());
        total += int(HelpTopics::sections(expected[i].topic).size());
    }
    EXPECT_EQ(total, 63);
    for (const char* raw : {"APIKeys", "", "apiKeys ", "exportTopic"})
        EXPECT_FALSE(HelpTopics::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST(HelpTopic, EachReadBuildsNewIdsWithTheSameTexts)
{
    for (const HelpTopic topic : HelpTopics::allCases()) {
        const QList<HelpSection> first = HelpTopics::sections(topic);
        const QList<HelpSection> second = HelpTopics::sections(topic);
        ASSERT_EQ(first.size(), second.size());
        for (int i = 0; i < first.size(); ++i) {
            EXPECT_TRUE(first.at(i).hasSameContent(second.at(i)));
            EXPECT_NE(first.at(i).id, second.at(i).id);
            EXPECT_FALSE(first.at(i).id.isNull());
        }
    }
}

TEST(HelpTopic, SectionShapesThatTheCardsDependOn)
{
    // Items straight under the title.
    const struct
    {
        HelpTopic topic;
        const char* title;
    } withoutBody[] = {{HelpTopic::workspace, "Window Areas"},
                       {HelpTopic::exportTopic, "Export Types"},
                       {HelpTopic::privacy, "Local-First Defaults"},
                       {HelpTopic::textObjects, "Object Commands"}};
    for (const auto& c : withoutBody) {
        const QList<HelpSection> sections = HelpTopics::sections(c.topic);
        const HelpSection* section = sectionTitled(sections, QLatin1String(c.title));
        ASSERT_NE(section, nullptr) << c.title;
        EXPECT_FALSE(section->body.has_value()) << c.title;
        EXPECT_FALSE(section->items.isEmpty()) << c.title;
    }
    const QList<HelpSection> workspace = HelpTopics::sections(HelpTopic::workspace);
    const HelpSection* files = sectionTitled(workspace, QStringLiteral("Project Files"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->body.has_value());
    EXPECT_TRUE(files->items.isEmpty());
    ASSERT_TRUE(files->screenshot.has_value());
    EXPECT_EQ(files->screenshot->fileName, QStringLiteral("10-project-overview"));
    EXPECT_TRUE(workspace.constLast().body.value_or(QString()).startsWith(
        QStringLiteral("`Project > Import Web Project...` converts")));

    const QList<HelpSection> exportSections = HelpTopics::sections(HelpTopic::exportTopic);
    QStringList exportTitles;
    for (const HelpSection& section : exportSections)
        exportTitles << section.title;
    EXPECT_EQ(exportTitles,
              (QStringList{"Export Types", "MP4 Encoding Details", "Output Consistency"}));
}

TEST(HelpTopic, ReferencesOnlyWhereThePagesNameSourcesAndEveryLinkIsHttps)
{
    QStringList withReferences;
    for (const HelpTopic topic : HelpTopics::allCases()) {
        for (const HelpSection& section : HelpTopics::sections(topic)) {
            if (section.references.isEmpty())
                continue;
            withReferences << HelpTopics::rawValue(topic) + QLatin1Char('/') + section.title;
            QSet<QString> addresses;
            for (const HelpReference& reference : section.references) {
                EXPECT_TRUE(isOpenableHelpLink(reference.url))
                    << reference.url.toString().toStdString();
                addresses.insert(reference.url.toString());
            }
            EXPECT_EQ(addresses.size(), section.references.size()) << section.title.toStdString();
        }
    }
    EXPECT_EQ(withReferences,
              (QStringList{"frameworks/Research Sources", "phoneWorkflows/iPhone to Computer",
                           "phoneWorkflows/Android with LocalSend"}));
    EXPECT_EQ(sectionTitled(HelpTopics::sections(HelpTopic::frameworks),
                            QStringLiteral("Research Sources"))
                  ->references.size(),
              7);

    QStringList titles;
    for (const APIKeyHelpProvider provider : APIKeyHelpProviders::allCases()) {
        titles << APIKeyHelpProviders::linkTitle(provider);
        EXPECT_TRUE(isOpenableHelpLink(APIKeyHelpProviders::url(provider)));
    }
    EXPECT_EQ(titles, (QStringList{"Unsplash Developers", "Pexels API", "Pixabay API Documentation",
                                   "GIPHY Developers"}));
    EXPECT_EQ(APIKeyHelpProviders::url(APIKeyHelpProvider::pixabay).path(),
              QStringLiteral("/api/docs/"));

    for (const char* refused : {"http://example.com/", "file:///etc/passwd", "javascript:alert(1)",
                                "https://user:secret@example.com/", "https:///no-host", ""})
        EXPECT_FALSE(isOpenableHelpLink(QUrl(QString::fromLatin1(refused)))) << refused;
}

TEST(HelpTopic, TextsNameNothingOfAnotherDesktop)
{
    // Its key store, its modifier keys, its file manager and its photo tools.
    const QRegularExpression foreign(
        QStringLiteral("Keychain|macOS|\\bMac\\b|\\bOption\\b|Command-|\\bCmd\\b|\\x{2318}|"
                       "AirDrop|iCloud|Finder|Apple|SF Symbols is|system color|floating"));
    for (const QString& text : allTexts())
        EXPECT_FALSE(foreign.match(text).hasMatch()) << text.toStdString();
    // Menu paths as this application has them.
    for (const QString& text : allTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral("Project > Create Slides")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Insert >"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Brelvo > Settings"))) << text.toStdString();
    }
}

TEST(SlideTransitionHelp, FormattedDurationRoundsToTenthsHalvesAway)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{1.0, "1s"},    {0.0, "0s"},    {0.8, "0.8s"},  {0.55, "0.6s"},
                 {0.65, "0.7s"}, {0.75, "0.8s"}, {1.25, "1.3s"}, {2.0, "2s"}};
    for (const auto& c : cases)
        EXPECT_EQ(SlideTransitionHelp::formattedDuration(c.seconds), QLatin1String(c.text))
            << c.seconds;
}

TEST(SlideTransitionHelp, ItemsFollowTheTransitionTable)
{
    EXPECT_TRUE(SlideTransitionHelp::helpItems({}).isEmpty());
    EXPECT_EQ(SlideTransitionHelp::helpItems({SlideTransition::none}),
              QList<QString>{"Cut: instant handoff from one slide to the next. No transition "
                             "frames are rendered."});
    EXPECT_EQ(SlideTransitionHelp::helpItems({SlideTransition::fade, SlideTransition::wipeLeft}),
              (QList<QString>{"Fade: fades the outgoing slide down through black, then brings the "
                              "next slide in. Default duration: 0.8s.",
                              "Wipe Left: reveals the next slide with a clipped edge moving left. "
                              "Default duration: 0.6s."}));
    for (const SlideTransition transition : allSlideTransitions()) {
        const QString description = SlideTransitionHelp::helpDescription(transition);
        ASSERT_FALSE(description.isEmpty()) << rawValue(transition).toStdString();
        EXPECT_TRUE(description.at(0).isLower()) << description.toStdString();
        EXPECT_TRUE(description.endsWith(QLatin1Char('.'))) << description.toStdString();
    }
}

TEST(SlideTransitionHelp, TransitionsPageNamesEveryTransitionButPushOnce)
{
    const QList<HelpSection> sections = HelpTopics::sections(HelpTopic::transitions);
    QStringList items;
    for (int i = 4; i < 8; ++i)
        items << sections.at(i).items;
    ASSERT_EQ(items.size(), 52);
    QStringList expected;
    for (const SlideTransition transition : allSlideTransitions()) {
        if (transition != SlideTransition::push)
            expected << SlideTransitionHelp::helpItems({transition});
    }
    QStringList sortedItems = items;
    sortedItems.sort();
    expected.sort();
    EXPECT_EQ(sortedItems, expected);
    EXPECT_TRUE(items.constFirst().startsWith(QStringLiteral("Cut: ")));
    EXPECT_TRUE(items.constFirst().endsWith(QStringLiteral("No transition frames are rendered.")));
    // Edge wipes round 0.55 s up; corner and diagonal wipes show 0.7 s.
    const QStringList wipes = sections.at(5).items;
    for (int i = 0; i < wipes.size(); ++i)
        EXPECT_TRUE(wipes.at(i).endsWith(i < 4 ? QStringLiteral("Default duration: 0.6s.")
                                               : QStringLiteral("Default duration: 0.7s.")))
            << wipes.at(i).toStdString();
}
