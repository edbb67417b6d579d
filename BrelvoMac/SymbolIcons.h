#pragma once

#include <QIcon>
#include <QString>

// An interface icon for a symbol name, drawn through the symbol mapping in the palette's text
// colour; the question-mark icon when the name has no entry.
QIcon symbolIcon(const QString& symbolName);
