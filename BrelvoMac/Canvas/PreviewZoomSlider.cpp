#include "BrelvoMac/Canvas/PreviewZoomSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "canvas/StoryboardPreview.h"

PreviewZoomSlider::PreviewZoomSlider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(PreviewZoomSliderGeometry::kHeight));
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Preview zoom"));
    setAccessibleDescription(StoryboardZoom::accessibilityValue(m_value));
}

void PreviewZoomSlider::setRange(double lower, double upper, double step)
{
    m_lower = lower;
    m_upper = upper;
    m_step = step;
    update();
}

void PreviewZoomSlider::setValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    setAccessibleDescription(StoryboardZoom::accessibilityValue(value));
    update();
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
    capsule(w, track);
    QColor filled = accent;
    filled.setAlphaF(0.78f);
    capsule(std::max(centreX, 8.0), filled);

    const double r = PreviewZoomSliderGeometry::kThumbDiameter / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.14 * 255)));
    painter.drawEllipse(QPointF(centreX, h / 2 + 1), r + 0.5, r + 0.5);
    painter.setBrush(palette().color(QPalette::Window));
    painter.setPen(QPen(accent, 1.5));
    painter.drawEllipse(QPointF(centreX, h / 2), r - 0.75, r - 0.75);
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
    if (event->buttons() & Qt::LeftButton)
        choose(event->position().x());
}

void PreviewZoomSlider::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys step the value for keyboard users.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const double step = event->key() == Qt::Key_Right ? m_step : -m_step;
        const double stepped =
            m_step > 0 ? m_step * std::round((m_value + step) / m_step) : m_value + step;
        emit valueChosen(m_upper > m_lower ? std::clamp(stepped, m_lower, m_upper) : m_lower);
        return;
    }
    QWidget::keyPressEvent(event);
}
