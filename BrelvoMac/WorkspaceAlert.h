#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// An alert as the window asks it: the texts, the buttons in order and which of them Enter and
// Escape press. A presenter shows it and answers the index of the chosen button.
struct WorkspaceAlert
{
    enum class Icon { information, warning, critical };
    enum class Role { accept, destructive, reject };

    struct Button
    {
        QString title;
        Role role = Role::accept;

        bool operator==(const Button&) const = default;
    };

    Icon icon = Icon::warning;
    QString title; // the message, and the window title unless one is given
    QString windowTitle;
    QString informativeText;
    QString details; // below the message, behind "Show Details..." (error domains and codes)
    QList<Button> buttons;
    int defaultButton = 0;
    int escapeButton = 0;
    // Names the shown alert, so that an alert that lost its reason can be dismissed.
    QString identifier;

    // One "OK" button.
    static WorkspaceAlert notice(Icon icon, const QString& title, const QString& informativeText);
    // The action and "Cancel"; Enter presses the action only when `actionIsDefault`.
    static WorkspaceAlert confirmation(Icon icon, const QString& title,
                                       const QString& informativeText, const QString& action,
                                       Role actionRole, bool actionIsDefault);

    bool operator==(const WorkspaceAlert&) const = default;
};

// A one-line text question: the label, the current text and the two buttons.
struct WorkspaceTextPrompt
{
    QString title;
    QString label;
    QString text;
    QString placeholder;
    QString acceptTitle;
    QString cancelTitle;

    bool operator==(const WorkspaceTextPrompt&) const = default;
};

// Shows alerts and prompts. Without functions (tests, a window that is not interactive) every
// alert is answered with its escape button and every prompt is cancelled.
class WorkspaceAlertPresenter
{
public:
    using AlertFunction = std::function<int(const WorkspaceAlert&)>;
    using PromptFunction = std::function<std::optional<QString>(const WorkspaceTextPrompt&)>;

    WorkspaceAlertPresenter() = default;
    WorkspaceAlertPresenter(AlertFunction alert, PromptFunction prompt);

    int present(const WorkspaceAlert& alert) const;
    std::optional<QString> prompt(const WorkspaceTextPrompt& prompt) const;

private:
    AlertFunction m_alert;
    PromptFunction m_prompt;
};
