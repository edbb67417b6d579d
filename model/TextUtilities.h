#pragma once

#include <QString>
#include <QStringView>

// Removes leading and trailing Unicode white space and line breaks: the one trimming rule the
// model uses wherever a value "after trimming" is meant.
QString trimmedWhitespaceAndNewlines(QStringView text);

// True when nothing but white space and line breaks is left after trimming.
bool isBlank(QStringView text);

// A sentence without its closing full stop, for one set inside another sentence that ends it.
QString withoutFinalFullStop(const QString& sentence);

// The text's first `count` characters as the user perceives them (grapheme clusters); the
// whole text when it has no more.
QString firstGraphemeClusters(const QString& text, qsizetype count);

// The default text of a double: shortest round-trip digits, whole numbers with ".0" ("12.0").
QString defaultNumberText(double value);

// New random version-4 UUIDs in canonical 36-character form.
QString newLowercaseUuid();
QString newUppercaseUuid();

// The form both sides of a text match take: lower-cased, cut at every character that is not a
// letter, mark or number of any script, empty pieces dropped, joined by one blank. Diacritics
// stay ("café" never matches "cafe").
QString normalizedMatchText(QStringView text);
// The same, appended to a text already normalised (one blank between the two when both have
// words).
void appendNormalizedMatchText(QStringView text, QString& result);
