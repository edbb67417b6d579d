/*
 * Shows one component of a library as a row with thumbnail, name, three text lines and buttons,
 * and turns clicks, keys, drags and menu choices into callbacks. Data comes in through
 * setInputs(), which stores a copy and refreshes what depends on it; paintEvent(), the menu and
 * the mouse handlers read that copy later. Most actions pass through call(), which selects the row
 * before it acts. The row never changes the component itself: a rename or delete goes out as a
 * callback, and the result returns with the next setInputs(). A project row has an editable name,
 * drag and insert actions, a global row a fixed name and a way to add it to the project.
 */
#include "BrelvoMac/Components/ComponentLibraryRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Components/ComponentEnvironment.h"
#include "BrelvoMac/Components/ComponentThumbnailView.h"
#include "BrelvoMac/DeleteKeyCommandBridge.h"
#include "BrelvoMac/ObjectsPanel/ListRowKeys.h"
#include "BrelvoMac/PaletteTintedLabels.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/ElidingLineEdit.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/CanvasComponentDragPayload.h"
#include "model/ComponentInspectionSummary.h"
#include "model/TextUtilities.h"

namespace {

// Takes the colour by value, so the palette colour passed in stays as it was.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Starts empty; setInputs() supplies the text. The opacity is registered with PaletteTintedLabels,
// which event() refreshes on a palette change.
ElidedLabel* line(const QFont& font, double opacity, QWidget* parent)
{
    auto* label = new ElidedLabel({}, parent);
    label->setFont(font);
    PaletteTintedLabels::setTextOpacity(label, opacity);
    return label;
}

QToolButton* symbolButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

ComponentLibraryRow::ComponentLibraryRow(Kind kind, bool isCompact, Actions actions,
                                         QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_isCompact(isCompact)
    , m_actions(std::move(actions))
{
    setAttribute(Qt::WA_Hover);
    // Tab or a click brings the keys here, so its F2, Delete and Menu key act on this component.
    setFocusPolicy(Qt::StrongFocus);
    // Its Delete asks to delete this component, even with canvas objects selected.
    if (m_actions.deleteComponent)
        DeleteKeyCommandBridge::keepDeleteKeys(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(isCompact ? 8 : 12, isCompact ? 8 : 10, isCompact ? 8 : 12,
                               isCompact ? 8 : 10);
    layout->setSpacing(isCompact ? 8 : 12);

    m_thumbnail = new ComponentThumbnailView(isCompact, 7, this);
    layout->addWidget(m_thumbnail, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The fonts below scale from the row's own font, so they keep their proportions when the
    // system font is larger.
    const QFont base = font();
    const QFont nameFont = isCompact ? scaledFont(base, 0.95, QFont::DemiBold)
                                     : scaledFont(base, 1.05, QFont::DemiBold);
    // Exactly one of m_nameField and m_name is created, by kind, and the other stays null. Code
    // that touches either must check the kind or the pointer first.
    if (kind == Kind::project) {
        m_nameField = new ElidingLineEdit(this);
        m_nameField->setPlaceholderText(tr("Component Name"));
        m_nameField->setFrame(false);
        // Reads as text until focused.
        m_nameField->setStyleSheet(
            QStringLiteral("QLineEdit { background: transparent; } QLineEdit:focus { background: "
                           "palette(base); }"));
        m_nameField->setFont(nameFont);
        m_nameField->setAccessibleName(tr("Component Name"));
        // The signal comes on Return and also when the field loses the focus, so leaving the field
        // commits the name as well.
        connect(m_nameField, &QLineEdit::editingFinished, this, &ComponentLibraryRow::commitName);
        texts->addWidget(m_nameField);
    } else {
        m_name = line(nameFont, 1.0, this);
        texts->addWidget(m_name);
    }
    m_contents = line(scaledFont(base, 0.85), 0.7, this);
    m_origin = line(scaledFont(base, 0.8), 0.5, this);
    m_dependencies = line(scaledFont(base, 0.8), 0.5, this);
    texts->addWidget(m_contents);
    texts->addWidget(m_origin);
    texts->addWidget(m_dependencies);
    layout->addLayout(texts, 1);

    // A compact row has no room for this button, so m_details stays null there and the menu is the
    // way to the details.
    if (!isCompact) {
        m_details = symbolButton(QStringLiteral("info.circle"), this);
        connect(m_details, &QToolButton::clicked, this, [this] { call(m_actions.toggleDetails); });
        layout->addWidget(m_details);
    }
    m_primary = symbolButton(QStringLiteral("plus"), this);
    if (kind == Kind::project) {
        m_primary->setAccessibleName(tr("Insert at Template Position"));
        // The tooltip is left to setInputs(), because it depends on whether a slide is selected.
        connect(m_primary, &QToolButton::clicked, this, [this] { call(m_actions.insert); });
    } else {
        m_primary->setAccessibleName(tr("Add to Project Components"));
        m_primary->setToolTip(tr("Add to Project Components"));
        connect(m_primary, &QToolButton::clicked, this, [this] { call(m_actions.addToProject); });
    }
    layout->addWidget(m_primary);

    m_menu = symbolButton(QStringLiteral("ellipsis.circle"), this);
    const QString menuName =
        kind == Kind::project ? tr("Component Actions") : tr("Global Component Actions");
    m_menu->setAccessibleName(menuName);
    m_menu->setToolTip(menuName);
    // The position is worked out at the click, so the menu opens under the button even after the
    // row has scrolled or moved.
    connect(m_menu, &QToolButton::clicked, this,
            [this] { showMenu(m_menu->mapToGlobal(QPoint(0, m_menu->height()))); });
    layout->addWidget(m_menu);
}

// Selects first, so the menu is built for a row that is already the selected one. popup() returns
// at once while the menu stays open, so the menu has to delete itself when it closes.
void ComponentLibraryRow::showMenu(const QPoint& globalPosition)
{
    if (m_actions.select)
        m_actions.select();
    QMenu* menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

// Selecting comes before the action, so an action that works on the selection finds this
// component. Either callback may be empty and is then skipped.
void ComponentLibraryRow::call(const std::function<void()>& action) const
{
    if (m_actions.select)
        m_actions.select();
    if (action)
        action();
}

void ComponentLibraryRow::setInputs(const Inputs& inputs)
{
    // Both comparisons need the old inputs, so they must run before m_inputs is overwritten. On
    // the first call there is nothing to compare with, and m_hasInputs makes both true.
    const bool nameChanged = !m_hasInputs || inputs.component.name != m_inputs.component.name;
    // Lists what the thumbnail is given: objects, assets, resolution and managed files. A new
    // selection or an opened details card leaves these as they are, so the picture is not set
    // again. An input added to the drawing has to be added here too.
    const bool thumbnailChanged = !m_hasInputs ||
                                  inputs.component.objects != m_inputs.component.objects ||
                                  !(inputs.project.assets == m_inputs.project.assets) ||
                                  !(inputs.project.resolution == m_inputs.project.resolution) ||
                                  inputs.managedFiles != m_inputs.managedFiles;
    m_inputs = inputs;
    m_hasInputs = true;
    const CanvasComponent& component = inputs.component;
    // A reader that Tab brings here hears which component the row's keys act on.
    setAccessibleName(component.name);

    if (thumbnailChanged)
        m_thumbnail->setComponent(component, inputs.project, inputs.managedFiles);

    if (m_kind == Kind::project) {
        // The field follows the stored name; typing alone never reaches the document.
        if (nameChanged && m_nameField->text() != component.name)
            m_nameField->setText(component.name);
        // The environment is left empty because only the contents text is taken from this summary;
        // the dependency line comes from the component itself.
        const ComponentInspectionSummary summary{component, {}};
        m_contents->setFullText(summary.contentsText());
        m_origin->setFullText(ComponentLibraryRowTexts::sourceText(component));
        const QString dependencies = ComponentLibraryRowTexts::projectDependencyText(component);
        m_dependencies->setFullText(dependencies);
        m_dependencies->setToolTip(dependencies);
        // The insert button follows the slide selection, and its tooltip explains why it is
        // disabled.
        m_primary->setEnabled(inputs.hasSelectedSlide);
        m_primary->setToolTip(inputs.hasSelectedSlide
                                  ? tr("Insert at Template Position")
                                  : tr("Select a slide before inserting a component."));
    } else {
        m_name->setFullText(component.name);
        m_name->setToolTip(component.name);
        // A global row does report dependencies against this computer, so it needs the real
        // environment. The cached one saves a font scan for each row and refresh.
        const ComponentInspectionSummary summary{component, ComponentEnvironment::cached()};
        m_contents->setFullText(summary.contentsText());
        m_origin->setFullText(ComponentLibraryRowTexts::globalSourceText());
        m_dependencies->setFullText(ComponentLibraryRowTexts::globalDependencyText(summary));
        // The line shows the text made for rows, and the tooltip the summary's own dependency
        // text.
        m_dependencies->setToolTip(summary.dependencyText());
    }
    setAccessibleDescription(m_contents->fullText());
    // Null on a compact row. Elsewhere the filled symbol marks open details, and the tooltip
    // doubles as the accessible name so that the two cannot differ.
    if (m_details) {
        m_details->setIcon(symbolIcon(inputs.isShowingDetails ? QStringLiteral("info.circle.fill")
                                                              : QStringLiteral("info.circle")));
        m_details->setToolTip(inputs.isShowingDetails ? tr("Hide Details") : tr("Show Details"));
        m_details->setAccessibleName(m_details->toolTip());
    }
    // Selection and highlight are painted by hand and no child widget changes with them, so the
    // repaint has to be requested.
    update();
}

QString ComponentLibraryRow::dependencyToolTip() const
{
    return m_dependencies->toolTip();
}

void ComponentLibraryRow::commitName()
{
    // Before the first setInputs() there is no stored name to compare with or return to.
    if (m_kind != Kind::project || !m_hasInputs)
        return;
    const QString trimmed = trimmedWhitespaceAndNewlines(m_nameField->text());
    // An empty name is refused: a field holding just spaces goes back to the stored name, and no
    // rename is sent.
    if (trimmed.isEmpty()) {
        m_nameField->setText(m_inputs.component.name);
        return;
    }
    // Without this check, leaving an untouched field would send a rename. With "Card" stored, "
    // Title " sends "Title", and "Card" sends nothing.
    if (trimmed != m_inputs.component.name && m_actions.rename)
        m_actions.rename(trimmed);
}

// Builds a new menu from the current inputs, so its rows reflect the state at the time of opening
// and are not updated while it is open. The parent owns the menu.
QMenu* ComponentLibraryRow::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    const auto add = [&](const QString& title, const QString& symbol,
                         const std::function<void()>& action, bool enabled = true) {
        QAction* item = menu->addAction(symbolIcon(symbol), title);
        item->setEnabled(enabled);
        // The action is copied into the handler, since the reference ends with the call to add.
        // With this row as context, the connection ends if the row is destroyed while the menu is
        // open.
        connect(item, &QAction::triggered, this, [this, action] { call(action); });
        return item;
    };
    const bool showing = m_inputs.isShowingDetails;
    add(showing ? tr("Hide Details") : tr("Show Details"),
        showing ? QStringLiteral("info.circle.fill") : QStringLiteral("info.circle"),
        m_actions.toggleDetails);
    menu->addSeparator();
    // A global component has a shorter menu and returns here; what follows is for project rows.
    if (m_kind == Kind::global) {
        add(tr("Add to Project Components"), QStringLiteral("plus"), m_actions.addToProject);
        add(tr("Export Component..."), QStringLiteral("square.and.arrow.up"),
            m_actions.exportComponent);
        menu->addSeparator();
        add(tr("Delete Global Component"), QStringLiteral("trash"), m_actions.deleteComponent);
        return menu;
    }
    add(tr("Insert at Template Position"), QStringLiteral("plus"), m_actions.insert,
        m_inputs.hasSelectedSlide);
    add(tr("Insert Centered"), QStringLiteral("scope"), m_actions.insertCentered,
        m_inputs.hasSelectedSlide);
    // Replacing is left out without a selected group, whereas inserting without a slide stays
    // visible but disabled.
    if (m_inputs.hasSelectedObjectGroup) {
        add(tr("Replace Template from Selected Group"),
            QStringLiteral("arrow.triangle.2.circlepath"), m_actions.replaceTemplate);
        menu->addSeparator();
    }
    if (m_nameField)
        add(tr("Rename Component"), QStringLiteral("pencil"), [this] { startRename(); });
    add(tr("Duplicate Component"), QStringLiteral("plus.square.on.square"), m_actions.duplicate);
    if (m_actions.saveToGlobal)
        add(tr("Save to Global Library..."), QStringLiteral("tray.and.arrow.down"),
            m_actions.saveToGlobal);
    if (m_actions.exportComponent)
        add(tr("Export Component..."), QStringLiteral("square.and.arrow.up"),
            m_actions.exportComponent);
    menu->addSeparator();
    // Deleting stands last, behind a separator, away from the common actions.
    add(tr("Delete Component"), QStringLiteral("trash"), m_actions.deleteComponent);
    return menu;
}

void ComponentLibraryRow::startRename() const
{
    if (m_kind != Kind::project || !m_nameField)
        return;
    // The select callback runs foreign code that may rebuild the list and destroy this row with
    // its field. The guarded pointer turns null in that case, and after the call the method
    // touches nothing but this local pointer.
    const QPointer<QLineEdit> field(m_nameField);
    if (m_actions.select)
        m_actions.select();
    if (!field)
        return;
    // Focus first, then the selection, so that typing replaces the whole name.
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

bool ComponentLibraryRow::event(QEvent* event)
{
    // F2 anywhere in the row (the row, its name, its buttons) names the component, as in the
    // objects panel, before the window's Rename Slide can take it. A global row has no name to
    // edit: the key does nothing there. Delete and Backspace ask to delete the component, as
    // in the objects panel, before the window's Delete can take them for the canvas; the name
    // field keeps them for its text, since it takes them first.
    if (event->type() == QEvent::PaletteChange)
        PaletteTintedLabels::refresh(this);
    // Qt offers a key as ShortcutOverride before it looks for shortcuts. Accepting that makes the
    // key arrive here as a normal KeyPress instead of triggering the window's shortcut. Each key
    // below is accepted in both events but acts on the press alone, or it would act twice.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!key)
        return QWidget::event(event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    if (ListRowKeys::matches(keyEvent, QKeyCombination(Qt::Key_F2))) {
        if (press)
            startRename();
        event->accept();
        return true;
    }
    // Without a delete callback the keys are not claimed and go on to the base class.
    if (m_actions.deleteComponent &&
        (ListRowKeys::matches(keyEvent, QKeyCombination(Qt::Key_Delete)) ||
         ListRowKeys::matches(keyEvent, QKeyCombination(Qt::Key_Backspace)))) {
        if (press)
            call(m_actions.deleteComponent);
        event->accept();
        return true;
    }
    // The Menu key and Shift+F10 on the row itself open its menu under the ⋯ button.
    if (hasFocus() &&
        (ListRowKeys::matches(keyEvent, QKeyCombination(Qt::Key_Menu)) ||
         ListRowKeys::matches(keyEvent, QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)))) {
        if (press)
            showMenu(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Draws fill, border and focus ring in this order, each over the one before. Highlight wins over
// selection in the border and in the compact fill; on a full row the fill shows the selection
// alone.
void ComponentLibraryRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    // A global row ignores the highlight flag even when its inputs set it.
    const bool highlighted = m_kind == Kind::project && m_inputs.isHighlighted;
    const bool selected = m_inputs.isSelected;
    // Half of the 2 pixel pen lies outside the path, so the inset of 1 keeps the border from being
    // clipped at the edge.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 8, 8);
    // A compact row has no fill of its own and shows its background until it is selected or
    // highlighted; a full row lays a translucent base under the accent.
    if (m_isCompact) {
        if (highlighted)
            painter.fillPath(shape, withAlpha(accent, 0.16));
        else if (selected)
            painter.fillPath(shape, withAlpha(accent, 0.14));
    } else {
        painter.fillPath(shape, withAlpha(palette().color(QPalette::Base), 0.6));
        if (selected)
            painter.fillPath(shape, withAlpha(accent, 0.13));
    }
    QColor stroke;
    if (highlighted)
        stroke = withAlpha(accent, 0.75);
    else if (selected)
        stroke = withAlpha(accent, m_isCompact ? 0.36 : 0.45);
    else
        stroke = withAlpha(palette().color(QPalette::Mid), m_isCompact ? 0.22 : 0.24);
    painter.setPen(QPen(stroke, highlighted || selected ? 2 : 1));
    painter.drawPath(shape);
    if (hasFocus()) {
        // The ring of the row that Tab reached, inside its border.
        QPainterPath ring;
        ring.addRoundedRect(bounds.adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
        painter.setPen(QPen(accent, 2));
        painter.drawPath(ring);
    }
}

void ComponentLibraryRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The keyboard gives no useful pointer position, so the menu then opens under its button, as
    // on a click there.
    showMenu(event->reason() == QContextMenuEvent::Mouse
                 ? event->globalPos()
                 : m_menu->mapToGlobal(QPoint(0, m_menu->height())));
}

void ComponentLibraryRow::focusInEvent(QFocusEvent* event)
{
    // The focus ring is painted by hand, so gaining the focus needs a repaint, and so does losing
    // it.
    update();
    QWidget::focusInEvent(event);
}

void ComponentLibraryRow::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void ComponentLibraryRow::mousePressEvent(QMouseEvent* event)
{
    // Selects on the press, without waiting for the release, and notes the position that
    // mouseMoveEvent() measures the drag distance from.
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        m_pressed = true;
        if (m_actions.select)
            m_actions.select();
    }
    QWidget::mousePressEvent(event);
}

void ComponentLibraryRow::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts on project rows, with the left button still down and after the platform's drag
    // distance. The distance is the sum of both axes: with a threshold of 10, a move by 6 and 3
    // gives 9 and starts nothing.
    if (m_kind != Kind::project || !m_pressed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs its own event loop until the drop, so one press starts one
    // drag at most.
    m_pressed = false;
    if (m_actions.select)
        m_actions.select();
    auto* drag = new QDrag(this);
    // The drag carries the component's id and not its objects, so the receiver has to look the
    // component up.
    drag->setMimeData(CanvasComponentDragPayload::mimeData(m_inputs.component.id));
    drag->setPixmap(m_thumbnail->grab());
    drag->exec(Qt::CopyAction);
}

void ComponentLibraryRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The default action by kind: a global component is added to the project, and a project
    // component is inserted when a slide is selected. Without a slide it is just selected, the
    // same condition that disables the insert button. The first press of the double click has
    // already selected the row, so the select callback must cope with being called again.
    if (event->button() != Qt::LeftButton)
        return;
    if (m_kind == Kind::global)
        call(m_actions.addToProject);
    else if (m_inputs.hasSelectedSlide)
        call(m_actions.insert);
    else if (m_actions.select)
        m_actions.select();
}
