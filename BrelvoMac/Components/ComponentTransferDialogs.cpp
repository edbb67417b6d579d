/*
 * Builds the real panels behind a component transfer and hands them out as a set of callable
 * functions. Each file panel returns the chosen path or nothing, and tells the shared file dialog
 * setup which file was picked. The font dialog turns its pop-ups and buttons into a plain answer
 * struct, so callers never touch widgets. The functions made for a window hold it weakly and can
 * be called more than once, since each call builds its dialog anew.
 */
#include "BrelvoMac/Components/ComponentTransferDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Components/ComponentEnvironment.h"
#include "BrelvoMac/Components/ComponentImportPreflightDialog.h"
#include "BrelvoMac/Components/ComponentImportProgress.h"
#include "BrelvoMac/FileDialogSetup.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"

namespace {

// Import and export pass the same kind to FileDialogSetup, for preparing the panel as well as for
// remembering the choice.
const QString kKind = QStringLiteral("components");

// These are free functions without QObject::tr, so the translation context is given by hand;
// changing the string would detach the existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentTransferDialogs", text);
}

std::optional<QString> chooseImportFile(QWidget* parent)
{
    QFileDialog dialog(parent, tr("Import Components"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    FileDialogSetup::prepare(dialog, kKind,
                             tr("Choose a .brelvokit library exported from Brelvo."));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, tr("Import"));
    dialog.setNameFilter(tr("Brelvo component libraries (*.brelvokit *.json)"));
    // The empty check protects constFirst below, which must not be called on an empty list.
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    FileDialogSetup::remember(dialog, kKind, chosen);
    return chosen;
}

std::optional<QString> chooseExportFile(QWidget* parent, const QString& title,
                                        const QString& fileName)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    FileDialogSetup::prepare(dialog, kKind);
    // AnyFile lets the user enter a name that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, tr("Export"));
    dialog.setNameFilter(tr("Brelvo component libraries (*.brelvokit)"));
    // Added when the typed name has no suffix: "Buttons" comes back as "Buttons.brelvokit".
    dialog.setDefaultSuffix(QStringLiteral("brelvokit"));
    dialog.selectFile(fileName);
    if (FileDialogSetup::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    FileDialogSetup::remember(dialog, kKind, chosen);
    return chosen;
}

// Lays out a warning header, a scrolling list of pop-ups and three buttons, blocks in exec, then
// reads the pop-ups. The selections are returned after a cancel too, so callers must look at the
// button first.
ComponentFontMappingAnswer runFontMapping(QWidget* parent,
                                          const ComponentFontMappingRequest& request)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Review Component Import"));
    dialog.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&dialog);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    header->addWidget(icon);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(tr("Review Component Import"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    texts->addWidget(title);
    auto* informative = new QLabel(request.informativeText);
    // The text comes from the request; as plain text, characters such as "<" are shown and not
    // taken for markup.
    informative->setTextFormat(Qt::PlainText);
    informative->setWordWrap(true);
    texts->addWidget(informative);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    // The replacements: one pop-up per missing font.
    auto* accessory = new QWidget;
    accessory->setFixedWidth(ComponentImportPreflightDialog::kFontMappingAccessoryWidth);
    accessory->setMinimumHeight(
        ComponentImportPreflightDialog::fontMappingAccessoryHeight(request.missingFonts.size()));
    auto* stack = new QVBoxLayout(accessory);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* heading = new QLabel(tr("Font replacements"));
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    stack->addWidget(heading);
    QList<QComboBox*> popups;
    for (const QString& font : request.missingFonts) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* name = new QLabel;
        name->setTextFormat(Qt::PlainText);
        name->setFixedWidth(180);
        // A long font name is cut to the 180 pixels of its column; the tooltip carries it in full.
        name->setText(name->fontMetrics().elidedText(font, Qt::ElideRight, 180));
        name->setToolTip(font);
        row->addWidget(name);
        auto* popup = new QComboBox;
        popup->setFixedWidth(260);
        popup->addItem(tr("Keep Original"));
        // The separator takes index 1, so the families start at index 2 and index 0 stays "Keep
        // Original".
        popup->insertSeparator(1);
        popup->addItems(request.families);
        popup->setCurrentIndex(0);
        row->addWidget(popup);
        row->addStretch();
        stack->addLayout(row);
        popups.append(popup);
    }
    stack->addStretch();
    // Many missing fonts scroll, so the buttons stay on a low screen.
    auto* replacements = new QScrollArea;
    replacements->setObjectName(QStringLiteral("fontReplacements"));
    replacements->setFrameShape(QFrame::NoFrame);
    replacements->setFocusPolicy(Qt::NoFocus);
    replacements->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    replacements->setWidgetResizable(true);
    replacements->setWidget(accessory);
    // The horizontal bar is off, so the width of the vertical bar is added; otherwise that bar
    // would cover the right edge of the pop-ups.
    replacements->setFixedWidth(ComponentImportPreflightDialog::kFontMappingAccessoryWidth +
                                replacements->verticalScrollBar()->sizeHint().width());
    const int fullHeight = accessory->minimumHeight();
    // The list may shrink to the height for two fonts but no further. With five missing fonts the
    // rest scrolls; with one, its own smaller height is the minimum.
    replacements->setMinimumHeight(
        std::min(fullHeight, ComponentImportPreflightDialog::fontMappingAccessoryHeight(2)));
    layout->addWidget(replacements, 1);

    auto* buttons = new QDialogButtonBox;
    QPushButton* importButton = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    QPushButton* keepButton =
        buttons->addButton(tr("Keep Original Fonts"), QDialogButtonBox::ActionRole);
    QPushButton* cancelButton = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    importButton->setDefault(true);
    layout->addWidget(buttons);

    // Starts as cancelled: the Cancel button, Escape and closing the window all reject without
    // changing it. The other two buttons set 0 or 1 before accepting.
    int pressed = 2;
    QObject::connect(importButton, &QPushButton::clicked, &dialog, [&] {
        pressed = 0;
        dialog.accept();
    });
    QObject::connect(keepButton, &QPushButton::clicked, &dialog, [&] {
        pressed = 1;
        dialog.accept();
    });
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    // A scroll area's size hint can be smaller than its content, so the missing part is added to
    // show all rows if the screen allows. A full height of 400 with a hint of 250 adds 150; a
    // larger hint adds nothing.
    const QSize preferred =
        dialog.sizeHint() + QSize(0, std::max(0, fullHeight - replacements->sizeHint().height()));
    SecondaryWindow::fitToScreen(&dialog, preferred, dialog.minimumSizeHint());
    dialog.exec();

    ComponentFontMappingAnswer answer;
    answer.button = pressed;
    // The dialog is still alive on the stack here, so its pop-ups can be read after exec. A pop-up
    // without a selection adds an empty entry instead of being skipped, which keeps the answers in
    // step with missingFonts.
    for (QComboBox* popup : std::as_const(popups))
        answer.selectedTitles.append(popup->currentIndex() < 0
                                         ? std::nullopt
                                         : std::optional<QString>(popup->currentText()));
    return answer;
}

} // namespace

ComponentTransferDialogs ComponentTransferDialogs::forWindow(QWidget* parent)
{
    // The functions below may be called after the parent is destroyed; the QPointer then gives
    // them a null parent instead of a dangling one.
    const QPointer<QWidget> window(parent);
    ComponentTransferDialogs dialogs;
    dialogs.alerts = WorkspaceAlertDialogs::presenter(parent);
    // The leading :: is needed: inside this member function the bare name would find the data
    // member of the same name, not the function above.
    dialogs.chooseImportFile = [window] { return ::chooseImportFile(window); };
    dialogs.chooseExportFile = [window](const QString& title, const QString& name) {
        return ::chooseExportFile(window, title, name);
    };
    dialogs.fontMapping = [window](const ComponentFontMappingRequest& request) {
        return runFontMapping(window, request);
    };
    dialogs.fontFamilies = &ComponentEnvironment::fontFamilies;
    dialogs.environment = &ComponentEnvironment::current;
    dialogs.runInBackground = [window](const QString& label,
                                       std::function<void(std::stop_token)> work) {
        return ComponentImportProgress::run(window, label, std::move(work));
    };
    return dialogs;
}
