#include "BrelvoMac/Inspector/InspectorSlider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSliderMath.h"
#include "model/UndoManager.h"

using namespace InspectorSliderMath;

InspectorSliderTrack::InspectorSliderTrack(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inspectorSliderTrack"));
    setFixedHeight(int(kTrackHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleDescription(tr("Drag to adjust"));
}

void InspectorSliderTrack::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void InspectorSliderTrack::setRange(double lo, double hi)
{
    if (lo == m_lo && hi == m_hi)
        return;
    m_lo = lo;
    m_hi = hi;
    update();
}

void InspectorSliderTrack::setAccessibleTexts(const QString& label, const QString& value)
{
    setAccessibleName(label);
    setProperty("accessibleValue", value);
}

void InspectorSliderTrack::setValueFor(double x, double width)
{
    const double v = valueForPosition(x, width, m_lo, m_hi, m_step);
    m_value = v;
    update();
    emit valueEdited(v);
}

QSize InspectorSliderTrack::sizeHint() const
{
    return {160, int(kTrackHeight)};
}

QSize InspectorSliderTrack::minimumSizeHint() const
{
    return {40, int(kTrackHeight)};
}

void InspectorSliderTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = std::max(double(width()), 1.0);
    const double f = drawnFraction(m_value, m_lo, m_hi);
    const double midY = kTrackHeight / 2;
    const QPalette& pal = palette();

    auto capsule = [&](double length, const QColor& color) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, midY - 2.5, length, 5), 2.5, 2.5);
        painter.fillPath(path, color);
    };
    capsule(w, InspectorControlPalette::secondary(pal, 0.18));
    capsule(fillWidth(w, f), InspectorControlPalette::accent(pal, 0.72));

    const QPointF thumb(thumbCenterX(w, f), midY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.16 * 255)));
    painter.drawEllipse(thumb + QPointF(0, 1), kThumbRadius + 0.5, kThumbRadius + 0.5);
    painter.setBrush(InspectorControlPalette::controlBackground(pal));
    painter.setPen(QPen(InspectorControlPalette::accent(pal, 0.78), 1.25));
    painter.drawEllipse(thumb, kThumbRadius - 0.625, kThumbRadius - 0.625);
}

void InspectorSliderTrack::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    if (m_undoManager && !m_grouping) {
        // Every value of the drag runs its own edit; the group makes them one undo step.
        m_undoManager->beginUndoGrouping();
        m_grouping = true;
    }
    setValueFor(event->position().x(), width());
}

void InspectorSliderTrack::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        setValueFor(event->position().x(), width());
}

void InspectorSliderTrack::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        setValueFor(event->position().x(), width());
        endDrag();
    }
}

void InspectorSliderTrack::hideEvent(QHideEvent* event)
{
    // A drag cut short by a scope change must not leave the undo group open.
    endDrag();
    QWidget::hideEvent(event);
}

void InspectorSliderTrack::endDrag()
{
    m_dragging = false;
    if (m_grouping) {
        m_grouping = false;
        if (m_undoManager)
            m_undoManager->endUndoGrouping();
    }
}

InspectorSlider::InspectorSlider(const QString& title, double lo, double hi, double step,
                                 double resetValue, QWidget* parent)
    : QWidget(parent)
    , m_resetValue(resetValue)
{
    setObjectName(QStringLiteral("inspectorSlider"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("inspectorSliderTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setToolTip(tr("Double-click to reset"));
    m_title->installEventFilter(this);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("inspectorSliderValue"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setFont(InspectorControlPalette::captionFont(font()));
    m_value->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_title);
    row->addStretch(1);
    row->addWidget(m_value);
    layout->addLayout(row);
    m_track = new InspectorSliderTrack(this);
    m_track->setRange(lo, hi);
    m_track->setStep(step);
    layout->addWidget(m_track);
    connect(m_track, &InspectorSliderTrack::valueEdited, this, &InspectorSlider::valueEdited);
    updateAccessibility();
}

void InspectorSlider::setValue(double value, const QString& displayValue)
{
    m_track->setValue(value);
    if (m_value->text() != displayValue) {
        m_value->setText(displayValue);
        updateAccessibility();
    }
}

void InspectorSlider::setRange(double lo, double hi)
{
    m_track->setRange(lo, hi);
}

void InspectorSlider::setStep(double step)
{
    m_track->setStep(step);
}

void InspectorSlider::setTitle(const QString& title)
{
    if (m_title->text() == title)
        return;
    m_title->setText(title);
    updateAccessibility();
}

void InspectorSlider::setUndoManager(UndoManager* undoManager)
{
    m_track->setUndoManager(undoManager);
}

QString InspectorSlider::title() const
{
    return m_title->text();
}

QString InspectorSlider::displayValue() const
{
    return m_value->text();
}

double InspectorSlider::value() const
{
    return m_track->value();
}

void InspectorSlider::reset()
{
    // Written as it stands, also outside the range: the owner's default wins.
    m_track->setValue(m_resetValue);
    emit valueEdited(m_resetValue);
}

bool InspectorSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonDblClick) {
        reset();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorSlider::updateAccessibility()
{
    const QString title = m_title->text();
    m_title->setAccessibleName(title + tr(" label"));
    m_title->setAccessibleDescription(tr("Double-click to reset ") + title);
    m_track->setAccessibleTexts(title, m_value->text());
}
