#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "model/CanvasComponent.h"

// The words of component imports, exports and saves to the global library.
namespace ComponentTransferTexts {

// Where the conflict question sends the components: its name and the three answers' texts.
struct ConflictDestination
{
    QString name;
    QString skipDescription;
    QString replaceDescription;
    QString keepBothDescription;
};
ConflictDestination projectLibrary();
ConflictDestination globalLibrary();

// One safe file name component ending in ".brelvokit", at most 255 bytes.
QString exportFileName(const QString& suggestedName);
QString sanitizedFilename(const QString& name);

QString conflictMessage(qint64 matchingCount, const QStringList& conflictingNames,
                        const ConflictDestination& destination);
std::optional<QString> conflictNameSummary(const QStringList& names);

QString importResultTitle(const CanvasComponentImportResult& result);
QString importResultMessage(const CanvasComponentImportResult& result, const QString& sourceName);
QString globalSaveTitle(const CanvasComponentImportResult& result);
QString globalSaveMessage(const CanvasComponentImportResult& result);

// Description, failure reason and recovery suggestion, those present, with blank lines between.
QString errorMessage(const QString& description, const std::optional<QString>& failureReason,
                     const std::optional<QString>& recoverySuggestion);
template <class E> QString errorMessage(const E& error)
{
    return errorMessage(error.description(), error.failureReason(), error.recoverySuggestion());
}

} // namespace ComponentTransferTexts
