/*
 * Turns a package preflight into a decision to import or cancel, with font replacements where the
 * user chose some. run() takes the first case that fits: nothing to report imports silently, a
 * blocked package shows a notice and cancels, missing fonts open the mapping dialog, and what
 * remains gets a plain confirmation. The user therefore answers one dialog at most here. The
 * dialogs come in as callbacks and an alert presenter, and the message and mapping functions work
 * on their arguments alone.
 */
#include "BrelvoMac/Components/ComponentImportPreflightDialog.h"

#include <QCoreApplication>

#include <algorithm>

#include "model/TextUtilities.h"

namespace ComponentImportPreflightDialog {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentImportPreflightDialog", text);
}

QString providerNames(const QList<IconOverlayProvider>& providers)
{
    QStringList names;
    for (IconOverlayProvider provider : providers)
        names.append(displayName(provider));
    return names.join(QStringLiteral(", "));
}

QString reviewTitle()
{
    return tr("Review Component Import");
}

// Import with no font replacements; fontMappingDecision() also starts from it and adds its own.
ComponentImportPreflightDecision go()
{
    return ComponentImportPreflightDecision{true, {}};
}

} // namespace

// Builds one line per fact. The three counts are present even at zero, and the later lines appear
// when their list or count has something to tell.
QString importReviewMessage(const ComponentPackagePreflight& preflight)
{
    QStringList lines;
    lines.append(tr("Package: %1").arg(preflight.packageComponentCount));
    lines.append(tr("Will import: %1").arg(preflight.importResult.importedCount()));
    lines.append(tr("Already saved: %1").arg(preflight.importResult.skippedDuplicateCount));
    if (preflight.importResult.skippedDuplicateCount >= 1)
        lines.append(tr("Components that match by name or template content will ask for Skip, "
                        "Replace, or Keep Both before import."));
    if (!preflight.requiredIconProviders.isEmpty())
        lines.append(tr("Icon providers: %1").arg(providerNames(preflight.requiredIconProviders)));
    if (!preflight.missingFonts.isEmpty())
        lines.append(tr("Missing fonts can be mapped before import, or kept so the system can use "
                        "its fallback."));
    if (!preflight.unavailableIconProviders.isEmpty())
        lines.append(tr("Unavailable icon providers: %1")
                         .arg(providerNames(preflight.unavailableIconProviders)));
    if (!preflight.missingIcons.isEmpty())
        lines.append(tr("Missing icons: %1").arg(preflight.missingIcons.size()));
    return lines.join(QLatin1Char('\n'));
}

QString nonImportablePackageMessage(const ComponentPackagePreflight& preflight)
{
    QStringList lines;
    // Components that depend on media come first, so they take their places before the blocking
    // messages when the list is cut below.
    for (const QString& name : preflight.mediaDependentComponents)
        lines.append(name + tr(": depends on project media assets."));
    lines.append(preflight.blockingMessages);
    // Five lines at most keep the alert short: with three media components and four blocking
    // messages, the last two messages are dropped.
    return lines.mid(0, 5).join(QLatin1Char('\n'));
}

int fontMappingAccessoryHeight(qsizetype entries)
{
    // One row more than the entries, with a floor of 44: 0 entries give 34 and so 44, 1 gives 68,
    // 3 give 136.
    return int(std::max<qsizetype>(44, 34 * (entries + 1)));
}

ComponentImportPreflightDecision fontMappingDecision(const QStringList& missingFonts,
                                                     const ComponentFontMappingAnswer& answer)
{
    // Button 1 imports with the fonts as they are, button 0 applies the chosen titles, and any
    // other answer cancels.
    if (answer.button == 1)
        return go();
    if (answer.button != 0)
        return ComponentImportPreflightDecision::cancel();
    ComponentImportPreflightDecision decision = go();
    // Titles pair with fonts by position, and the shorter list ends the loop. Missing fonts "A"
    // and "B" with the titles "Arial" and "Keep Original" give the single mapping A to Arial.
    for (qsizetype i = 0; i < missingFonts.size() && i < answer.selectedTitles.size(); ++i) {
        const std::optional<QString>& title = answer.selectedTitles.at(i);
        // The choice is compared as translated text, so the dialog has to offer exactly this
        // translation of "Keep Original". A font skipped here gets no entry in the mappings.
        if (!title || *title == tr("Keep Original") ||
            trimmedWhitespaceAndNewlines(*title).isEmpty())
            continue;
        decision.fontMappings.insert(missingFonts.at(i), *title);
    }
    return decision;
}

ComponentImportPreflightDecision run(const ComponentPackagePreflight& preflight,
                                     const ComponentTransferDialogs& dialogs)
{
    // Duplicates count as something to report, so one already saved component is enough to bring
    // up the confirmation.
    if (preflight.missingFonts.isEmpty() && preflight.unavailableIconProviders.isEmpty() &&
        preflight.missingIcons.isEmpty() && preflight.mediaDependentComponents.isEmpty() &&
        preflight.blockingMessages.isEmpty() && preflight.importResult.skippedDuplicateCount < 1)
        return go();

    // This has to come before the font question, or the user would map fonts for a package that is
    // then refused.
    if (!preflight.mediaDependentComponents.isEmpty() || !preflight.blockingMessages.isEmpty() ||
        preflight.packageComponentCount < 1) {
        dialogs.alerts.present(WorkspaceAlert::notice(WorkspaceAlert::Icon::critical,
                                                      tr("Component Import Blocked"),
                                                      nonImportablePackageMessage(preflight)));
        return ComponentImportPreflightDecision::cancel();
    }

    if (!preflight.missingFonts.isEmpty()) {
        // Without a source of families the dialog still opens, with an empty list to choose from.
        QStringList families = dialogs.fontFamilies ? dialogs.fontFamilies() : QStringList();
        ComponentNameOrder::sort(families);
        // Nobody can be asked without the dialog, so this cancels instead of importing with
        // unmapped fonts.
        if (!dialogs.fontMapping)
            return ComponentImportPreflightDecision::cancel();
        // The review text goes along with the fonts, which is why no separate confirmation
        // follows.
        const ComponentFontMappingAnswer answer =
            dialogs.fontMapping({importReviewMessage(preflight), preflight.missingFonts, families});
        return fontMappingDecision(preflight.missingFonts, answer);
    }

    WorkspaceAlert alert = WorkspaceAlert::confirmation(
        WorkspaceAlert::Icon::information, reviewTitle(), importReviewMessage(preflight),
        tr("Import"), WorkspaceAlert::Role::accept, true);
    // Index 0 is the Import button; any other result counts as cancel.
    return dialogs.alerts.present(alert) == 0 ? go() : ComponentImportPreflightDecision::cancel();
}

} // namespace ComponentImportPreflightDialog
