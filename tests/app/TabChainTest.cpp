/*
 * Walks the Tab order of real windows and checks that a screen reader has a name for each stop,
 * and that keyboard letters do not clash. One helper collects the stops and a second one returns
 * those without a proper name, so a test compares the result with an empty list and a failure
 * prints the offenders. Hidden widgets are skipped, which is why the tests bring up each page, tab
 * or mode and let events run before they look.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/Settings/APIKeyStore.h"
#include "BrelvoMac/Settings/AppSettingsView.h"
#include "BrelvoMac/Sidebar/IconLibraryGridView.h"
#include "tests/app/ObjectsPanel/ObjectsPanelWindowFixture.h"

namespace {

// The widgets Tab stops at inside `root`, in the order it stops there.
QList<QWidget*> tabStops(QWidget* root)
{
    // The focus chain is a ring through the window, so the walk ends when it comes back to the
    // root. A continue in a do-while still evaluates the condition, so skipped widgets cannot make
    // it miss that end. The cap of 2000 stops bounds the list.
    QList<QWidget*> stops;
    QWidget* widget = root;
    do {
        widget = widget->nextInFocusChain();
        // A widget with a focus proxy hands its focus on, so the proxy is the real stop and is met
        // on its own in the chain. The policy is tested as a bit, which takes in strong focus but
        // not click focus.
        if (widget->window() != root->window() || !widget->isVisible() || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
            !root->isAncestorOf(widget))
            continue;
        stops.append(widget);
    } while (widget != root && stops.size() < 2000);
    return stops;
}

// Each stop a reader names as a label shows it: never empty, and a pop-up never by its choice.
QStringList unnamedStops(QWidget* root)
{
    QStringList unnamed;
    for (QWidget* stop : tabStops(root)) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stop);
        // A widget without an accessible interface gets an empty name and so is reported as
        // unnamed.
        const QString name = node ? node->text(QAccessible::Name) : QString();
        const QString what = QString::fromLatin1(stop->metaObject()->className()) + u' ' +
                             stop->objectName() + QStringLiteral(" \"") + name + u'"';
        // A combo box named by its current text would tell a listener the value but not what it
        // sets, so that is reported just like an empty name.
        if (name.trimmed().isEmpty())
            unnamed.append(what);
        else if (auto* combo = qobject_cast<QComboBox*>(stop);
                 combo && (name == combo->currentText() || name == combo->toolTip()))
            unnamed.append(what + QStringLiteral(" (named by its value or tooltip)"));
    }
    return unnamed;
}

} // namespace

TEST(TabChain, EveryStopOfTheSidebarPagesHasAName)
{
    ObjectsPanelWindowFixture::PanelWindow w(threeObjectSlide());
    w.window->resize(1440, 900);
    for (const WorkspaceSidebarSelection& page :
         {WorkspaceSidebarSelection::projectOverview(), WorkspaceSidebarSelection::slide("slide-1"),
          WorkspaceSidebarSelection::assets(), WorkspaceSidebarSelection::components(),
          WorkspaceSidebarSelection::icons(), WorkspaceSidebarSelection::credits(),
          WorkspaceSidebarSelection::giphy()}) {
        w.window->editState()->setSidebarSelection(page);
        QApplication::processEvents();
        // The whole window is walked for each page, so widgets around the page are checked again
        // in each state.
        EXPECT_EQ(unnamedStops(w.window.get()), QStringList()) << int(page.kind());
    }
}

TEST(TabChain, EveryStopOfSettingsTheFrameworkSheetAndTheComponentsModeHasAName)
{
    // A store of its own, backed by memory, keeps the settings view apart from the shared key
    // store.
    APIKeyStore store;
    store.setSecretStore(std::make_unique<InMemorySecretStore>());
    AppSettingsView settings(store, nullptr);
    settings.show();
    for (int tab = 0; tab < settings.tabs()->count(); ++tab) {
        settings.tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(unnamedStops(&settings), QStringList()) << tab;
    }

    CarouselFrameworkPickerView sheet(
        [](const CarouselFramework&, const CarouselFrameworkBrief&) {});
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(unnamedStops(&sheet), QStringList());

    ObjectsPanelWindowFixture::PanelWindow w(threeObjectSlide());
    for (const char* mode : {"objects", "groups", "components", "globalComponents"}) {
        w.view->findChild<QToolButton*>(QStringLiteral("objectPanelMode-") + QLatin1String(mode))
            ->click();
        w.settle();
        QWidget* panel = w.view->window();
        EXPECT_EQ(unnamedStops(panel), QStringList()) << mode;
    }
}

// Alt and a letter reach the sheet's buttons and the icon card's menu entries, one letter each.
TEST(TabChain, TheFrameworkSheetAndTheIconCardMenuHaveOneLetterEach)
{
    CarouselFrameworkPickerView sheet(
        [](const CarouselFramework&, const CarouselFrameworkBrief&) {});
    QList<QChar> letters;
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
        // A button whose text has no letter marked gives a null character and is left out of the
        // comparison.
        const QChar letter = CommandMenuMnemonics::mnemonic(button->text());
        if (!letter.isNull())
            letters.append(letter);
    }
    // At least one known letter must be found; otherwise an empty list would pass the uniqueness
    // check below.
    EXPECT_TRUE(letters.contains(u'u'));
    // A repeated letter makes the set smaller than the list: u, c, u is three letters but a set of
    // two.
    EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size());

    // The titles depend on whether the icon is a favorite, so both menus must have three different
    // letters.
    for (bool favorite : {false, true}) {
        const QStringList titles = IconLibraryGridView::menuTitles(favorite);
        ASSERT_EQ(titles.size(), 3);
        QSet<QChar> taken;
        for (const QString& title : titles) {
            EXPECT_FALSE(CommandMenuMnemonics::mnemonic(title).isNull()) << title.toStdString();
            taken.insert(CommandMenuMnemonics::mnemonic(title));
        }
        EXPECT_EQ(taken.size(), 3);
    }
}
