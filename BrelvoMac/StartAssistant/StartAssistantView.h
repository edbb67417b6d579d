#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "BrelvoMac/StartAssistant/StartAssistantGlyphs.h"
#include "model/ProjectPreset.h"

class ElidedLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class StartAssistantPresetSelector;

// A start action: its glyph, titled symbol and subtitle on a card; the whole card clicks.
class StartAssistantActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    StartAssistantActionRow(const QString& title, const QString& subtitle, const QString& symbol,
                            QColor accent, StartAssistantVisualKind kind,
                            QWidget* parent = nullptr);
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_accent;
    ElidedLabel* m_subtitle = nullptr;
};

// The teaser of the planned brief-driven feature; it does nothing when clicked.
class StartAssistantComingSoonRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kOpacity = 0.72;

    explicit StartAssistantComingSoonRow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The start assistant's content: the brand column with the size selector and Open Project...,
// the start actions and recent projects, and the footer. It reports choices through its
// actions only; the one setting it writes is whether it shows at launch.
class StartAssistantView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 560;

    struct Actions
    {
        std::function<void(ProjectPreset)> onBlankProject;
        std::function<void(ProjectPreset)> onFrameworkProject;
        std::function<void()> onOpenProject;
        std::function<void(const QString&)> onOpenRecentProject;
        std::function<void()> onOpenSettings;
    };

    StartAssistantView(QStringList recentProjectURLs, Actions actions, QWidget* parent = nullptr);

    ProjectPreset selectedPreset() const;
    StartAssistantPresetSelector* presetSelector() const { return m_selector; }
    StartAssistantActionRow* blankProjectRow() const { return m_blank; }
    StartAssistantActionRow* frameworkRow() const { return m_framework; }
    QPushButton* openProjectButton() const { return m_open; }
    QCheckBox* showAtLaunchCheckBox() const { return m_showAtLaunch; }
    QPushButton* settingsLink() const { return m_settings; }
    // The rows of the recent panel, in order.
    QList<QAbstractButton*> recentProjectRows() const { return m_recentRows; }
    QStringList recentProjectURLs() const { return m_recentProjectURLs; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* brandPanel();
    QWidget* startColumn();
    QWidget* recentProjectsPanel();
    QWidget* footer();
    void refreshShowAtLaunch();

    QStringList m_recentProjectURLs;
    Actions m_actions;
    StartAssistantPresetSelector* m_selector = nullptr;
    StartAssistantActionRow* m_blank = nullptr;
    StartAssistantActionRow* m_framework = nullptr;
    QPushButton* m_open = nullptr;
    QCheckBox* m_showAtLaunch = nullptr;
    QPushButton* m_settings = nullptr;
    QList<QAbstractButton*> m_recentRows;
};
