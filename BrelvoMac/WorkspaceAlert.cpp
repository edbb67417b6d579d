/*
 * Builds the common alerts as plain data and passes alerts and prompts to whichever functions the
 * presenter was given. Answers are indexes into the alert's button list, so button order is part
 * of the contract.
 */
#include "BrelvoMac/WorkspaceAlert.h"

#include <QCoreApplication>

#include <utility>

WorkspaceAlert WorkspaceAlert::notice(Icon icon, const QString& title,
                                      const QString& informativeText)
{
    WorkspaceAlert alert;
    alert.icon = icon;
    alert.title = title;
    alert.informativeText = informativeText;
    // Both button indexes keep their default of 0, so Enter and Escape each press OK.
    alert.buttons = {{QCoreApplication::translate("WorkspaceAlert", "OK"), Role::accept}};
    return alert;
}

WorkspaceAlert WorkspaceAlert::confirmation(Icon icon, const QString& title,
                                            const QString& informativeText, const QString& action,
                                            Role actionRole, bool actionIsDefault)
{
    WorkspaceAlert alert;
    alert.icon = icon;
    alert.title = title;
    alert.informativeText = informativeText;
    // The action is index 0 and Cancel index 1. Escape is set to 1 below, so it never triggers the
    // action, even when Enter does.
    alert.buttons = {{action, actionRole},
                     {QCoreApplication::translate("WorkspaceAlert", "Cancel"), Role::reject}};
    alert.defaultButton = actionIsDefault ? 0 : 1;
    alert.escapeButton = 1;
    return alert;
}

WorkspaceAlertPresenter::WorkspaceAlertPresenter(AlertFunction alert, PromptFunction prompt)
    : m_alert(std::move(alert))
    , m_prompt(std::move(prompt))
{}

int WorkspaceAlertPresenter::present(const WorkspaceAlert& alert) const
{
    if (!m_alert)
        return alert.escapeButton;
    return m_alert(alert);
}

std::optional<QString> WorkspaceAlertPresenter::prompt(const WorkspaceTextPrompt& prompt) const
{
    if (!m_prompt)
        return std::nullopt;
    return m_prompt(prompt);
}
