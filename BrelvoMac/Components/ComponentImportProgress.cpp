/*
 * Shows a cancellable progress dialog around work that waitForWork() runs, and passes its result
 * back unchanged.
 */
#include "BrelvoMac/Components/ComponentImportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "BrelvoMac/HeldWindowInput.h"

namespace ComponentImportProgress {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentImportProgress", text);
}

} // namespace

bool run(QWidget* parent, const QString& label, std::function<void(std::stop_token)> work)
{
    // Declared before the dialog, so it is destroyed after it and input stays held until the
    // dialog is gone.
    const HeldWindowInput held(parent ? parent->window() : nullptr);
    // The range 0 to 0 makes a busy bar without a percentage.
    QProgressDialog progress(label, tr("Cancel"), 0, 0, parent);
    setUpWaitProgress(progress, tr("Import Components"), kShowAfterMs);
    return waitForWork(progress, std::move(work));
}

} // namespace ComponentImportProgress
