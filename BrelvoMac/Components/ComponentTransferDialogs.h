#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

#include "BrelvoMac/WorkspaceAlert.h"
#include "model/ComponentPackagePreflight.h"

class QWidget;

// The font-mapping question: one pop-up per missing font offering "Keep Original" and the
// installed families.
struct ComponentFontMappingRequest
{
    QString informativeText;
    QStringList missingFonts;
    QStringList families; // already in name order
};

struct ComponentFontMappingAnswer
{
    int button = 2; // 0 Import, 1 Keep Original Fonts, else cancelled
    // The title of each pop-up's selected item, in the order of the missing fonts.
    QList<std::optional<QString>> selectedTitles;
};

// Everything a component transfer asks the user or the system; tests replace each function.
struct ComponentTransferDialogs
{
    WorkspaceAlertPresenter alerts;
    std::function<std::optional<QString>()> chooseImportFile;
    // The save panel: its title and the proposed file name.
    std::function<std::optional<QString>(const QString&, const QString&)> chooseExportFile;
    std::function<ComponentFontMappingAnswer(const ComponentFontMappingRequest&)> fontMapping;
    std::function<QStringList()> fontFamilies;
    std::function<ComponentDependencyEnvironment()> environment;
    // Runs an import's slow, pure steps (the file read, the preflight, the decoding) away from
    // the GUI thread behind a progress indication titled by the text; false when the user
    // cancelled, after asking the work to stop through its token. The work owns what it touches.
    // Without it the steps run in place.
    std::function<bool(const QString&, std::function<void(std::stop_token)>)> runInBackground;

    // The real panels and alerts, modal to the parent's window.
    static ComponentTransferDialogs forWindow(QWidget* parent);
};
