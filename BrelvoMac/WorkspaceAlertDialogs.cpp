#include "BrelvoMac/WorkspaceAlertDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "BrelvoMac/CommandMenuMnemonics.h"

namespace {

QMessageBox::Icon boxIcon(WorkspaceAlert::Icon icon)
{
    switch (icon) {
    case WorkspaceAlert::Icon::information:
        return QMessageBox::Information;
    case WorkspaceAlert::Icon::warning:
        return QMessageBox::Warning;
    case WorkspaceAlert::Icon::critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::Warning;
}

QMessageBox::ButtonRole boxRole(WorkspaceAlert::Role role)
{
    switch (role) {
    case WorkspaceAlert::Role::accept:
        return QMessageBox::AcceptRole;
    case WorkspaceAlert::Role::destructive:
        return QMessageBox::DestructiveRole;
    case WorkspaceAlert::Role::reject:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// The box wraps its message only beyond about half the screen and sizes itself from the
// message's own minimum: a minimum set on the message would stop it wrapping and cut the line.
// The informative text always wraps, so it keeps 320 points rather than fold into a narrow
// column beside a short message.
void keepLinesWhole(QMessageBox& box)
{
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setMinimumWidth(320);
}

} // namespace

namespace WorkspaceAlertDialogs {

int exec(const WorkspaceAlert& alert, QWidget* parent)
{
    QMessageBox box(boxIcon(alert.icon),
                    alert.windowTitle.isEmpty() ? alert.title : alert.windowTitle, alert.title,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(alert.informativeText);
    if (!alert.details.isEmpty())
        box.setDetailedText(alert.details);
    box.setObjectName(alert.identifier);
    keepLinesWhole(box);
    // Each button answers to Alt and a letter of its own: "&Save", "&Don't Save", "&Cancel".
    QStringList titles;
    for (const WorkspaceAlert::Button& button : alert.buttons)
        titles.append(button.title);
    titles = CommandMenuMnemonics::marked(titles);
    QList<QPushButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i)
        buttons.append(box.addButton(titles.at(i), boxRole(alert.buttons.at(i).role)));
    if (alert.defaultButton >= 0 && alert.defaultButton < buttons.size())
        box.setDefaultButton(buttons.at(alert.defaultButton));
    if (alert.escapeButton >= 0 && alert.escapeButton < buttons.size())
        box.setEscapeButton(buttons.at(alert.escapeButton));
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    focusDefaultButton(box);
    box.exec();
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return chosen >= 0 ? chosen : alert.escapeButton;
}

std::optional<QString> exec(const WorkspaceTextPrompt& prompt, QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(prompt.title);
    dialog.setLabelText(prompt.label);
    dialog.setTextValue(prompt.text);
    const QStringList titles =
        CommandMenuMnemonics::marked({prompt.acceptTitle, prompt.cancelTitle});
    dialog.setOkButtonText(titles.at(0));
    dialog.setCancelButtonText(titles.at(1));
    dialog.setWindowModality(Qt::WindowModal);
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setPlaceholderText(prompt.placeholder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void focusDefaultButton(QMessageBox& box)
{
    // The box picks a default for standard buttons only when it shows, and an alert shown
    // from a menu or a sheet's end may come up while its window is not yet active.
    const QPointer<QMessageBox> guard(&box);
    const auto focus = [guard](bool activate) {
        if (!guard)
            return;
        // A prompt that just closed may hand the activation back to its window after the box
        // showed: the box takes it back.
        if (activate && guard->isVisible() && !guard->isActiveWindow()) {
            guard->raise();
            guard->activateWindow();
        }
        if (QPushButton* button = guard->defaultButton())
            button->setFocus(Qt::OtherFocusReason);
    };
    focus(false);
    QTimer::singleShot(0, &box, [focus] { focus(true); });
    // A menu or panel that closes late (a row's menu in a tool window, a file dialog) may
    // take the activation back to a window the box blocks, where no key reaches anything:
    // while the box is the modal one, it takes the activation back, a few times at most.
    auto takenBack = std::make_shared<int>(0);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box,
                     [guard, focus, takenBack](QWindow* window) {
                         if (!guard || !window || !guard->isVisible() || *takenBack >= 5 ||
                             window == guard->windowHandle() ||
                             QApplication::activeModalWidget() != guard.data())
                             return;
                         ++*takenBack;
                         focus(true);
                     });
}

WorkspaceAlertPresenter presenter(QWidget* parent)
{
    const QPointer<QWidget> guard(parent);
    return WorkspaceAlertPresenter(
        [guard](const WorkspaceAlert& alert) { return exec(alert, guard.data()); },
        [guard](const WorkspaceTextPrompt& prompt) { return exec(prompt, guard.data()); });
}

void dismiss(QWidget* parent, const QString& identifier)
{
    if (!parent || identifier.isEmpty())
        return;
    for (QMessageBox* box : parent->findChildren<QMessageBox*>(identifier))
        box->reject();
}

} // namespace WorkspaceAlertDialogs
