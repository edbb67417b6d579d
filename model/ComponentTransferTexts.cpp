/*
 * Builds the translated titles, messages and file names shown around component transfers. The
 * result functions choose their wording from the counts in a CanvasComponentImportResult, while
 * conflictMessage() joins a count, a name summary and the three answers of a ConflictDestination.
 * exportFileName() cleans and shortens a name through sanitizedFilename() before adding the
 * extension. Nothing is stored between calls, so each text is looked up in the translation current
 * at that moment.
 */
#include "model/ComponentTransferTexts.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include "model/TextUtilities.h"

namespace ComponentTransferTexts {

namespace {

// The context string is part of the lookup key: translations filed under another context are not
// found, and the source text is then returned.
QString tr(const char* text)
{
    return QCoreApplication::translate("ComponentTransferTexts", text);
}

const QString kExtension = QStringLiteral(".brelvokit");
constexpr qsizetype kMaxFileNameBytes = 255;

// The control category covers tabs and line breaks as well as the other control characters.
bool isUnsafe(QChar c)
{
    static const QString kReserved = QStringLiteral("/\\?%*|\"<>:");
    return kReserved.contains(c) || c.category() == QChar::Other_Control;
}

// Cuts at grapheme boundaries until the name and the extension fit.
QString fittedToFileNameLimit(const QString& name)
{
    // The limit is counted in UTF-8 bytes, not characters. The extension takes 10, which leaves
    // 245 for the name.
    const qsizetype budget = kMaxFileNameBytes - kExtension.toUtf8().size();
    if (name.toUtf8().size() <= budget)
        return name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    // A name of 100 four-byte emoji is cut after 61 of them, at 244 bytes, as the next would reach
    // 248. The finder returns -1 at the end, which stops the loop. If the first grapheme alone is
    // over budget, the cut stays 0 and the result is empty.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        if (name.left(next).toUtf8().size() > budget)
            break;
        cut = next;
    }
    return name.left(cut);
}

} // namespace

// The name is placed in the middle of conflictMessage()'s sentence, after "the", so it is worded
// without an article or a capital.
ConflictDestination projectLibrary()
{
    return {tr("current project library"), tr("Skip Matches imports only new components."),
            tr("Replace Saved updates the saved templates and keeps existing slide instances "
               "unchanged."),
            tr("Keep Both imports matching components as renamed copies.")};
}

ConflictDestination globalLibrary()
{
    return {tr("global component library"), tr("Skip Matches leaves the global library unchanged."),
            tr("Replace Saved updates the global template and keeps project components "
               "unchanged."),
            tr("Keep Both saves this component as a renamed global copy.")};
}

QString sanitizedFilename(const QString& name)
{
    // Returned as it is, without the replacements or the cut below, so its translation has to be a
    // usable file name.
    const QString fallback = tr("Components");
    QString text = trimmedWhitespaceAndNewlines(name);
    if (text.isEmpty())
        return fallback;
    // Runs after the first trim, so line breaks around the name vanish instead of becoming
    // hyphens. Inside it, "a/b:c" becomes "a-b-c".
    for (QChar& c : text) {
        if (isUnsafe(c))
            c = QLatin1Char('-');
    }
    text = trimmedWhitespaceAndNewlines(text);
    // A leading dot would hide the file.
    while (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    // Removing dots can bare a space at the front and the cut can leave one at the end, hence a
    // trim on each side of the cut. Trimming only shortens, so the byte limit still holds. A name
    // of dots alone is empty by now and takes the fallback.
    text = trimmedWhitespaceAndNewlines(fittedToFileNameLimit(trimmedWhitespaceAndNewlines(text)));
    return text.isEmpty() ? fallback : text;
}

QString exportFileName(const QString& suggestedName)
{
    // The extension can be added without a new length check because sanitizedFilename() has
    // already kept room for it.
    return sanitizedFilename(suggestedName) + kExtension;
}

// Shows at most five names: seven names give the first five "and 2 more". An empty list gives no
// value, which lets conflictMessage() leave the line out.
std::optional<QString> conflictNameSummary(const QStringList& names)
{
    if (names.isEmpty())
        return std::nullopt;
    const QString shown = names.mid(0, 5).join(QStringLiteral(", "));
    if (names.size() <= 5)
        return tr("Matches: %1.").arg(shown);
    // One substitution: a name holding "%1" must not receive the count.
    return tr("Matches: %1, and %2 more.").arg(shown, QString::number(names.size() - 5));
}

// The count and the names are separate inputs, since a component can match by content without
// sharing a name. The "more" figure therefore comes from the list, not from matchingCount.
QString conflictMessage(qint64 matchingCount, const QStringList& conflictingNames,
                        const ConflictDestination& destination)
{
    QStringList lines;
    if (matchingCount == 1)
        lines.append(tr("1 component already matches a saved component in the %1 by name or "
                        "template content.")
                         .arg(destination.name));
    else
        lines.append(tr("%1 components already match saved components in the %2 by name or "
                        "template content.")
                         .arg(QString::number(matchingCount), destination.name));
    if (const auto summary = conflictNameSummary(conflictingNames))
        lines.append(*summary);
    lines.append(destination.skipDescription);
    lines.append(destination.replaceDescription);
    lines.append(destination.keepBothDescription);
    return lines.join(QLatin1Char('\n'));
}

// Replacement takes precedence: 2 replaced and 3 imported is titled "Components Replaced". The
// "already imported" titles need skipped components and no imported ones.
QString importResultTitle(const CanvasComponentImportResult& result)
{
    if (result.replacedDuplicateCount >= 1)
        return result.replacedDuplicateCount == 1 ? tr("Component Replaced")
                                                  : tr("Components Replaced");
    if (result.importedCount() == 0 && result.skippedDuplicateCount >= 1)
        return result.skippedDuplicateCount == 1 ? tr("Component Already Imported")
                                                 : tr("Components Already Imported");
    return result.importedCount() == 1 ? tr("Component Imported") : tr("Components Imported");
}

// Each count adds its own line, and a count of zero adds none, so a mixed import reads as several
// lines in a fixed order. The closing fallback is reached when no count is positive.
QString importResultMessage(const CanvasComponentImportResult& result, const QString& sourceName)
{
    QStringList lines;
    if (const qint64 n = result.importedCount(); n == 1)
        lines.append(tr("Imported 1 component from the %1 into the current project library.")
                         .arg(sourceName));
    else if (n > 1)
        lines.append(tr("Imported %1 components from the %2 into the current project library.")
                         .arg(QString::number(n), sourceName));
    if (const qint64 n = result.replacedDuplicateCount; n == 1)
        lines.append(tr("Replaced 1 saved component template with the package version."));
    else if (n > 1)
        lines.append(tr("Replaced %1 saved component templates with the package versions.").arg(n));
    if (const qint64 n = result.keptDuplicateCount; n == 1)
        lines.append(tr("Kept 1 matching component as a separate copy."));
    else if (n > 1)
        lines.append(tr("Kept %1 matching components as separate copies.").arg(n));
    if (const qint64 n = result.skippedDuplicateCount; n == 1)
        lines.append(tr("Skipped 1 component that already matches the current project library."));
    else if (n > 1)
        lines.append(
            tr("Skipped %1 components that already match the current project library.").arg(n));
    if (lines.isEmpty())
        return tr("No components were imported.");
    return lines.join(QLatin1Char('\n'));
}

QString globalSaveTitle(const CanvasComponentImportResult& result)
{
    if (result.replacedDuplicateCount >= 1)
        return tr("Global Component Replaced");
    if (result.importedCount() == 0 && result.skippedDuplicateCount >= 1)
        return tr("Global Component Already Saved");
    return tr("Saved to Global Library");
}

// Gives one sentence for the first count that applies, unlike importResultMessage(), and an empty
// string when none does. The wording assumes one component per save.
QString globalSaveMessage(const CanvasComponentImportResult& result)
{
    if (result.importedCount() >= 1)
        return tr("Saved 1 component to the global component library.");
    if (result.replacedDuplicateCount >= 1)
        return tr("Replaced 1 global component template. Existing project components and slide "
                  "objects were not changed.");
    if (result.skippedDuplicateCount >= 1)
        return tr("The selected component already matches the global component library.");
    return {};
}

QString errorMessage(const QString& description, const std::optional<QString>& failureReason,
                     const std::optional<QString>& recoverySuggestion)
{
    QStringList parts{description};
    // An absent text and an empty one are treated alike, so neither leaves a stray blank gap
    // between the parts.
    if (failureReason && !failureReason->isEmpty())
        parts.append(*failureReason);
    if (recoverySuggestion && !recoverySuggestion->isEmpty())
        parts.append(*recoverySuggestion);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace ComponentTransferTexts
