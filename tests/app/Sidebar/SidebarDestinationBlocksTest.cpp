/*
 * Checks that the page, metric card and empty state used by sidebar destinations keep the text
 * they are given, tags included, and apply their size and scroll settings.
 */
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"

namespace {

TEST(SidebarDestinationBlocks, ShowTheirTextsAsPlainText)
{
    // Created without a parent; once it is inside the page, Qt's parent ownership deletes it with
    // the page.
    auto* content = new QLabel(QStringLiteral("body"));
    SidebarDestinationContainer page(QStringLiteral("<b>Assets</b>"), QStringLiteral("3 assets"),
                                     content);
    EXPECT_EQ(page.title(), "<b>Assets</b>");
    EXPECT_EQ(page.content(), content);
    EXPECT_TRUE(page.isAncestorOf(content));
    for (QLabel* label : page.findChildren<QLabel*>()) {
        // This label belongs to the caller, so its text format is not the page's to set.
        if (label == content)
            continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }

    page.setMaxContentWidth(920);
    // The limit sits on the widget holding the content, not on the content itself.
    EXPECT_EQ(content->parentWidget()->maximumWidth(), 920);
    page.setShowsScrollIndicators(false);
    EXPECT_EQ(page.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    AssetLibraryMetricCard card(QStringLiteral("Total"), QStringLiteral("12"));
    EXPECT_EQ(card.value(), "12");
    EmptySidebarDestinationState empty(QStringLiteral("No Assets"), QStringLiteral("<i>x</i>"));
    EXPECT_GE(empty.minimumHeight(), 240);
    EXPECT_EQ(empty.message(), "<i>x</i>");
}

} // namespace
