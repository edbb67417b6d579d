/*
 * Builds a details card once, from top to bottom, for a project component or a global one. The
 * constructor derives the summary and passes it to the helpers, which append header, summary,
 * objects and actions to one layout in the order they are called. The card keeps no copy of its
 * inputs and has no setter, so a changed component, slide or group selection needs a new card.
 * Buttons hold copies of their callbacks. After construction the card itself reacts to palette
 * changes, to keep its tinted labels in step with the theme.
 */
#include "BrelvoMac/Components/ComponentInspectionCard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/ComponentEnvironment.h"
#include "BrelvoMac/Components/ComponentThumbnailView.h"
#include "BrelvoMac/PaletteTintedLabels.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/SymbolIcons.h"
#include "model/ComponentInspectionSummary.h"

namespace {

// Component names and summaries may contain characters that look like markup, so the text format
// is fixed to plain. The opacity goes through PaletteTintedLabels because changeEvent() refreshes
// those labels when the palette changes.
QLabel* plainLabel(const QString& text, double scale, QFont::Weight weight, double opacity,
                   QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(scaledFont(label->font(), scale, weight));
    PaletteTintedLabels::setTextOpacity(label, opacity);
    return label;
}

// Stacks a small, faint caption over its value. Both labels belong to the returned box, so they go
// away with it.
QWidget* inspectionLine(const QString& caption, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(plainLabel(caption, 0.8, QFont::DemiBold, 0.5, box));
    layout->addWidget(plainLabel(value, 0.9, QFont::Normal, 0.85, box));
    return box;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // The colour names a palette role and not a fixed value, so the line follows the theme.
    line->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return line;
}

} // namespace

ComponentInspectionCard::ComponentInspectionCard(Kind kind, const CanvasComponent& component,
                                                 const Project& project,
                                                 const ManagedFileMap& managedFiles,
                                                 bool hasSelectedSlide, bool hasReplacementGroup,
                                                 bool isCompact, Actions actions, QWidget* parent)
    : LibraryCardFrame(parent, 10)
{
    const bool isProject = kind == Kind::project;
    // The cached fonts are used because reading fontconfig for every card that opens would be
    // slow. A font installed while the application runs is therefore not seen in the dependency
    // text.
    const ComponentInspectionSummary summary{component, ComponentEnvironment::cached()};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(isCompact ? 10 : 14, isCompact ? 10 : 12, isCompact ? 10 : 14,
                               isCompact ? 10 : 12);
    layout->setSpacing(isCompact ? 8 : 10);
    addHeader(layout, isProject, component.name, isCompact, actions.close);
    addSummary(layout, isProject, component, summary, project, managedFiles, isCompact);
    // A global card goes straight from the template note to its buttons, without an object list.
    if (isProject)
        addObjects(layout, summary, isCompact);
    addActions(layout, isProject, hasSelectedSlide, hasReplacementGroup, isCompact, actions);
}

void ComponentInspectionCard::addHeader(QVBoxLayout* layout, bool isProject,
                                        const QString& componentName, bool isCompact,
                                        const std::function<void()>& onClose)
{
    auto* header = new QHBoxLayout;
    auto* symbol = new QLabel(this);
    // The symbol is set as a tinted one, so that changeEvent() can bring it in line with a new
    // palette.
    PaletteTintedLabels::setSymbol(
        symbol, isProject ? QStringLiteral("info.circle") : QStringLiteral("books.vertical"), 18);
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(plainLabel(isProject ? tr("Component Inspection") : tr("Global Component"),
                                 isCompact ? 0.95 : 1.05, QFont::DemiBold, 1, this));
    // A long name is cut to the width of the card, so the tooltip carries the full text.
    auto* name = new ElidedLabel(componentName, this);
    name->setToolTip(componentName);
    titles->addWidget(name);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(this);
    close->setAutoRaise(true);
    close->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill")));
    close->setToolTip(tr("Hide Details"));
    close->setAccessibleName(tr("Hide Details"));
    // The callback is captured by value: onClose refers to the constructor's argument, which is
    // gone by the time of a click. An empty callback makes the click do nothing.
    connect(close, &QToolButton::clicked, this, [close = onClose] {
        if (close)
            close();
    });
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);
    if (!isCompact)
        layout->addWidget(divider(this));
}

void ComponentInspectionCard::addSummary(QVBoxLayout* layout, bool isProject,
                                         const CanvasComponent& component,
                                         const ComponentInspectionSummary& summary,
                                         const Project& project, const ManagedFileMap& managedFiles,
                                         bool isCompact)
{
    // Decides the template note further down: project media make the template unfit for a package
    // until it is rebuilt.
    const bool media = component.containsProjectMediaReference();
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(12);
    auto* thumbnailFrame = new QWidget(this);
    const int frameSide = isCompact ? 72 : 96;
    // Both sides are above the floor of 66, so the frame is square, 72 or 96.
    thumbnailFrame->setFixedSize(frameSide, std::max(frameSide, 66));
    auto* thumbnail = new ComponentThumbnailView(false, 7, thumbnailFrame);
    // The frame has no layout, so the thumbnail is centred by hand, once, from the width it has
    // after construction. A width of 80 in a frame of 96 starts at x = 8. If the thumbnail changed
    // its width later, it would sit off centre.
    thumbnail->move((frameSide - thumbnail->width()) / 2, 0);
    thumbnail->setComponent(component, project, managedFiles);
    summaryRow->addWidget(thumbnailFrame, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(inspectionLine(tr("Contents"), summary.contentsText(), this));
    // A project component with a source counts as made in this project; one without it was
    // imported or copied. A global component gets the same line whatever its source.
    lines->addWidget(
        inspectionLine(tr("Status"),
                       isProject ? (component.source ? tr("Local project template.")
                                                     : tr("Imported or copied project template."))
                                 : tr("Reusable app-level template."),
                       this));
    // The third line differs by kind: a project card tells where the component came from, a global
    // card what adding it does.
    if (isProject)
        lines->addWidget(inspectionLine(tr("Origin"), summary.sourceText(), this));
    else
        lines->addWidget(
            inspectionLine(tr("Copy"), tr("Adds an independent project component."), this));
    summaryRow->addLayout(lines, 1);
    layout->addLayout(summaryRow);
    layout->addWidget(divider(this));
    layout->addWidget(inspectionLine(tr("Dependencies"), summary.dependencyText(), this));
    layout->addWidget(inspectionLine(
        tr("Template"),
        media ? tr("Contains project media references and should be rebuilt before package "
                   "export.")
              : tr("Portable template data. Fonts and icon availability can still vary by "
                   "computer."),
        this));
}

// The first objects, and how many more there are.
void ComponentInspectionCard::addObjects(QVBoxLayout* layout,
                                         const ComponentInspectionSummary& summary, bool isCompact)
{
    const auto rows = summary.objectDetailRows();
    // Returning before anything is created avoids an "Objects" caption with nothing below it.
    if (rows.isEmpty())
        return;
    auto* objects = new QVBoxLayout;
    objects->setSpacing(isCompact ? 4 : 6);
    objects->addWidget(plainLabel(tr("Objects"), 0.8, QFont::DemiBold, 0.5, this));
    // Keeps the card short. With 7 rows the full card lists 5 and then "+ 2 more", and the compact
    // one lists 3 and "+ 4 more"; with exactly 5 rows the full card shows no such line.
    const qsizetype limit = isCompact ? 3 : 5;
    for (qsizetype i = 0; i < std::min(limit, rows.size()); ++i) {
        const auto& row = rows.at(i);
        auto* entry = new QHBoxLayout;
        entry->setSpacing(6);
        auto* icon = new QLabel(this);
        // A fixed width lines up the titles, whatever the width of the symbol.
        icon->setFixedWidth(13);
        PaletteTintedLabels::setSymbol(icon, row.systemImage, 12);
        entry->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new ElidedLabel(row.title, this);
        texts->addWidget(title);
        // Without a subtitle no label is made, so the entry takes one line and leaves no gap.
        if (row.subtitle) {
            auto* subtitle = new ElidedLabel(*row.subtitle, this);
            QFont small = subtitle->font();
            small.setPointSizeF(small.pointSizeF() * 0.8);
            subtitle->setFont(small);
            texts->addWidget(subtitle);
        }
        entry->addLayout(texts, 1);
        objects->addLayout(entry);
    }
    if (rows.size() > limit)
        objects->addWidget(
            plainLabel(tr("+ %1 more").arg(rows.size() - limit), 0.8, QFont::Normal, 0.5, this));
    layout->addLayout(objects);
}

void ComponentInspectionCard::addActions(QVBoxLayout* layout, bool isProject, bool hasSelectedSlide,
                                         bool hasReplacementGroup, bool isCompact,
                                         const Actions& actions)
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Makes a button and appends it to the bar, so the order of the calls is the order on screen.
    // The lambda captures by reference and is used only within this method; the click handler
    // inside it outlives the method and copies its action instead.
    const auto addButton = [&](const QString& title, const QString& symbolName, const QString& tip,
                               bool enabled, const std::function<void()>& action) {
        auto* button = new QToolButton(this);
        button->setIcon(symbolIcon(symbolName));
        // A compact card shows symbols alone. The title is still passed in, since it becomes the
        // accessible name below.
        if (!title.isEmpty() && !isCompact) {
            button->setText(title);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        // A button without a title would be nameless to a screen reader, so its tooltip stands in.
        button->setAccessibleName(title.isEmpty() ? tip : title);
        button->setToolTip(tip);
        button->setEnabled(enabled);
        connect(button, &QToolButton::clicked, this, [action] {
            if (action)
                action();
        });
        bar->addWidget(button);
    };
    if (isProject) {
        // Inserting needs a slide. Without one the button is disabled and its tooltip tells what
        // to select first.
        addButton(tr("Insert"), QStringLiteral("plus"),
                  hasSelectedSlide ? tr("Insert at Template Position")
                                   : tr("Select a slide before inserting a component."),
                  hasSelectedSlide, actions.insert);
        addButton(tr("Center"), QStringLiteral("scope"), tr("Insert Centered"), hasSelectedSlide,
                  actions.insertCentered);
        addButton(tr("Replace"), QStringLiteral("arrow.triangle.2.circlepath"),
                  hasReplacementGroup
                      ? tr("Replace Template from Selected Group")
                      : tr("Select a named group before replacing a component template."),
                  hasReplacementGroup, actions.replaceTemplate);
        // The stretch pushes the buttons added after it to the right edge, apart from the insert
        // and replace group.
        bar->addStretch();
        addButton({}, QStringLiteral("plus.square.on.square"), tr("Duplicate Component"), true,
                  actions.duplicate);
        // An absent callback means that the action is not offered, so the button is left out
        // instead of shown disabled.
        if (actions.saveToGlobal)
            addButton({}, QStringLiteral("tray.and.arrow.down"), tr("Save to Global Library"), true,
                      actions.saveToGlobal);
        if (actions.exportComponent)
            addButton({}, QStringLiteral("square.and.arrow.up"), tr("Export Component"), true,
                      actions.exportComponent);
        addButton({}, QStringLiteral("trash"), tr("Delete Component"), true,
                  actions.deleteComponent);
    } else {
        addButton(tr("Add to Project"), QStringLiteral("plus"), tr("Add to Project Components"),
                  true, actions.addToProject);
        bar->addStretch();
        // On a global card export is shown without a check for its callback; with an empty one the
        // click does nothing.
        addButton({}, QStringLiteral("square.and.arrow.up"), tr("Export Component"), true,
                  actions.exportComponent);
        addButton({}, QStringLiteral("trash"), tr("Delete Global Component"), true,
                  actions.deleteComponent);
    }
    layout->addLayout(bar);
}

// Compares the translated tooltip as it is now and returns the first match, or null. Without a
// selected slide, a search for "Insert at Template Position" finds nothing, because that button
// then carries the hint to select a slide. The close button is found under "Hide Details".
QToolButton* ComponentInspectionCard::button(const QString& toolTip) const
{
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

void ComponentInspectionCard::changeEvent(QEvent* event)
{
    // The base class handles the event first, so the labels are tinted again after its own update.
    LibraryCardFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        PaletteTintedLabels::refresh(this);
}
