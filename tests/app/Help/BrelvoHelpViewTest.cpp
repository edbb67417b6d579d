#include "BrelvoMac/Help/BrelvoHelpView.h"

#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "BrelvoMac/Help/HelpScreenshotLookup.h"
#include "icons/IconVectorCatalog.h"
#include "icons/SymbolIconMapping.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct OpenedLinks
{
    QList<QUrl> urls;
    OpenedLinks()
    {
        BrelvoHelpView::setLinkOpener([this](const QUrl& url) { urls.append(url); });
    }
    ~OpenedLinks() { BrelvoHelpView::setLinkOpener({}); }
};

QStringList labelTexts(const QWidget* page)
{
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST(BrelvoHelpView, OpensOnQuickStartAndMovesThroughEveryTopic)
{
    BrelvoHelpView view;
    view.show();
    ASSERT_EQ(view.sidebar()->count(), 15);
    EXPECT_EQ(view.selectedTopic(), HelpTopic::quickStart);
    ASSERT_EQ(view.sidebar()->selectedItems().size(), 1);
    EXPECT_EQ(view.sidebar()->selectedItems().constFirst()->text(), QStringLiteral("Quick Start"));

    for (int row = 0; row < view.sidebar()->count(); ++row) {
        view.sidebar()->setCurrentRow(row);
        const HelpTopic topic = HelpTopics::allCases().at(row);
        ASSERT_EQ(view.selectedTopic(), topic);
        auto* page = qobject_cast<HelpTopicDetailView*>(view.topicPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->topic(), topic);
        EXPECT_EQ(page->findChildren<HelpSectionView*>().size(),
                  HelpTopics::sections(topic).size());
        // The links cards sit on their own pages only.
        EXPECT_EQ(page->findChildren<SupportLinksView*>().size(), topic == HelpTopic::support);
        EXPECT_EQ(page->findChildren<APIKeyProviderLinksView*>().size(),
                  topic == HelpTopic::apiKeys);
        for (const QLabel* label : page->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }

    view.sidebar()->clearSelection();
    EXPECT_FALSE(view.selectedTopic().has_value());
    EXPECT_EQ(view.topicPage(), nullptr);
    const QLabel* empty = view.findChild<QLabel*>(QStringLiteral("emptyHelpSelection"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("Choose a Help Topic"));
}

TEST(BrelvoHelpView, BackticksAndMarkupShowAsTyped)
{
    BrelvoHelpView view;
    view.selectTopic(HelpTopic::icons);
    const QStringList texts = labelTexts(view.topicPage());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        return text.contains(QStringLiteral("editable `IconOverlay` objects"));
    }));
}

TEST(BrelvoHelpView, LinkRowsOpenTheirOwnAddressesOnly)
{
    OpenedLinks opened;
    BrelvoHelpView view;
    view.selectTopic(HelpTopic::apiKeys);
    const QList<HelpLinkRow*> rows = view.topicPage()->findChildren<HelpLinkRow*>();
    ASSERT_EQ(rows.size(), 4);
    QTest::mouseClick(rows.constFirst(), Qt::LeftButton);
    QTest::keyClick(rows.constLast(), Qt::Key_Space);
    EXPECT_EQ(opened.urls, (QList<QUrl>{APIKeyHelpProviders::url(APIKeyHelpProvider::unsplash),
                                        APIKeyHelpProviders::url(APIKeyHelpProvider::giphy)}));

    BrelvoHelpView::openLink(QUrl(QStringLiteral("http://brelvo.app/")));
    BrelvoHelpView::openLink(QUrl(QStringLiteral("file:///tmp/x")));
    EXPECT_EQ(opened.urls.size(), 2);
}

TEST(BrelvoHelpView, EverySymbolItDrawsHasAnIcon)
{
    QStringList symbols{"questionmark.circle", "checkmark.circle.fill", "link", "safari", "camera",
                        "arrow.down.doc",
                        // The start assistant's.
                        "folder", "rectangle.portrait", "rectangle.stack", "sparkles",
                        "chevron.right", "clock", "doc", "chevron.up.chevron.down",
                        "plus.circle.fill"};
    for (const HelpTopic topic : HelpTopics::allCases())
        symbols << HelpTopics::systemImage(topic);
    for (const QString& symbol : symbols) {
        // Its own icon, present in the shipped set, so it never draws the question mark.
        const auto icon = SymbolIconMapping::icon(symbol);
        ASSERT_TRUE(icon.has_value()) << symbol.toStdString();
        EXPECT_TRUE(IconVectorCatalog::definition(icon->provider, icon->name).has_value())
            << symbol.toStdString();
    }
}

TEST(HelpScreenshotLookup, WebpBeforePngAndUndecodableFilesAreMissing)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QStringList folders{first.path(), second.path()};
    EXPECT_FALSE(HelpScreenshotLookup::image(QStringLiteral("01-workspace-overview"), folders));

    QImage png(8, 4, QImage::Format_ARGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QDir(second.path()).filePath("01-workspace-overview.png")));
    // A broken WebP of the same name does not hide the PNG.
    writeFile(first.path(), "01-workspace-overview.webp", "not a picture");
    auto found = HelpScreenshotLookup::image(QStringLiteral("01-workspace-overview"), folders);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), QSize(8, 4));

    EXPECT_FALSE(
        HelpScreenshotLookup::image(QStringLiteral("../second/01-workspace-overview"), folders));

    if (!QImageWriter::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "no WebP image plugin";
    QImage webp(6, 6, QImage::Format_ARGB32);
    webp.fill(Qt::blue);
    ASSERT_TRUE(webp.save(QDir(second.path()).filePath("01-workspace-overview.webp"), "webp"));
    found = HelpScreenshotLookup::image(QStringLiteral("01-workspace-overview"), folders);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), QSize(6, 6));
}

TEST(HelpScreenshotLookup, EveryPictureTheTopicsNameIsBuiltIn)
{
    const QStringList builtIn{QStringLiteral(":/Documentation/Screenshots")};
    int pictures = 0;
    for (const HelpTopic topic : HelpTopics::allCases()) {
        for (const HelpSection& section : HelpTopics::sections(topic)) {
            if (!section.screenshot)
                continue;
            SCOPED_TRACE(section.screenshot->fileName.toStdString());
            const auto image = HelpScreenshotLookup::image(section.screenshot->fileName, builtIn);
            ASSERT_TRUE(image.has_value());
            // Small enough to ship: never wider than the help column needs.
            EXPECT_LE(image->width(), 1000);
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 17);
}
