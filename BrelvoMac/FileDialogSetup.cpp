/*
 * Gives the application's file dialogs a common start folder, message, size and return of focus.
 * The calls go in order: prepare() before the dialog is shown, exec() to run it, and remember()
 * once something was chosen. What remember() stores is what the next prepare() reads, with one
 * folder for each kind of file but a single size shared by all kinds.
 */
#include "BrelvoMac/FileDialogSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

#include "BrelvoMac/FocusReturn.h"

namespace {

// Returns a new object on each call; QSettings objects for the same organization and application
// see each other's changes at once within the process.
QSettings settings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

QString folderKey(const QString& kind)
{
    return QStringLiteral("fileDialogFolder.") + kind;
}

const QString kSizeKey = QStringLiteral("fileDialogSize");

} // namespace

namespace FileDialogSetup {

// A remembered folder that has since been deleted or unmounted fails `isFolder` and gives way to
// Documents. The home folder is returned without a check.
QString startFolder(const QString& remembered, const QString& documents, const QString& home,
                    const std::function<bool(const QString&)>& isFolder)
{
    for (const QString& candidate : {remembered, documents}) {
        if (!candidate.isEmpty() && isFolder(candidate))
            return candidate;
    }
    return home;
}

QSize initialSize(const QSize& remembered, const QRect& screenArea)
{
    QSize size = remembered.isValid() ? remembered : kMinimumSize;
    // The minimum is applied before the screen limit, so the screen wins: a remembered 1000 by 500
    // grows to 1000 by 600, and an available area of 800 by 600 then cuts it to 784 by 552.
    size = size.expandedTo(kMinimumSize);
    if (screenArea.isValid())
        size = size.boundedTo(screenArea.size() - QSize(16, 48));
    return size;
}

QString rememberedFolder(const QString& kind)
{
    return settings().value(folderKey(kind)).toString();
}

void prepare(QFileDialog& dialog, const QString& kind, const QString& message)
{
    // Needed before the layout is used below: the grid that takes the message label belongs to
    // Qt's own dialog, not to a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QString folder = startFolder(
        rememberedFolder(kind), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QDir::homePath(), [](const QString& path) { return QFileInfo(path).isDir(); });
    dialog.setDirectory(folder);
    if (!message.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(message, &dialog);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setObjectName(QStringLiteral("fileDialogMessage"));
            // rowCount() is the first row after the existing ones, so the label goes below them,
            // across the full width.
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    const QScreen* screen = dialog.parentWidget() && dialog.parentWidget()->screen()
                                ? dialog.parentWidget()->screen()
                                : dialog.screen();
    dialog.resize(initialSize(settings().value(kSizeKey).toSize(),
                              screen ? screen->availableGeometry() : QRect()));
}

int exec(QFileDialog& dialog)
{
    // Taken before the dialog runs, while the focus is still on the control that opened it.
    const FocusReturn back;
    const int result = dialog.exec();
    // Without a control to go back to, the keyboard stays in the dialog's window all the same.
    back.restore(dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr);
    return result;
}

void remember(const QFileDialog& dialog, const QString& kind, const QString& chosen)
{
    QSettings store = settings();
    const QFileInfo info(chosen);
    // A chosen directory is stored itself only when the dialog picks directories; otherwise its
    // parent is. A file "/home/u/a.png" stores "/home/u".
    const QString folder = info.isDir() && dialog.fileMode() == QFileDialog::Directory
                               ? info.absoluteFilePath()
                               : info.absolutePath();
    // Without a choice the folder stays as it was, and only the size is stored.
    if (!chosen.isEmpty())
        store.setValue(folderKey(kind), folder);
    store.setValue(kSizeKey, dialog.size());
}

} // namespace FileDialogSetup
