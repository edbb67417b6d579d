#pragma once

#include <QWidget>

class APIKeyStore;
class APIKeySettingsRow;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QTabWidget;

// The General tab: the appearance mode and the start assistant at launch.
class GeneralSettingsPane : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralSettingsPane(QWidget* parent = nullptr);

    // Stores the raw value and applies the mode at once.
    void chooseAppearance(const QString& rawValue);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QButtonGroup* m_modes = nullptr;
    QLabel* m_description = nullptr;
    QCheckBox* m_startAssistant = nullptr;
};

// The Support tab: the support package's actions and the diagnostics options.
class SupportSettingsPane : public QWidget
{
    Q_OBJECT

public:
    explicit SupportSettingsPane(QWidget* parent = nullptr);

    QString statusMessage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setStatusMessage(const QString& message);
    void refresh();

    QCheckBox* m_includeSnapshot = nullptr;
    QCheckBox* m_verbose = nullptr;
    QLabel* m_status = nullptr;
};

// The API Keys tab: one row per provider.
class APIKeysSettingsPane : public QWidget
{
    Q_OBJECT

public:
    explicit APIKeysSettingsPane(APIKeyStore& store, QWidget* parent = nullptr);

    QList<APIKeySettingsRow*> rows() const { return m_rows; }

private:
    QList<APIKeySettingsRow*> m_rows;
};

// The settings window: General, Support and API Keys. Every choice is stored as it is made.
class AppSettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit AppSettingsView(QWidget* parent = nullptr);
    AppSettingsView(APIKeyStore& store, QWidget* parent);

    QTabWidget* tabs() const { return m_tabs; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // Symbols are drawn in the palette's text colour, so they follow a change of appearance.
    void updateIcons();

    QTabWidget* m_tabs = nullptr;
};
