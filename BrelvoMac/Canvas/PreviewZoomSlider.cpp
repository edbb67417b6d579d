/*
 * Paints the slider and turns mouse, keyboard and assistive-technology input into valueChosen
 * signals. No input handler stores what it asks for: the thumb moves when the owner answers with
 * setValue(), which also tells assistive technology. Mouse positions are converted through
 * PreviewZoomSliderGeometry, while key presses and accessible values are stepped and limited by
 * bounded(). Range, step and value feed both the painting and the conversion, so the owner has to
 * keep them current.
 */
#include "BrelvoMac/Canvas/PreviewZoomSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "BrelvoMac/InterfaceContrast.h"
#include "canvas/StoryboardPreview.h"

PreviewZoomSlider::PreviewZoomSlider(QWidget* parent)
    : QWidget(parent)
{
    // Before anything sends an accessibility event, which would cache the plain interface.
    AccessibleSliderControl::installFactory();
    setFixedHeight(int(PreviewZoomSliderGeometry::kHeight));
    // Tab reaches the slider, but a click does not take the keyboard away from another widget.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Preview zoom"));
}

void PreviewZoomSlider::setRange(double lower, double upper, double step)
{
    // The current value is neither limited to the new range nor reported, so an owner that narrows
    // the range follows up with setValue().
    m_lower = lower;
    m_upper = upper;
    m_step = step;
    update();
}

void PreviewZoomSlider::setValue(double value)
{
    // The owner may pass the same value on each refresh; returning here spares a repaint and a
    // repeated accessibility announcement.
    if (m_value == value)
        return;
    m_value = value;
    AccessibleSliderControl::notifyValueChanged(this, value);
    update();
}

QString PreviewZoomSlider::accessibleValueText() const
{
    return StoryboardZoom::accessibilityValue(m_value);
}

void PreviewZoomSlider::setAccessibleValue(double value)
{
    emit valueChosen(bounded(value));
}

double PreviewZoomSlider::bounded(double value) const
{
    // Steps are counted from zero, not from m_lower: with a step of 0.1, 2.34 becomes 23 steps, or
    // 2.3. A step of zero or less leaves the value unrounded. Limiting comes after rounding so
    // that rounding cannot leave the range, and an empty or reversed range yields m_lower because
    // std::clamp needs ordered bounds.
    const double stepped = m_step > 0 ? m_step * std::round(value / m_step) : value;
    return m_upper > m_lower ? std::clamp(stepped, m_lower, m_upper) : m_lower;
}

QSize PreviewZoomSlider::sizeHint() const
{
    return {150, int(PreviewZoomSliderGeometry::kHeight)};
}

void PreviewZoomSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double centreX = PreviewZoomSliderGeometry::thumbCentreX(m_value, m_lower, m_upper, w);
    const QColor accent = palette().color(QPalette::Highlight);
    const auto capsule = [&](double length, QColor colour) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, h / 2 - 2, length, 4), 2, 2);
        painter.fillPath(path, colour);
    };
    QColor track = palette().color(QPalette::Mid);
    track.setAlphaF(0.45f);
    // The track must stand out from the header in either appearance.
    capsule(w, InterfaceContrast::atLeast(track, palette().color(QPalette::Window),
                                          palette().color(QPalette::WindowText)));
    QColor filled = accent;
    filled.setAlphaF(0.78f);
    // The fill keeps a length of at least 8 even when the thumb centre lies further left.
    capsule(std::max(centreX, 8.0), filled);

    const double r = PreviewZoomSliderGeometry::kThumbDiameter / 2;
    painter.setPen(Qt::NoPen);
    // The shadow sits one unit lower and is drawn first, so the thumb covers all but its edge.
    painter.setBrush(QColor(0, 0, 0, int(0.14 * 255)));
    painter.drawEllipse(QPointF(centreX, h / 2 + 1), r + 0.5, r + 0.5);
    painter.setBrush(palette().color(QPalette::Window));
    painter.setPen(QPen(accent, 1.5));
    // Half of the 1.5 wide pen falls outside the path; the 0.75 taken off the radius keeps the
    // outer edge at r. The focus ring below likewise spans r to r + 3.
    painter.drawEllipse(QPointF(centreX, h / 2), r - 0.75, r - 0.75);
    if (hasFocus()) {
        // The keyboard focus ring.
        QColor ring = accent;
        ring.setAlphaF(0.55f);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, 3));
        painter.drawEllipse(QPointF(centreX, h / 2), r + 1.5, r + 1.5);
    }
}

void PreviewZoomSlider::choose(double locationX)
{
    const double track = PreviewZoomSliderGeometry::trackWidth(width());
    emit valueChosen(PreviewZoomSliderGeometry::value(locationX, track, m_lower, m_upper, m_step));
}

void PreviewZoomSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        choose(event->position().x());
}

void PreviewZoomSlider::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single button, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        choose(event->position().x());
}

void PreviewZoomSlider::keyPressEvent(QKeyEvent* event)
{
    int steps = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        steps = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_PageUp:
        steps = 10;
        break;
    case Qt::Key_PageDown:
        steps = -10;
        break;
    case Qt::Key_Home:
        emit valueChosen(m_lower);
        return;
    case Qt::Key_End:
        emit valueChosen(bounded(m_upper));
        return;
    default:
        // The base class ignores keys it does not use, which lets them travel on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // At 3.5 in the default range, Page Up asks for 3.5 + 10 * 0.1 = 4.5 and bounded() cuts it to
    // 4.
    emit valueChosen(bounded(m_value + steps * m_step));
}

void PreviewZoomSlider::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void PreviewZoomSlider::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
