#pragma once

#include <QString>

#include <optional>

class QDialog;
class QLabel;
class QWidget;

// The pieces both search sheets are built from.
namespace StockSheetLayout {

// Title, subtitle and "Done", which closes the sheet (Escape does too).
QWidget* header(const QString& title, const QString& subtitle, QDialog* sheet);
QWidget* divider(QWidget* parent);
// A titled control 32 high; the title column is `titleWidth` wide.
QWidget* filterField(const QString& title, QWidget* control, int titleWidth, QWidget* parent);
QLabel* keyHint(QWidget* parent);
QLabel* errorLine(QWidget* parent);
void showError(QLabel* line, const std::optional<QString>& message);
// A centred busy bar titled by `title`.
QWidget* progressPage(QLabel* title, QWidget* parent);

} // namespace StockSheetLayout
