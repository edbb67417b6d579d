#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QFileDialog;

// What every file dialog of the application shares: it starts in a folder that exists (the
// last one used for that kind of file, else Documents, else the home folder), shows its
// instructions in a label of its own, opens at a useful size and remembers folder and size.
namespace FileDialogSetup {

inline constexpr QSize kMinimumSize{900, 600};

// The first of the candidates that `isFolder` accepts; the home folder in the end.
QString startFolder(const QString& remembered, const QString& documents, const QString& home,
                    const std::function<bool(const QString&)>& isFolder);
// The remembered size, at least the minimum, and never larger than the screen area.
QSize initialSize(const QSize& remembered, const QRect& screenArea);

// Applies the start folder of `kind`, the message label and the size. Call before exec().
void prepare(QFileDialog& dialog, const QString& kind, const QString& message = {});
// Runs the dialog, then gives the keyboard back to the widget that had it, visibly: its window
// is activated again and the widget focused, so its focus ring shows and a screen reader hears
// it. Without this a window manager can leave the document window inactive in Qt's eyes once a
// dialog opened from a menu is accepted, with keys going to stops nobody sees.
int exec(QFileDialog& dialog);
// After an accepted dialog: remembers the folder of the chosen item and the dialog's size.
void remember(const QFileDialog& dialog, const QString& kind, const QString& chosen);
// The folder last chosen for that kind of file; empty when none was.
QString rememberedFolder(const QString& kind);

} // namespace FileDialogSetup
