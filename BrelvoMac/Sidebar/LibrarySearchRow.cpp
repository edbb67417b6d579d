/*
 * Builds the search field and filter box of a library page and reports changes through callbacks.
 * The widgets belong to the given parent, while the layout is handed over without one, so the
 * caller has to add it to its own. The second constructor delegates to the first with callbacks
 * that store the value before reporting it.
 */
#include "BrelvoMac/Sidebar/LibrarySearchRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

LibrarySearchRow::LibrarySearchRow(QWidget* parent, const QString& placeholder,
                                   const Filters& filters,
                                   std::function<void(const QString& text)> textChanged,
                                   std::function<void(const QString& raw)> filterChanged)
{
    layout = new QHBoxLayout;
    layout->setSpacing(10);
    search = new QLineEdit(parent);
    search->setPlaceholderText(placeholder);
    search->setAccessibleName(placeholder);
    search->setClearButtonEnabled(true);
    layout->addWidget(search, 1);
    layout->addWidget(new QLabel(QLabel::tr("Filter"), parent));
    filter = new QComboBox(parent);
    filter->setFixedWidth(120);
    filter->setAccessibleName(QLabel::tr("Filter"));
    for (const auto& [title, raw] : filters)
        filter->addItem(title, raw);
    layout->addWidget(filter);
    // Connected after the box is filled: the first addItem() makes row 0 current, which would
    // otherwise call the filter callback during construction. With `parent` as context, the
    // connections end when it is destroyed.
    QObject::connect(search, &QLineEdit::textChanged, parent, std::move(textChanged));
    QComboBox* box = filter;
    QObject::connect(filter, &QComboBox::currentIndexChanged, parent,
                     [box, changed = std::move(filterChanged)](int index) {
                         changed(box->itemData(index).toString());
                     });
}

// The callbacks write through `text` and `filterRaw` for as long as the connections last, so both
// must outlive `parent`.
LibrarySearchRow::LibrarySearchRow(QWidget* parent, const QString& placeholder,
                                   const Filters& filters, QString* text, QString* filterRaw,
                                   const std::function<void()>& changed)
    : LibrarySearchRow(
          parent, placeholder, filters,
          [text, changed](const QString& typed) {
              *text = typed;
              changed();
          },
          [filterRaw, changed](const QString& raw) {
              *filterRaw = raw;
              changed();
          })
{}
