/*
 * Builds an inspector card that switches between an empty form and an editing form for one kind of
 * canvas object, and keeps it in step with the document. Data comes in through refresh, which
 * stores the context, asks the subclass for its rows, settles which object is shown and then fills
 * the controls. User actions go the other way, through the project editor or the selection
 * callback. The constructor fixes the order of the layout slots that subclasses fill with their
 * own rows. Handlers read the context and shown id left by the last refresh, so refresh has to run
 * before they can edit anything.
 */
#include "BrelvoMac/Inspector/ObjectInspectorSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorComboBox.h"
#include "BrelvoMac/Inspector/InspectorFormatters.h"
#include "BrelvoMac/Inspector/InspectorSection.h"
#include "BrelvoMac/Inspector/InspectorSlider.h"
#include "BrelvoMac/SymbolIcons.h"
#include "BrelvoMac/WorkspaceWindowState.h"
#include "model/CanvasFrameOriginBounds.h"
#include "model/CanvasObjectLookup.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// The button has no text of its own, so the label serves as both tooltip and accessible name.
QToolButton* iconButton(const QString& label, const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}

QString layerTitle(MediaOverlayLayerMove move)
{
    switch (move) {
    case MediaOverlayLayerMove::back:
        return ObjectInspectorSection::tr("Send to Back");
    case MediaOverlayLayerMove::backward:
        return ObjectInspectorSection::tr("Send Backward");
    case MediaOverlayLayerMove::forward:
        return ObjectInspectorSection::tr("Bring Forward");
    case MediaOverlayLayerMove::front:
        return ObjectInspectorSection::tr("Bring to Front");
    }
    // The switch has no default and covers the four moves above; an empty result is left for a
    // value outside them.
    return {};
}

QString layerSymbol(MediaOverlayLayerMove move)
{
    switch (move) {
    case MediaOverlayLayerMove::back:
        return QStringLiteral("square.3.layers.3d.down.left");
    case MediaOverlayLayerMove::backward:
        return QStringLiteral("square.2.layers.3d.bottom.filled");
    case MediaOverlayLayerMove::forward:
        return QStringLiteral("square.2.layers.3d.top.filled");
    case MediaOverlayLayerMove::front:
        return QStringLiteral("square.3.layers.3d.top.filled");
    }
    return {};
}

// The lookup is limited to the resolved selected slide as well as to the kind, and gives nullopt
// when the selection holds no such object there.
std::optional<QString> selectedIdOfKind(const WorkspaceWindowState& state,
                                        CanvasObjectReferenceKind kind)
{
    return state.canvasSelection().idOfKind(kind, state.resolvedSelectedSlideId());
}

QVBoxLayout* column(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

// Unlike column, this layout is created without a widget and attached to the parent layout, which
// takes ownership. Its place among its siblings is fixed now, even if rows are added to it much
// later.
QVBoxLayout* nestedColumn(QVBoxLayout* parent)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    parent->addLayout(layout);
    return layout;
}

} // namespace

ObjectInspectorSection::ObjectInspectorSection(CanvasObjectReferenceKind kind, const Texts& texts,
                                               QWidget* parent)
    : InspectorSectionWidget(parent)
    , m_kind(kind)
    , m_rows(this)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new InspectorSection(texts.title, this);
    outer->addWidget(m_card);

    m_empty = new QWidget(m_card);
    m_empty->setObjectName(QStringLiteral("emptyForm"));
    m_emptyLayout = column(m_empty);
    auto* emptyText = new QLabel(texts.emptyText, m_empty);
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setForegroundRole(QPalette::PlaceholderText);
    m_emptyLayout->addWidget(emptyText);
    if (!texts.addLabel.isEmpty()) {
        auto* add = new QPushButton(symbolIcon(QStringLiteral("plus")), texts.addLabel, m_empty);
        add->setObjectName(QStringLiteral("addButton"));
        add->setToolTip(texts.addLabel);
        m_emptyLayout->addWidget(add, 0, Qt::AlignLeft);
        // The explicit this-> is needed because the local button named add hides the virtual
        // method. Whatever id the subclass returns becomes the selection, and nullopt is passed on
        // unchanged.
        connect(add, &QPushButton::clicked, this, [this] { select(this->add()); });
    }
    m_card->contentLayout()->addWidget(m_empty);

    m_editing = new QWidget(m_card);
    // Done before any slider is built, because addSlider creates its rows through m_rows.
    m_rows.setColumn(m_editing, nullptr);
    m_editing->setObjectName(QStringLiteral("editingForm"));
    QVBoxLayout* editing = column(m_editing);
    auto* header = new QHBoxLayout;
    auto* pickerTitle = new QLabel(texts.pickerTitle, m_editing);
    pickerTitle->setTextFormat(Qt::PlainText);
    m_picker = new InspectorComboBox(m_editing);
    m_picker->setObjectName(QStringLiteral("objectPicker"));
    m_picker->setAccessibleName(texts.pickerTitle);
    pickerTitle->setBuddy(m_picker);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(8);
    header->addWidget(pickerTitle);
    header->addWidget(m_picker, 1);
    // activated fires only when the user picks an item, so the index set by refresh does not come
    // back here as a selection change.
    connect(m_picker, &QComboBox::activated, this,
            [this](int index) { select(m_picker->itemData(index).toString()); });
    if (!texts.addLabel.isEmpty()) {
        QToolButton* add = iconButton(texts.addLabel, QStringLiteral("plus"), m_editing);
        add->setObjectName(QStringLiteral("addIconButton"));
        header->addWidget(add);
        connect(add, &QToolButton::clicked, this, [this] { select(this->add()); });
    }
    m_duplicate =
        iconButton(texts.duplicateLabel, QStringLiteral("plus.square.on.square"), m_editing);
    m_duplicate->setObjectName(QStringLiteral("duplicateButton"));
    header->addWidget(m_duplicate);
    // m_shownId is read at click time, so the copy is made of the object shown then, and the
    // returned id becomes the selection.
    connect(m_duplicate, &QToolButton::clicked, this, [this] { select(duplicate(m_shownId)); });
    editing->addLayout(header);

    // An empty slot for subclass rows. The upper, lower, transform and tail columns are created
    // between the shared controls, so this sequence decides where later rows appear.
    m_upper = nestedColumn(editing);

    m_visible = new QCheckBox(tr("Visible"), m_editing);
    m_visible->setObjectName(QStringLiteral("visibleToggle"));
    m_locked = new QCheckBox(tr("Locked"), m_editing);
    m_locked->setObjectName(QStringLiteral("lockedToggle"));
    editing->addWidget(m_visible);
    editing->addWidget(m_locked);
    // toggled also fires on programmatic changes, which is why refresh blocks it. The slide check
    // has to come first because slide() dereferences an optional.
    connect(m_visible, &QCheckBox::toggled, this, [this](bool on) {
        if (m_context.slide)
            m_fields.setVisible(on, slide(), editor());
    });
    connect(m_locked, &QCheckBox::toggled, this, [this](bool on) {
        if (m_context.slide)
            m_fields.setLocked(on, slide(), editor());
    });

    auto* layers = new QHBoxLayout;
    layers->setSpacing(8);
    // The list order is the left-to-right order on screen. Each button is stored with its move so
    // that refresh can enable it and layerButton can find it.
    for (MediaOverlayLayerMove move :
         {MediaOverlayLayerMove::back, MediaOverlayLayerMove::backward,
          MediaOverlayLayerMove::forward, MediaOverlayLayerMove::front}) {
        QToolButton* button = iconButton(layerTitle(move), layerSymbol(move), m_editing);
        layers->addWidget(button);
        m_layerButtons.append({move, button});
        connect(button, &QToolButton::clicked, this, [this, move] { arrange(move); });
    }
    layers->addStretch(1);
    editing->addLayout(layers);

    m_lower = nestedColumn(editing);
    m_transform = nestedColumn(editing);
    // Runs from 0 to 1 in steps of 0.01 and resets to 1, fully opaque.
    m_opacity = addSlider(m_transform, tr("Opacity"), 0, 1, 0.01, 1, [this](double value) {
        if (m_context.slide)
            m_fields.setOpacity(value, slide(), editor());
    });
    // Whole degrees from -180 to 180, resetting to 0. Being added second puts it below Opacity in
    // the same column.
    m_rotation = addSlider(m_transform, tr("Rotation"), -180, 180, 1, 0, [this](double value) {
        if (m_context.slide)
            m_fields.setRotation(value, slide(), editor());
    });

    m_tail = nestedColumn(editing);

    m_delete = new QPushButton(symbolIcon(QStringLiteral("trash")), texts.deleteLabel, m_editing);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    // Lightness runs from 0 to 255, so 128 splits it in half: a window of #1E1E1E has lightness 30
    // and gets the lighter red, one of #F0F0F0 has 240 and gets the darker. The palette is read
    // once, at construction.
    QPalette destructive = m_delete->palette();
    // A lighter red on a dark window, so the label keeps its contrast.
    const bool dark = destructive.color(QPalette::Window).lightness() < 128;
    destructive.setColor(QPalette::ButtonText,
                         dark ? QColor(0xFF, 0x6B, 0x60) : QColor(0xD7, 0x26, 0x1E));
    m_delete->setPalette(destructive);
    editing->addWidget(m_delete, 0, Qt::AlignLeft);
    connect(m_delete, &QPushButton::clicked, this, [this] { removeShown(); });
    m_card->contentLayout()->addWidget(m_editing);
    m_editing->hide();
}

InspectorSlider* ObjectInspectorSection::addSlider(QVBoxLayout* layout, const QString& title,
                                                   double lo, double hi, double step,
                                                   double resetValue,
                                                   std::function<void(double)> onEdit)
{
    return m_rows.slider(title, {lo, hi, step, resetValue}, std::move(onEdit), layout);
}

QComboBox* ObjectInspectorSection::addPicker(QVBoxLayout* layout, const QString& title)
{
    // A nested layout has no widget of its own, so parentWidget() climbs to the editing form,
    // which becomes the parent of the label and combo box. The constructor must have created the
    // upper column first.
    QWidget* host = upperLayout()->parentWidget();
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(title, host);
    label->setTextFormat(Qt::PlainText);
    auto* combo = new InspectorComboBox(host);
    combo->setAccessibleName(title);
    label->setBuddy(combo);
    row->addWidget(label);
    row->addWidget(combo, 1);
    layout->addLayout(row);
    return combo;
}

// The bounds depend on width, height and rotation together, so the ranges have to be set again
// when one of them changes.
void ObjectInspectorSection::setOriginRanges(InspectorSlider* x, InspectorSlider* y,
                                             const UnitRect& frame, double rotationDegrees) const
{
    const CanvasFrameOriginBounds bounds = CanvasFrameOriginBounds::make(
        frame.width, frame.height, rotationDegrees, project().resolution);
    x->setRange(bounds.minX, bounds.maxX);
    y->setRange(bounds.minY, bounds.maxY);
}

std::optional<QString> ObjectInspectorSection::duplicate(const QString& id)
{
    if (!m_context.slide)
        return std::nullopt;
    return editor().duplicateObject({m_kind, id}, slide().id);
}

// Needs a slide in the context, as slide() dereferences it unchecked; removeShown tests for one
// before calling.
void ObjectInspectorSection::remove(const QString& id)
{
    editor().deleteObject({m_kind, id}, slide().id);
}

void ObjectInspectorSection::refresh(const InspectorContext& context)
{
    // Stored first because rows(), slide() and editor() all read the member and not the argument.
    m_context = context;
    m_selectedId.reset();
    CanvasObjectSelectionSet selectionSet;
    if (context.state) {
        m_selectedId = selectedIdOfKind(*context.state, m_kind);
        selectionSet = CanvasObjectSelectionSet{context.state->activeObjectSelectionSet()};
    }
    // Points into the stored copy, which outlives this call, and not into the caller's context.
    const Slide* shownSlide = context.slide ? &*m_context.slide : nullptr;

    // Without a slide the subclass is not asked at all, so its rows() may use slide() freely.
    const QList<Row> list = context.slide ? rows() : QList<Row>();
    m_empty->setVisible(list.isEmpty());
    m_editing->setVisible(!list.isEmpty());
    // Cleared before the early return, so with an empty list arrange and removeShown find no id
    // and do nothing.
    m_shownId.clear();
    if (list.isEmpty()) {
        m_fields = InspectorObjectFields(shownSlide, selectionSet, std::nullopt);
        // The subclass is still told about the empty state, so it can drop the object it was
        // showing.
        return refreshShown();
    }
    // The first row is the fallback. With rows a, b, c a selected b shows b, while a missing or
    // unknown selection shows a; the selection itself is left alone.
    m_shownId = list.first().id;
    for (const Row& row : list) {
        if (m_selectedId && row.id == *m_selectedId) {
            m_shownId = row.id;
            break;
        }
    }
    m_fields =
        InspectorObjectFields(shownSlide, selectionSet, CanvasObjectReference{m_kind, m_shownId});
    {
        const QSignalBlocker blocker(m_picker);
        // Rebuilt only when the rows change, so a selection change repaints just the picker.
        if (list != m_pickerRows) {
            m_picker->clear();
            for (const Row& row : list)
                m_picker->addItem(row.label, row.id);
            m_pickerRows = list;
        }
        // Outside the rebuild test because the shown id can change while the rows stay the same.
        // The id came from this list, so findData has a match.
        m_picker->setCurrentIndex(m_picker->findData(m_shownId));
    }
    {
        // setChecked emits toggled, whose handlers write to the document. Without the blockers,
        // merely showing another object could become an edit.
        const QSignalBlocker visible(m_visible);
        const QSignalBlocker locked(m_locked);
        m_visible->setChecked(m_fields.isVisible());
        m_locked->setChecked(m_fields.isLocked());
    }
    const CanvasObjectLayerState layer =
        CanvasObjectLayerState::make(CanvasObjectReference{m_kind, m_shownId}, slide());
    for (const auto& [move, button] : m_layerButtons) {
        const bool back =
            move == MediaOverlayLayerMove::back || move == MediaOverlayLayerMove::backward;
        // Backmost disables both backward moves and frontmost both forward ones, so an object that
        // is both at once has all four buttons disabled.
        button->setEnabled(back ? !layer.isBackmost : !layer.isFrontmost);
    }
    const double opacity = m_fields.opacity();
    m_opacity->setValue(opacity, inspectorPercent(opacity));
    const double rotation = m_fields.rotation();
    m_rotation->setValue(rotation, inspectorSignedInteger(rotation));
    refreshShown();
    // Must follow refreshShown: record rows read the object the subclass stores there and would
    // otherwise show the previous one.
    m_rows.refreshRows(context.undoManager);
}

InspectorSlider* ObjectInspectorSection::slider(const QString& title) const
{
    for (InspectorSlider* slider : m_rows.sliders()) {
        // isVisibleTo ignores whether the section itself is on screen, but skips a slider whose
        // row or form is hidden within it. The title is compared in its displayed, translated
        // form.
        if (slider->title() == title && slider->isVisibleTo(this))
            return slider;
    }
    return nullptr;
}

QToolButton* ObjectInspectorSection::layerButton(MediaOverlayLayerMove move) const
{
    for (const auto& [buttonMove, button] : m_layerButtons) {
        if (buttonMove == move)
            return button;
    }
    return nullptr;
}

bool ObjectInspectorSection::showsEmptyForm() const
{
    // Reads the form's own hidden flag, so the answer does not depend on the window being shown.
    return !m_empty->isHidden();
}

ProjectDocumentEditor ObjectInspectorSection::editor() const
{
    return m_context.editor();
}

void ObjectInspectorSection::select(const std::optional<QString>& id)
{
    if (!m_context.editSelection)
        return;
    const CanvasObjectReferenceKind kind = m_kind;
    // The lambda captures kind and id by reference, so it relies on editSelection running it
    // before this method returns.
    m_context.editSelection(
        [&](WorkspaceWindowState& state) { state.setSelectedObjectId(kind, id); });
}

void ObjectInspectorSection::arrange(MediaOverlayLayerMove move)
{
    if (!m_context.slide || m_shownId.isEmpty())
        return;
    editor().moveCanvasObject(CanvasObjectReference{m_kind, m_shownId}, m_context.slide->id, move);
}

void ObjectInspectorSection::removeShown()
{
    if (!m_context.slide || m_shownId.isEmpty())
        return;
    // The next selection comes from the list as the section saw it before the deletion.
    const QList<Row> before = rows();
    // A copy, because refresh reassigns m_shownId and the id is still needed after the deletion to
    // skip its row.
    const QString deleted = m_shownId;
    remove(deleted);
    std::optional<QString> next;
    // Takes the first surviving row, not the nearest neighbour: from a, b, c deleting c selects a,
    // and deleting a selects b. Deleting the sole row leaves nullopt.
    for (const Row& row : before) {
        if (row.id != deleted) {
            next = row.id;
            break;
        }
    }
    select(next);
}
