/*
 * Tests whether a web browser is found and what happens when a link is opened. Both parts replace
 * the system with functions of their own: lookups for commands and handlers in the first, an
 * opener in the second. No browser is needed or started.
 */
#include "BrelvoMac/ExternalLinks.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "BrelvoMac/CommandMenuMnemonics.h"

namespace {

struct BrowserCase
{
    const char* name;
    const char* browserVariable;
    QStringList commands; // what is on the PATH
    const char* handler;
    bool expected;
};

// Any one source is enough: the first word of BROWSER if that command exists, a known fallback
// command, or a registered handler. A BROWSER that names a missing command does not count by
// itself.
const BrowserCase kBrowserCases[] = {
    {"nothing at all", "", {}, "", false},
    {"BROWSER names a missing command", "nosuchbrowser --new-tab", {}, "", false},
    {"BROWSER names a command with arguments", "lynx-custom -n:other", {"lynx-custom"}, "", true},
    {"a fallback command", "", {"firefox-esr"}, "", true},
    {"a registered handler only", "", {}, "org.example.Browser.desktop", true},
};

} // namespace

TEST(ExternalLinks, FindsABrowserOnlyWhereOneExists)
{
    for (const BrowserCase& c : kBrowserCases) {
        SCOPED_TRACE(c.name);
        const QStringList commands = c.commands;
        const bool found = ExternalLinks::hasWebBrowser(
            QString::fromUtf8(c.browserVariable),
            [&commands](const QString& command) { return commands.contains(command); },
            [&c](const QString&) { return QString::fromUtf8(c.handler); });
        EXPECT_EQ(found, c.expected);
    }
}

// A link nothing could open says so with its address, and "Copy Address" puts it on the
// clipboard.
TEST(ExternalLinks, ALinkThatCannotBeOpenedIsReportedWithItsAddress)
{
    const QUrl url(QStringLiteral("https://example.org/help?topic=export"));
    ExternalLinks::setOpener([](const QUrl&) { return false; });
    // Emptied first, so that text left from before cannot satisfy the check below.
    QApplication::clipboard()->clear();
    QString shown;
    // Runs inside the alert's event loop, since open() does not return until the alert is closed.
    QTimer::singleShot(0, [&shown] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        shown = alert->text() + QLatin1Char('\n') + alert->informativeText();
        for (QAbstractButton* button : alert->buttons()) {
            // Compared without the mnemonic marker in the button's text.
            if (CommandMenuMnemonics::plain(button->text()) == QLatin1String("Copy Address"))
                button->click();
        }
    });
    EXPECT_FALSE(ExternalLinks::open(url, nullptr));
    EXPECT_TRUE(shown.contains(QLatin1String("The link could not be opened.")));
    EXPECT_TRUE(shown.contains(url.toDisplayString()));
    EXPECT_EQ(QApplication::clipboard()->text(), url.toString());

    QList<QUrl> opened;
    ExternalLinks::setOpener([&opened](const QUrl& link) {
        opened.append(link);
        return true;
    });
    EXPECT_TRUE(ExternalLinks::open(url, nullptr));
    EXPECT_EQ(opened, QList<QUrl>{url});
    // The opener outlives the test and refers to the local list, so it has to be taken out before
    // that list is destroyed.
    ExternalLinks::setOpener({});
}
