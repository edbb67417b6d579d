#include "BrelvoMac/StartAssistant/StartAssistantPresetSelector.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "BrelvoMac/Help/InterfaceTextStyles.h"
#include "BrelvoMac/StartAssistant/StartAssistantDecisions.h"
#include "BrelvoMac/StartAssistant/StartAssistantGlyphs.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

using InterfaceTextStyles::Style;
using InterfaceTextStyles::withOpacity;

QLabel* passiveLabel(QLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* symbolImage(const char* symbol, const QColor& color, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPixmap(
        symbolPixmap(QString::fromLatin1(symbol), color, side, parent->devicePixelRatioF()));
    return label;
}

// The name over "ratio - resolution", one line each.
QVBoxLayout* presetTexts(ProjectPreset preset, QWidget* parent, QLabel** name, QLabel** detail)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    *name = passiveLabel(InterfaceTextStyles::label(displayName(preset), Style::callout,
                                                    QFont::DemiBold, false, parent));
    *detail = passiveLabel(InterfaceTextStyles::label(
        StartAssistantDecisions::detailLine(preset), Style::caption, QFont::Normal, false, parent));
    InterfaceTextStyles::setColor(*detail, InterfaceTextStyles::secondary(parent->palette()));
    texts->addWidget(*name);
    texts->addWidget(*detail);
    return texts;
}

void paintPlate(QWidget* widget, const QColor& fill, const QColor& border)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(widget->rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, 8, 8);
    // An inner border: the stroke sits inside the shape.
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    if (widget->hasFocus()) {
        painter.setPen(QPen(InterfaceTextStyles::accent(widget->palette()), 2));
        painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 7, 7);
    }
}

} // namespace

// Tile

StartAssistantPresetTile::StartAssistantPresetTile(ProjectPreset preset, bool isSelected,
                                                   QWidget* parent)
    : QAbstractButton(parent)
    , m_preset(preset)
    , m_isSelected(isSelected)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(58);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The chosen tile says so, to the eye and to a screen reader.
    setCheckable(true);
    setChecked(isSelected);
    setAccessibleName(displayName(preset));
    setAccessibleDescription(StartAssistantDecisions::ratioText(preset) + QStringLiteral(", ") +
                             resolutionText(preset));
    const QColor accent = InterfaceTextStyles::accent(palette());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(new StartAssistantPresetRatioGlyph(
        preset, isSelected ? accent : InterfaceTextStyles::secondary(palette()),
        isSelected ? 1.8 : 1.35, QSize(34, 40), this));
    QLabel* name = nullptr;
    QLabel* detail = nullptr;
    row->addLayout(presetTexts(preset, this, &name, &detail), 1);
    row->addSpacing(4);
    // Every tile keeps the checkmark's room, so all of them ask for the same width.
    QLabel* check = symbolImage(isSelected ? "checkmark.circle.fill" : "", accent, 14, this);
    check->setFixedSize(14, 14);
    check->setVisible(isSelected);
    QSizePolicy keepsRoom = check->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    check->setSizePolicy(keepsRoom);
    row->addWidget(check);
}

void StartAssistantPresetTile::paintEvent(QPaintEvent*)
{
    const QColor accent = InterfaceTextStyles::accent(palette());
    if (m_isSelected)
        paintPlate(this, withOpacity(accent, 0.12), withOpacity(accent, 0.72));
    else
        paintPlate(this, withOpacity(palette().color(QPalette::Button), 0.58),
                   withOpacity(InterfaceTextStyles::secondary(palette()), 0.11));
}

// Popover

StartAssistantPresetPopover::StartAssistantPresetPopover(ProjectPreset selected,
                                                         std::function<void(ProjectPreset)> choose,
                                                         QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    // At least the designed width; wider where the fonts need it, so no name is cut.
    setMinimumWidth(kWidth);
    setAccessibleName(tr("Project Size"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(12);
    stack->addWidget(InterfaceTextStyles::label(tr("Project Size"), Style::headline,
                                                QFont::DemiBold, false, this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QList<ProjectPreset> presets = StartAssistantDecisions::offeredPresets();
    for (int i = 0; i < presets.size(); ++i) {
        const ProjectPreset preset = presets.at(i);
        auto* tile = new StartAssistantPresetTile(preset, preset == selected, this);
        connect(tile, &QAbstractButton::clicked, this, [this, choose, preset] {
            if (choose)
                choose(preset);
            close();
        });
        grid->addWidget(tile, i / StartAssistantDecisions::kPresetColumns,
                        i % StartAssistantDecisions::kPresetColumns);
        tile->installEventFilter(this);
        m_tiles.append(tile);
    }
    // Two equal columns, each as wide as the widest tile needs and at least 168.
    int columnWidth = 168;
    for (const StartAssistantPresetTile* tile : m_tiles)
        columnWidth = std::max(columnWidth, tile->sizeHint().width());
    for (StartAssistantPresetTile* tile : m_tiles)
        tile->setMinimumWidth(columnWidth);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    stack->addLayout(grid);
}

void StartAssistantPresetPopover::focusChosenTile()
{
    for (StartAssistantPresetTile* tile : std::as_const(m_tiles)) {
        if (tile->isSelectedPreset()) {
            tile->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    if (!m_tiles.isEmpty())
        m_tiles.constFirst()->setFocus(Qt::PopupFocusReason);
}

bool StartAssistantPresetPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int index = m_tiles.indexOf(qobject_cast<StartAssistantPresetTile*>(watched));
    if (index < 0 || key->modifiers() & ~Qt::KeypadModifier)
        return QFrame::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_tiles.at(StartAssistantDecisions::presetTileAfterKey(index, m_tiles.size(), key->key()))
            ->setFocus(Qt::TabFocusReason);
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}

void StartAssistantPresetPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    emit dismissed();
}

// Selector

StartAssistantPresetSelector::StartAssistantPresetSelector(ProjectPreset selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(58);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Project Size"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    m_glyph = new StartAssistantPresetRatioGlyph(selected, InterfaceTextStyles::accent(palette()),
                                                 1.7, QSize(38, 42), this);
    row->addWidget(m_glyph);
    row->addLayout(presetTexts(selected, this, &m_name, &m_detail), 1);
    row->addSpacing(6);
    row->addWidget(
        symbolImage("chevron.up.chevron.down", InterfaceTextStyles::tertiary(palette()), 12, this));
    connect(this, &QAbstractButton::clicked, this,
            [this] { setShowingPicker(!isShowingPicker()); });
    refresh();
}

void StartAssistantPresetSelector::setSelectedPreset(ProjectPreset preset)
{
    if (preset == m_selected)
        return;
    m_selected = preset;
    refresh();
    emit selectedPresetChanged(preset);
}

void StartAssistantPresetSelector::refresh()
{
    m_glyph->setPreset(m_selected);
    m_name->setText(displayName(m_selected));
    m_detail->setText(StartAssistantDecisions::detailLine(m_selected));
    setAccessibleDescription(StartAssistantDecisions::accessibilityValue(m_selected));
}

void StartAssistantPresetSelector::setShowingPicker(bool showing)
{
    if (showing == isShowingPicker())
        return;
    if (!showing) {
        m_popover->close();
        return;
    }
    // The preset is written before the popover closes, so the control already shows it.
    auto* popover = new StartAssistantPresetPopover(
        m_selected, [this](ProjectPreset preset) { setSelectedPreset(preset); }, this);
    m_popover = popover;
    connect(popover, &StartAssistantPresetPopover::dismissed, this, [this, popover] {
        if (m_popover == popover)
            m_popover = nullptr;
    });
    popover->adjustSize();
    // Beside the control's trailing edge, kept on its screen.
    QPoint origin = mapToGlobal(QPoint(width() + 6, (height() - popover->height()) / 2));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        origin.setX(qBound(area.left(), origin.x(), area.right() - popover->width()));
        origin.setY(qBound(area.top(), origin.y(), area.bottom() - popover->height()));
    }
    popover->move(origin);
    popover->show();
    popover->focusChosenTile();
}

void StartAssistantPresetSelector::paintEvent(QPaintEvent*)
{
    paintPlate(this, withOpacity(palette().color(QPalette::Base), 0.68),
               withOpacity(InterfaceTextStyles::secondary(palette()), 0.13));
}
