#pragma once

#include <QDateTime>
#include <QString>

// The local diagnostics log of support events.
namespace SupportDiagnostics {

// "<Application Support>/Brelvo/Diagnostics/diagnostics.log".
QString logFilePath();

// Appends "[<ISO 8601 date>] <message>\n", creating the folder (private to the user) and the file
// when missing. Failures are ignored.
void record(const QString& message, const QDateTime& date = QDateTime::currentDateTime());

} // namespace SupportDiagnostics
