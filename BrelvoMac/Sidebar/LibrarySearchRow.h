#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

// The search field and the "Filter" pop-up above a library page's cards. Editing the text
// calls `textChanged`; choosing a filter calls `filterChanged` with its raw value.
struct LibrarySearchRow
{
    using Filters = QList<std::pair<QString, QString>>; // title, raw value

    LibrarySearchRow(QWidget* parent, const QString& placeholder, const Filters& filters,
                     std::function<void(const QString& text)> textChanged,
                     std::function<void(const QString& raw)> filterChanged);

    QHBoxLayout* layout = nullptr;
    QLineEdit* search = nullptr;
    QComboBox* filter = nullptr;
};
