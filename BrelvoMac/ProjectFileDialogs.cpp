#include "BrelvoMac/ProjectFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

bool isPackageFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && QFileInfo(QDir(path).filePath(QStringLiteral("project.json"))).exists();
}

QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The widget dialog browses into every folder on "Open"; a package is taken whole instead.
class PackageAwareFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && isPackageFolder(chosen.constFirst())) {
            if (acceptMode() == AcceptSave && !confirmReplace(chosen.constFirst()))
                return;
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

    bool confirmReplace(const QString& path)
    {
        QMessageBox alert(
            QMessageBox::Warning, tr("Replace"),
            tr("“%1” already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
            QMessageBox::Cancel, this);
        alert.setTextFormat(Qt::PlainText);
        alert.addButton(tr("Replace"), QMessageBox::DestructiveRole);
        alert.exec();
        return alert.clickedButton() != alert.button(QMessageBox::Cancel);
    }
};

} // namespace

std::optional<QString> ProjectFileDialogs::chooseProjectToOpen(QWidget* parent,
                                                               const QString& message)
{
    PackageAwareFileDialog dialog(parent, message, startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QObject::tr("Open"));
    dialog.setNameFilters(
        {QObject::tr("Brelvo projects (*.brelvo *.json)"), QObject::tr("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> ProjectFileDialogs::chooseJSONFile(QWidget* parent, const QString& message,
                                                          const QString& prompt)
{
    QFileDialog dialog(parent, message, startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    dialog.setNameFilter(QObject::tr("JSON files (*.json *.JSON)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> ProjectFileDialogs::choosePackageDestination(QWidget* parent,
                                                                    const QString& message,
                                                                    const QString& suggestedName)
{
    PackageAwareFileDialog dialog(parent, message, startFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QObject::tr("Brelvo projects (*.brelvo)"));
    dialog.setDefaultSuffix(QStringLiteral("brelvo"));
    dialog.selectFile(withPackageExtension(suggestedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    return withPackageExtension(chosen);
}

QString ProjectFileDialogs::withPackageExtension(const QString& path)
{
    if (path.endsWith(QLatin1String(".brelvo"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".brelvo");
}
