#include "BrelvoMac/Settings/AppSettingsView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "BrelvoMac/AppAppearanceMode.h"
#include "BrelvoMac/Settings/APIKeySettingsRow.h"

namespace {

struct SettingsFixture
{
    InMemorySecretStore* secrets = nullptr;
    APIKeyStore store;
    AppSettingsView view{store, nullptr};

    SettingsFixture()
    {
        auto memory = std::make_unique<InMemorySecretStore>();
        secrets = memory.get();
        store.setSecretStore(std::move(memory));
        view.show();
        view.tabs()->setCurrentIndex(2);
    }

    APIKeySettingsRow* row(APIKeyProvider provider) const
    {
        for (auto* row : view.findChildren<APIKeySettingsRow*>()) {
            if (row->provider() == provider)
                return row;
        }
        return nullptr;
    }
};

QLineEdit* field(QWidget* row)
{
    return row->findChild<QLineEdit*>(QStringLiteral("keyField"));
}

QPushButton* button(QWidget* row, const char* name)
{
    return row->findChild<QPushButton*>(QLatin1String(name));
}

QString statusText(QWidget* row)
{
    return row->findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

} // namespace

TEST(AppSettingsView, SavesAndClearsAKeyRow)
{
    SettingsFixture fixture;
    APIKeySettingsRow* row = fixture.row(APIKeyProvider::unsplash);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(fixture.view.findChildren<APIKeySettingsRow*>().size(), 4);
    EXPECT_EQ(fixture.view.findChildren<QFrame*>(QStringLiteral("rowDivider")).size(), 3);
    EXPECT_EQ(statusText(row), "Missing");
    EXPECT_EQ(field(row)->echoMode(), QLineEdit::Password);

    QTest::keyClicks(field(row), QStringLiteral("   "));
    EXPECT_FALSE(button(row, "saveButton")->isEnabled());
    field(row)->clear();
    QTest::keyClicks(field(row), QStringLiteral("  secret-key "));
    ASSERT_TRUE(button(row, "saveButton")->isEnabled());
    QTest::mouseClick(button(row, "saveButton"), Qt::LeftButton);
    EXPECT_EQ(statusText(row), "Stored");
    EXPECT_EQ(field(row)->text(), "  secret-key "); // as typed
    EXPECT_EQ(fixture.store.load(APIKeyProvider::unsplash), "secret-key");
    // The key shows nowhere but the field.
    for (QWidget* widget : fixture.view.findChildren<QWidget*>()) {
        EXPECT_FALSE(widget->toolTip().contains(QStringLiteral("secret")));
        EXPECT_FALSE(widget->accessibleName().contains(QStringLiteral("secret")));
    }

    auto* eye = row->findChild<QToolButton*>(QStringLiteral("showKeyToggle"));
    EXPECT_EQ(eye->toolTip(), "Show Key");
    eye->click();
    EXPECT_EQ(field(row)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), "Hide Key");

    QTest::mouseClick(button(row, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(statusText(row), "Missing");
    EXPECT_TRUE(field(row)->text().isEmpty());
    EXPECT_TRUE(fixture.secrets->items().isEmpty());

    // A failing store shows Failed with its message, and keeps the text.
    fixture.secrets->setFailure(SecretStoreError{SecretStoreError::Reason::unavailable, {}});
    QTest::keyClicks(field(row), QStringLiteral("other"));
    QTest::mouseClick(button(row, "saveButton"), Qt::LeftButton);
    EXPECT_EQ(statusText(row), "Failed");
    EXPECT_TRUE(row->findChild<QLabel*>(QStringLiteral("statusLabel"))
                    ->toolTip()
                    .startsWith(QStringLiteral("No secret store is available")));
    EXPECT_EQ(field(row)->text(), "other");
}

TEST(AppSettingsView, AnEnvironmentKeyStaysInForceAfterClear)
{
    qputenv("PIXABAY_API_KEY", " env-key ");
    SettingsFixture fixture;
    APIKeySettingsRow* row = fixture.row(APIKeyProvider::pixabay);
    row->load();
    EXPECT_EQ(statusText(row), "Environment");
    EXPECT_EQ(field(row)->text(), "env-key");
    QTest::mouseClick(button(row, "clearButton"), Qt::LeftButton);
    EXPECT_EQ(statusText(row), "Environment");
    qunsetenv("PIXABAY_API_KEY");
}

TEST(AppSettingsView, SwitchingTheAppearanceRepaintsEveryWindow)
{
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
        .remove(AppAppearance::kSettingsKey);
    AppAppearance::setDesktopColorScheme(DesktopColorScheme::noPreference);
    SettingsFixture fixture;
    QWidget other;
    const auto windowLightness = [&] {
        QCoreApplication::processEvents();
        return other.palette().color(QPalette::Window).lightness();
    };
    fixture.view.tabs()->setCurrentIndex(0);
    auto* general = fixture.view.findChild<GeneralSettingsPane*>();
    auto* dark = fixture.view.findChild<QAbstractButton*>(QStringLiteral("appearance-dark"));
    auto* automatic =
        fixture.view.findChild<QAbstractButton*>(QStringLiteral("appearance-automatic"));
    ASSERT_TRUE(general && dark && automatic);
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_GT(windowLightness(), 128);

    dark->click();
    EXPECT_EQ(QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
                  .value(AppAppearance::kSettingsKey)
                  .toString(),
              "dark");
    EXPECT_LT(windowLightness(), 128);

    // Automatic follows the desktop's scheme, also when it changes later.
    automatic->click();
    EXPECT_GT(windowLightness(), 128);
    AppAppearance::setDesktopColorScheme(DesktopColorScheme::dark);
    EXPECT_LT(windowLightness(), 128);
    AppAppearance::setDesktopColorScheme(DesktopColorScheme::light);
    EXPECT_GT(windowLightness(), 128);

    // An unrecognised stored value selects no segment and applies automatic.
    general->chooseAppearance(QStringLiteral("Dark"));
    EXPECT_FALSE(dark->isChecked() || automatic->isChecked());
    EXPECT_EQ(AppAppearance::appliedMode(), AppAppearanceMode::automatic);
    QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"))
        .remove(AppAppearance::kSettingsKey);
    AppAppearance::setDesktopColorScheme(DesktopColorScheme::noPreference);
}

namespace {

// A store that answers writes only when told, as the keyring does while it asks for its
// password.
class WaitingSecretStore : public InMemorySecretStore
{
public:
    void write(const QString& service, const QString& account, const QByteArray& data,
               WriteDone done) override
    {
        m_answer = [=, this] { InMemorySecretStore::write(service, account, data, done); };
    }
    void answer() { std::exchange(m_answer, {})(); }

private:
    std::function<void()> m_answer;
};

QString detailText(QWidget* row)
{
    QLabel* label = row->findChild<QLabel*>(QStringLiteral("detailLabel"));
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace

TEST(AppSettingsView, TheRowSaysInWordsWhyItStandsAsItDoes)
{
    // Without a secret store the row says so before anything fails.
    {
        APIKeyStore store;
        APIKeySettingsRow row(APIKeyProvider::giphy, store);
        row.show();
        EXPECT_EQ(statusText(&row), "Missing");
        EXPECT_TRUE(detailText(&row).startsWith(QStringLiteral("No secret store is available")));
        EXPECT_TRUE(detailText(&row).contains(QStringLiteral("GIPHY_API_KEY")));
    }

    // While the store has not answered, the row shows that it is saving and takes no second
    // change; the answer ends it.
    APIKeyStore store;
    auto waiting = std::make_unique<WaitingSecretStore>();
    WaitingSecretStore* secrets = waiting.get();
    store.setSecretStore(std::move(waiting));
    APIKeySettingsRow row(APIKeyProvider::giphy, store);
    row.show();
    EXPECT_TRUE(detailText(&row).isEmpty());
    QTest::keyClicks(field(&row), QStringLiteral("key-1"));
    QTest::mouseClick(button(&row, "saveButton"), Qt::LeftButton);
    EXPECT_EQ(statusText(&row), "Saving…");
    EXPECT_FALSE(detailText(&row).isEmpty());
    EXPECT_FALSE(button(&row, "saveButton")->isEnabled());
    EXPECT_FALSE(button(&row, "clearButton")->isEnabled());
    // Showing the row again meanwhile keeps the field and the state.
    row.hide();
    row.show();
    EXPECT_EQ(statusText(&row), "Saving…");
    EXPECT_EQ(field(&row)->text(), "key-1");

    secrets->answer();
    EXPECT_EQ(statusText(&row), "Stored");
    EXPECT_TRUE(detailText(&row).isEmpty());
    EXPECT_TRUE(button(&row, "saveButton")->isEnabled());
    EXPECT_EQ(store.load(APIKeyProvider::giphy), "key-1");
}
