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
    // A row that keeps its text in `text` and the chosen filter's raw value in `filterRaw`, and
    // calls `changed` after either changes.
    LibrarySearchRow(QWidget* parent, const QString& placeholder, const Filters& filters,
                     QString* text, QString* filterRaw, const std::function<void()>& changed);

    // The title and raw value of each filter of a library.
    template <class Filter> static Filters filtersOf(const QList<Filter>& all)
    {
        Filters filters;
        for (Filter filter : all)
            filters.append({title(filter), rawValue(filter)});
        return filters;
    }

    QHBoxLayout* layout = nullptr;
    QLineEdit* search = nullptr;
    QComboBox* filter = nullptr;
};
