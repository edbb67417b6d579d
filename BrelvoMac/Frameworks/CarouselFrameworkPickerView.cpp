/*
 * Lets the user filter carousel frameworks, preview one, fill in a brief and create slides from
 * them. m_state holds the search text, the intent, the selected id and the brief; the controls
 * write into it, and refresh() rebuilds the list, the preview and the Create button from it. Edits
 * to the brief are the exception: they are stored without a refresh. Create passes the selected
 * framework and the brief to the callback given at construction, then accepts the dialog.
 */
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "BrelvoMac/AccessibleCurrentRow.h"
#include "BrelvoMac/CommandMenuMnemonics.h"
#include "BrelvoMac/Frameworks/FrameworkBriefEditor.h"
#include "BrelvoMac/Frameworks/FrameworkPreview.h"
#include "BrelvoMac/SecondaryWindow.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

using Style = SidebarTextStyles::Style;

// Each row carries its framework's raw id under this role, and the selection handler reads it back
// from there.
constexpr int kIdRole = Qt::UserRole;

QWidget* emptyState(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* stack = new QVBoxLayout(page);
    stack->addStretch(1);
    auto* icon = new QLabel(page);
    icon->setPixmap(symbolIcon(QStringLiteral("rectangle.stack.badge.questionmark")).pixmap(40));
    icon->setAlignment(Qt::AlignCenter);
    stack->addWidget(icon);
    QLabel* title = SidebarTextStyles::label(
        QCoreApplication::translate("FrameworkPicker", "No Frameworks"), Style::title3, page);
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title);
    QLabel* detail = SidebarTextStyles::label(
        QCoreApplication::translate("FrameworkPicker", "Adjust the search or intent filter."),
        Style::secondary, page);
    detail->setAlignment(Qt::AlignCenter);
    stack->addWidget(detail);
    stack->addStretch(1);
    page->setMinimumSize(360, 280);
    return page;
}

// A row: the name as a headline, then "Intent - N slides" as a caption.
QWidget* rowWidget(const CarouselFramework& framework, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(8, 4, 8, 4);
    stack->setSpacing(3);
    QLabel* name = SidebarTextStyles::label(framework.name, Style::headline, row);
    stack->addWidget(name);
    stack->addWidget(SidebarTextStyles::label(frameworkRowDetail(framework), Style::caption, row));
    // Lets clicks pass through the row widget to the list beneath; otherwise the widget would take
    // them and the row would not be selected.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

// The order matters: the widgets are built first, then connected, and refresh() fills them last.
// Filling the intent box while it is being built therefore cannot reach m_state, as nothing
// listens yet.
CarouselFrameworkPickerView::CarouselFrameworkPickerView(CreateAction onCreate, QWidget* parent)
    : QDialog(parent)
    , m_onCreate(std::move(onCreate))
{
    setWindowTitle(tr("Create Slides from Framework"));
    setWindowModality(Qt::WindowModal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildContent(), 1);
    outer->addWidget(buildFooter());
    // At least 920 by 700 where the screen has the room.
    SecondaryWindow::fitToScreen(this, QSize(920, 700), QSize(920, 700));

    connectControls();
    refresh();
    m_search->setFocus();
}

QWidget* CarouselFrameworkPickerView::buildContent()
{
    // On a small screen the sheet is cut to the screen and its content scrolls; Cancel and
    // Create stay in view below it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("frameworkPickerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to the sheet's controls and scrolls each into view; the area is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget() at the end hands it to the scroll area, which then
    // owns it.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(24, 24, 24, 12);
    stack->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    QLabel* heading =
        SidebarTextStyles::label(tr("Create Slides from Framework"), Style::title3, content);
    header->addWidget(heading);
    QLabel* subtitle = SidebarTextStyles::label(
        tr("Choose a strategic carousel sequence. All generated slides remain editable."),
        Style::secondary, content);
    subtitle->setWordWrap(true);
    header->addWidget(subtitle);
    stack->addLayout(header);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(14);
    m_search = new QLineEdit(content);
    m_search->setPlaceholderText(tr("Search frameworks"));
    m_search->setAccessibleName(tr("Search frameworks"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(30);
    filters->addWidget(m_search, 1);
    filters->addWidget(new QLabel(tr("Intent"), content));
    m_intent = new QComboBox(content);
    m_intent->setAccessibleName(tr("Intent"));
    m_intent->setFixedWidth(190);
    // The raw value travels with each entry as its data, so the handler finds the filter without
    // depending on the translated title.
    for (FrameworkIntentFilter filter : allFrameworkIntentFilters())
        m_intent->addItem(::title(filter), rawValue(filter));
    filters->addWidget(m_intent);
    stack->addLayout(filters);

    m_brief = new FrameworkBriefEditor(content);
    stack->addWidget(m_brief);

    auto* main = new QHBoxLayout;
    main->setSpacing(18);
    m_list = new AccessibleCurrentRowView<QListWidget>(content);
    m_list->setAccessibleName(tr("Carousel Frameworks"));
    m_list->setFixedWidth(280);
    // Short enough for the sheet's regular height, tall enough to choose from when it scrolls.
    m_list->setMinimumHeight(260);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListWidget { border-radius: 8px; }"));
    main->addWidget(m_list, 0);
    m_detail = new QStackedWidget(content);
    auto* previewScroll = new QScrollArea(m_detail);
    previewScroll->setWidgetResizable(true);
    previewScroll->setFrameShape(QFrame::NoFrame);
    // The preview holds only text: it stays a stop, so the keys can scroll it, and says what it is.
    previewScroll->setAccessibleName(tr("Framework Preview"));
    m_preview = new FrameworkPreview;
    previewScroll->setWidget(m_preview);
    // Added first, so it is page 0, which refresh() selects by index; the empty state follows as
    // page 1.
    m_detail->addWidget(previewScroll);
    m_empty = emptyState(m_detail);
    m_detail->addWidget(m_empty);
    m_detail->setMinimumWidth(360);
    main->addWidget(m_detail, 1);
    stack->addLayout(main, 1);
    scroll->setWidget(content);
    return scroll;
}

QWidget* CarouselFrameworkPickerView::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* footerStack = new QVBoxLayout(footer);
    footerStack->setContentsMargins(24, 0, 24, 24);
    footerStack->setSpacing(18);
    auto* divider = new QFrame(footer);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    footerStack->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Alt and a letter reach both buttons, as in the alerts.
    const QStringList titles = CommandMenuMnemonics::marked({tr("Cancel"), tr("Create Slides")});
    // Index 0 is Cancel and index 1 is Create Slides, the order in which the titles are passed in
    // above.
    m_cancel = new QPushButton(titles.at(0), footer);
    // Without this Cancel would become the default button when focused; now Enter keeps meaning
    // Create Slides.
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_create = new QPushButton(titles.at(1), footer);
    m_create->setDefault(true);
    buttons->addWidget(m_create);
    footerStack->addLayout(buttons);

    return footer;
}

void CarouselFrameworkPickerView::connectControls()
{
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setSearchText(text);
        refresh();
    });
    // An entry whose raw value names no filter leaves the intent as it was; the view is refreshed
    // either way.
    connect(m_intent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (const auto filter =
                frameworkIntentFilterFromRawValue(m_intent->itemData(index).toString()))
            m_state.setIntent(*filter);
        refresh();
    });
    // Runs for the user's choices only, since refresh() blocks the list's signals. The id is
    // copied out first because refresh() clears the list and deletes `item`, which must not be
    // used afterwards.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        if (const auto id = carouselFrameworkIdFromRawValue(item->data(kIdRole).toString())) {
            m_state.selectedFrameworkId = *id;
            refresh();
        }
    });
    // There is no refresh here: the brief changes neither the list nor the selection, and typing
    // should not rebuild the rows.
    connect(m_brief, &FrameworkBriefEditor::briefEdited, this,
            [this](const CarouselFrameworkBrief& brief) { m_state.brief = brief; });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &CarouselFrameworkPickerView::create);
}

// Writes both copies, the state that create() reads and the editor the user sees, so that they
// agree without waiting for a signal from the editor.
void CarouselFrameworkPickerView::setBrief(const CarouselFrameworkBrief& brief)
{
    m_state.brief = brief;
    m_brief->setBrief(brief);
}

bool CarouselFrameworkPickerView::showsEmptyState() const
{
    return m_detail->currentWidget() == m_empty;
}

// Hands the selection to the callback and accepts the dialog. Without a selection it returns and
// leaves the sheet open.
void CarouselFrameworkPickerView::create()
{
    const std::optional<CarouselFramework> framework = m_state.selectedFramework();
    if (!framework)
        return;
    // Closed first and called once: a second press cannot reach a closed sheet.
    const CreateAction action = std::exchange(m_onCreate, nullptr);
    if (action)
        action(*framework, m_state.brief);
    accept();
}

// Rebuilds everything that depends on m_state, and runs after each change to the search, the
// intent or the selection. The rows are made anew each time, so no pointer to an item or a row
// widget may be kept across a call.
void CarouselFrameworkPickerView::refresh()
{
    const QList<CarouselFramework> visible = m_state.visibleFrameworks();
    const std::optional<CarouselFramework> selected = m_state.selectedFramework();

    // Clearing the list and setting its current item would emit currentItemChanged, whose handler
    // changes the selection and calls refresh() again. The blocker lasts until this method
    // returns.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const CarouselFramework& framework : visible) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(kIdRole, rawValue(framework.id));
        // The item has no text of its own, as the labels sit in the row widget; this gives a
        // screen reader the name to read.
        item->setData(Qt::AccessibleTextRole, framework.name);
        QWidget* row = rowWidget(framework, m_list);
        // The list does not measure an item's widget, so the row's height has to be passed on
        // through the item.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
        // If the filters hide the selected id, no row is made current here.
        if (framework.id == m_state.selectedFrameworkId)
            m_list->setCurrentItem(item);
    }

    if (selected) {
        // Skips setFramework() when the same framework is already shown, as while typing a search
        // that keeps the selection. The test for an empty name fills a preview that shows no named
        // framework yet, even if the two compare equal.
        if (m_preview->framework() != *selected || m_preview->framework().name.isEmpty())
            m_preview->setFramework(*selected);
        m_detail->setCurrentIndex(0);
    } else {
        m_detail->setCurrentWidget(m_empty);
    }
    // Follows the same optional that picks the page above, so the button is off whenever the empty
    // state shows; create() checks again for itself.
    m_create->setEnabled(selected.has_value());
    m_brief->setExample(m_state.briefExample());
}
