#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "BrelvoMac/Components/ComponentTransferDialogs.h"
#include "model/ComponentPackagePreflight.h"

struct ComponentImportPreflightDecision
{
    bool shouldImport = false;
    QHash<QString, QString> fontMappings;

    static ComponentImportPreflightDecision cancel() { return {}; }
    bool operator==(const ComponentImportPreflightDecision&) const = default;
};

// Decides from a preflight whether to ask the user anything before an import, and asks.
namespace ComponentImportPreflightDialog {

ComponentImportPreflightDecision run(const ComponentPackagePreflight& preflight,
                                     const ComponentTransferDialogs& dialogs);

QString importReviewMessage(const ComponentPackagePreflight& preflight);
QString nonImportablePackageMessage(const ComponentPackagePreflight& preflight);
// The decision for the font-mapping alert's answer.
ComponentImportPreflightDecision fontMappingDecision(const QStringList& missingFonts,
                                                     const ComponentFontMappingAnswer& answer);
// The height of the replacements list: max(44, 34 × (entries + 1)).
int fontMappingAccessoryHeight(qsizetype entries);

inline constexpr int kFontMappingAccessoryWidth = 470;

} // namespace ComponentImportPreflightDialog
