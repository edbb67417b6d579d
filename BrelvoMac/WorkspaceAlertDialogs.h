#pragma once

#include "BrelvoMac/WorkspaceAlert.h"

class QMessageBox;
class QWidget;

// The window-modal message boxes and input dialogs that show WorkspaceAlert and
// WorkspaceTextPrompt over a window.
namespace WorkspaceAlertDialogs {

// Shows the alert modal to the parent's window and answers the chosen button's index (the
// escape button when the box is closed otherwise).
int exec(const WorkspaceAlert& alert, QWidget* parent);
std::optional<QString> exec(const WorkspaceTextPrompt& prompt, QWidget* parent);

// Closes the parent's shown alerts of that identifier as if Escape was pressed.
void dismiss(QWidget* parent, const QString& identifier);

// Gives the keyboard focus to the box's default button once it shows, so that Return or Space
// answer it and a screen reader speaks that button first.
void focusDefaultButton(QMessageBox& box);

// A presenter that shows its alerts over the parent.
WorkspaceAlertPresenter presenter(QWidget* parent);

} // namespace WorkspaceAlertDialogs
