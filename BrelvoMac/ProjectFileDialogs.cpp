/*
 * Runs the dialogs that open a project, pick a JSON file and choose where to save a package, and
 * holds the rules for what counts as a package. The project dialogs use a QFileDialog subclass
 * that treats a package folder as one item: its accept and its double-click handler both lead to
 * choose, which settles the path and asks before replacing. The run helper then reads the result,
 * falling back on Qt's own selection, and remembers it. Cancelling yields nullopt throughout.
 * Extension and overwrite checks go through the same static functions, so the path asked about is
 * the path returned.
 */
#include "BrelvoMac/ProjectFileDialogs.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"

namespace {

// Shared by the open and save dialogs and by run, so that prepare and remember are given the same
// kind.
const QString kProjectKind = QStringLiteral("project");

// The widget dialog browses into every folder; a package is taken whole instead, and in a save
// panel replacing what is there is asked first, with Cancel as the default.
class PackageAwareFileDialog : public QFileDialog
{
public:
    PackageAwareFileDialog(QWidget* parent, const QString& title)
        : QFileDialog(parent, title)
    {
        // The subclass depends on Qt's widget dialog: showEvent and keepAcceptLabel look up its
        // child widgets, which a native dialog would not offer.
        setOption(QFileDialog::DontUseNativeDialog, true);
        // Our own question, for packages and files alike.
        setOption(QFileDialog::DontConfirmOverwrite, true);
        // Double-clicking a package chooses it instead of entering it.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            // The signal arrives when the dialog is already inside the package. For /a/Trip.brelvo
            // it steps back to /a and selects Trip.brelvo; the flag makes the handler ignore any
            // entry signalled during those two moves.
            if (!ProjectFileDialogs::isPackageFolder(folder) || m_leavingPackage)
                return;
            m_leavingPackage = true;
            setDirectory(QFileInfo(folder).absolutePath());
            selectFile(QFileInfo(folder).fileName());
            m_leavingPackage = false;
            // Deferred so that choose, which may open a question and closes the dialog, does not
            // run inside the signal of the view that was clicked.
            QTimer::singleShot(0, this, [this, folder] { choose(folder); });
        });
    }

    QString chosen() const { return m_chosen; }

    void setAcceptLabel(const QString& label)
    {
        // Kept apart from the button, whose text Qt overwrites; keepAcceptLabel restores it from
        // here.
        m_acceptLabel = label;
        setLabelText(QFileDialog::Accept, label);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        // The dialog's widgets exist once it shows. Qt relabels the button after each change of
        // the name or the selection, so the label is put back after Qt's own handlers have run.
        if (!m_relabelling) {
            // The connections are made on the first show only; a second show would otherwise
            // double them.
            m_relabelling = true;
            const auto relabel = [this] {
                QTimer::singleShot(0, this, [this] { keepAcceptLabel(); });
            };
            connect(this, &QFileDialog::currentChanged, this, relabel);
            if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                connect(field, &QLineEdit::textChanged, this, relabel);
            for (auto* view : findChildren<QAbstractItemView*>()) {
                // A view without a model has no selection model to connect to.
                if (view->selectionModel())
                    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                            relabel);
            }
        }
        // Runs on every show, since the label has to be right before the user has changed
        // anything.
        QTimer::singleShot(0, this, [this] { keepAcceptLabel(); });
    }

public:
    // Sorts the selection into two routes. A package, or in a save dialog a file name, goes to
    // choose. An empty selection, an ordinary folder or a plain file being opened goes to Qt's
    // accept, which leaves m_chosen empty.
    void accept() override
    {
        const QStringList selected = selectedFiles();
        const QString path = selected.isEmpty() ? QString() : selected.constFirst();
        if (path.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const bool isPackage = ProjectFileDialogs::isPackageFolder(path);
        // An ordinary folder is browsed into; an opened file is checked by the dialog itself.
        if ((QFileInfo(path).isDir() && !isPackage) || (acceptMode() == AcceptOpen && !isPackage)) {
            QFileDialog::accept();
            return;
        }
        choose(path);
    }

private:
    void choose(const QString& path)
    {
        if (acceptMode() == AcceptSave) {
            const ProjectFileDialogs::SaveTarget target = ProjectFileDialogs::saveTarget(path);
            // An answer other than 0 returns with the dialog still open, so another name can be
            // tried.
            if (target.replacesExisting &&
                WorkspaceAlertDialogs::exec(ProjectFileDialogs::replaceQuestion(target.path),
                                            this) != 0)
                return;
            m_chosen = target.path;
        } else {
            m_chosen = path;
        }
        // Deliberately skips QFileDialog::accept, which would judge the selection again and could
        // browse into the package folder.
        QDialog::accept();
    }

    // Qt relabels the button "Open" whenever the name is a folder, and reads its label back from
    // the button, so the label is kept here. An ordinary folder keeps "Open": pressing it enters.
    void keepAcceptLabel()
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons || m_acceptLabel.isEmpty())
            return;
        // The dialog has a Save or an Open button depending on its mode, so the lookup follows the
        // mode.
        QPushButton* accept = buttons->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save
                                                                         : QDialogButtonBox::Open);
        const QStringList selected = selectedFiles();
        const QString path = selected.isEmpty() ? QString() : selected.constFirst();
        if (QFileInfo(path).isDir() && !ProjectFileDialogs::isPackageFolder(path))
            return;
        // Writes only when the text differs, so repeated calls leave a correct button alone.
        if (accept && accept->text() != m_acceptLabel)
            accept->setText(m_acceptLabel);
    }

    // Empty unless choose has settled a path; run then falls back on selectedFiles.
    QString m_chosen;
    QString m_acceptLabel;
    bool m_leavingPackage = false;
    bool m_relabelling = false;
};

std::optional<QString> run(PackageAwareFileDialog& dialog)
{
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    QString chosen = dialog.chosen();
    // This is the route of a plain file, such as a project.json, accepted by Qt itself rather than
    // through choose.
    if (chosen.isEmpty() && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    FileDialogSetup::remember(dialog, kProjectKind, chosen);
    return chosen;
}

} // namespace

// Either sign is enough, but only for an existing folder: "Trip.BRELVO" passes by its name, "Trip"
// passes if it contains project.json, and a plain file called Trip.brelvo does not pass.
bool ProjectFileDialogs::isPackageFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    return path.endsWith(QLatin1String(".brelvo"), Qt::CaseInsensitive) ||
           QFileInfo(QDir(path).filePath(QStringLiteral("project.json"))).exists();
}

ProjectFileDialogs::SaveTarget ProjectFileDialogs::saveTarget(const QString& typed)
{
    SaveTarget target;
    // The extension is added before the disk is checked, so typing "Trip" finds an existing
    // Trip.brelvo.
    target.path = withPackageExtension(typed);
    const QFileInfo info(target.path);
    // exists() follows links and is false for one whose target is gone; the second test counts
    // such a link as something to replace.
    target.replacesExisting = info.exists() || info.isSymLink();
    return target;
}

WorkspaceAlert ProjectFileDialogs::replaceQuestion(const QString& path)
{
    WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::warning,
        QObject::tr("“%1” already exists. Do you want to replace it?")
            .arg(QFileInfo(path).fileName()),
        QObject::tr("Replacing it overwrites its current contents."), QObject::tr("Replace"),
        WorkspaceAlert::Role::destructive, false);
    alert.windowTitle = QObject::tr("Replace");
    return alert;
}

std::optional<QString> ProjectFileDialogs::chooseProjectToOpen(QWidget* parent,
                                                               const QString& message)
{
    PackageAwareFileDialog dialog(parent, QObject::tr("Open Project"));
    FileDialogSetup::prepare(dialog, kProjectKind, message);
    // The mode speaks of files, yet package folders can be opened too, because accept sends them
    // to choose before Qt applies the mode.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setAcceptLabel(QObject::tr("Open"));
    dialog.setNameFilters(
        {QObject::tr("Brelvo projects (*.brelvo *.json)"), QObject::tr("All files (*)")});
    return run(dialog);
}

std::optional<QString> ProjectFileDialogs::chooseJSONFile(QWidget* parent, const QString& title,
                                                          const QString& message,
                                                          const QString& prompt)
{
    // A plain QFileDialog is enough here, as only files are wanted and no package has to be taken
    // whole.
    QFileDialog dialog(parent, title);
    FileDialogSetup::prepare(dialog, QStringLiteral("json"), message);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    dialog.setNameFilter(QObject::tr("JSON files (*.json *.JSON)"));
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    FileDialogSetup::remember(dialog, QStringLiteral("json"), chosen);
    return chosen;
}

std::optional<QString> ProjectFileDialogs::choosePackageDestination(QWidget* parent,
                                                                    const QString& title,
                                                                    const QString& message,
                                                                    const QString& suggestedName)
{
    PackageAwareFileDialog dialog(parent, title);
    FileDialogSetup::prepare(dialog, kProjectKind, message);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setAcceptLabel(QObject::tr("Save"));
    dialog.setNameFilter(QObject::tr("Brelvo projects (*.brelvo)"));
    dialog.setDefaultSuffix(QStringLiteral("brelvo"));
    // A bare name goes into the start folder; a path names its own folder.
    const QString suggested = withPackageExtension(
        suggestedName.trimmed().isEmpty() ? QObject::tr("Untitled") : suggestedName);
    // The start folder set by prepare is left only for an absolute path whose folder exists.
    if (QFileInfo(suggested).isAbsolute() && QFileInfo(QFileInfo(suggested).absolutePath()).isDir())
        dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    const auto chosen = run(dialog);
    if (!chosen)
        return std::nullopt;
    // A path from choose already has the extension, and adding it twice changes nothing; this
    // covers a path taken from Qt's selection.
    return withPackageExtension(*chosen);
}

// An extension in any case is kept, so "Trip.BRELVO" stays as it is. Another extension is not
// replaced: "Trip.json" becomes "Trip.json.brelvo".
QString ProjectFileDialogs::withPackageExtension(const QString& path)
{
    if (path.endsWith(QLatin1String(".brelvo"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".brelvo");
}
