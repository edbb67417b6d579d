/*
 * Draws a slider track and turns pointer positions, keys and accessibility requests into values on
 * a step grid. These inputs meet in write(), which stores the value, repaints and emits
 * valueEdited; the labelled row passes that signal on to its owner. Values coming back from the
 * owner go through setValue(), which emits nothing, so a refresh cannot return as an edit. A drag
 * and a key burst each hold an undo group open across several events, and every path that ends one
 * must close its group exactly once.
 */
#include "BrelvoMac/Inspector/InspectorSlider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/Inspector/InspectorSliderMath.h"
#include "model/UndoManager.h"

using namespace InspectorSliderMath;

namespace {

// Room around the knob for its ring and its shadow, which lies 1 point lower.
constexpr double kKnobExtent = 2 * (kThumbRadius + 2);

// The shadow reaches 8.5 points below the centre (1 down plus a radius of 7.5), inside the 9
// points the pixmap has on each side. The outline's radius of 6.375 plus half its 1.25 pen puts
// the knob's edge at exactly kThumbRadius.
void drawKnob(QPainter& painter, QPointF centre, const QPalette& pal)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.16 * 255)));
    painter.drawEllipse(centre + QPointF(0, 1), kThumbRadius + 0.5, kThumbRadius + 0.5);
    painter.setBrush(InspectorControlPalette::controlBackground(pal));
    painter.setPen(QPen(InspectorControlPalette::accent(pal, 0.78), 1.25));
    painter.drawEllipse(centre, kThumbRadius - 0.625, kThumbRadius - 0.625);
}

// The knob drawn once per scale and colours: stroking an antialiased ellipse on every repaint
// was most of what repainting the sliders cost when the selection moved to another object.
QPixmap knobPixmap(const QPalette& pal, double devicePixelRatio)
{
    // The key must hold everything that changes the picture. If drawKnob() comes to use another
    // colour, add it here, or a knob drawn with the old one is reused.
    const QString key = QStringLiteral("inspector-slider-knob:%1:%2:%3")
                            .arg(devicePixelRatio)
                            .arg(InspectorControlPalette::controlBackground(pal).rgba())
                            .arg(InspectorControlPalette::accent(pal, 0.78).rgba());
    QPixmap pixmap;
    // The cache may drop entries at any time, so a miss is normal and the knob is simply drawn
    // again.
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Rounded up so a fractional scale cuts nothing off: 18 points are 36 pixels at scale 2 and 23
    // at 1.25.
    const int side = int(std::ceil(kKnobExtent * devicePixelRatio));
    pixmap = QPixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    {
        // The braces end the painter, and with it the drawing, before the pixmap goes into the
        // cache.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        drawKnob(painter, QPointF(kKnobExtent / 2, kKnobExtent / 2), pal);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// A track-wide capsule in one colour, drawn once per width, scale and colour. The filled part is
// this capsule cut at the fill's end, which lies under the knob.
QPixmap capsulePixmap(double width, const QColor& color, double devicePixelRatio)
{
    const QString key = QStringLiteral("inspector-slider-capsule:%1:%2:%3")
                            .arg(width)
                            .arg(devicePixelRatio)
                            .arg(color.rgba());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The pixmap has the full track height, so paintEvent() can place it at the origin; the bar
    // itself is 5 points high, from 8.5 to 13.5 of the 22.
    pixmap = QPixmap(int(std::ceil(width * devicePixelRatio)),
                     int(std::ceil(kTrackHeight * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, kTrackHeight / 2 - 2.5, width, 5), 2.5, 2.5);
        painter.fillPath(path, color);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

InspectorSliderTrack::InspectorSliderTrack(QWidget* parent)
    : QWidget(parent)
{
    // Before anything sends an accessibility event, which would cache the plain interface.
    AccessibleSliderControl::installFactory();
    setObjectName(QStringLiteral("inspectorSliderTrack"));
    setFixedHeight(int(kTrackHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(tr("Drag to adjust"));
    m_keyBurstEnd.setSingleShot(true);
    m_keyBurstEnd.setInterval(kKeyBurstMilliseconds);
    connect(&m_keyBurstEnd, &QTimer::timeout, this, &InspectorSliderTrack::endKeyBurst);
}

// The value is kept as given, even outside the range; only the drawing limits it, through
// drawnFraction().
void InspectorSliderTrack::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

// The current value is not clamped to the new range. An inverted range is accepted: the knob is
// then drawn at the left end and edits give `lo`.
void InspectorSliderTrack::setRange(double lo, double hi)
{
    if (lo == m_lo && hi == m_hi)
        return;
    m_lo = lo;
    m_hi = hi;
    update();
}

// The notification carries m_value, so the caller must set the track's value before its text.
void InspectorSliderTrack::setAccessibleTexts(const QString& label, const QString& value)
{
    if (accessibleName() != label)
        setAccessibleName(label);
    if (m_valueText == value)
        return;
    m_valueText = value;
    AccessibleSliderControl::notifyValueChanged(this, m_value);
}

void InspectorSliderTrack::setUndoManager(UndoManager* undoManager)
{
    if (undoManager == m_undoManager)
        return;
    // Open groups belong to the old manager and must be closed on it before the pointer changes. A
    // drag in progress stops here, and its further moves are ignored until the next press.
    endDrag();
    endKeyBurst();
    m_undoManager = undoManager;
}

void InspectorSliderTrack::setValueFor(double x, double width)
{
    // With a width of 160, a range of 0 to 1 and a step of 0.1, x = 100 gives 0.625, which snaps
    // to 0.6.
    write(valueForPosition(x, width, m_lo, m_hi, m_step));
}

void InspectorSliderTrack::write(double value)
{
    // Stored before the signal, so an owner that answers with setValue() and the same value meets
    // the early return. The signal goes out even when the value did not change, as on a pointer
    // move within one step.
    m_value = value;
    update();
    emit valueEdited(value);
}

void InspectorSliderTrack::setAccessibleValue(double value)
{
    // Closes the burst's group first, so this change becomes a step of its own instead of joining
    // the keys before it.
    endKeyBurst();
    // As a pointer would write it: on the step grid, within the range.
    double v = snapped(value, m_step);
    // Clamped after snapping, so an end that is off the grid can still be reached: with a step of
    // 0.1 and `hi` 0.95, 0.96 snaps to 1 and ends at 0.95. For an inverted range the upper bound
    // becomes `lo`.
    v = std::min(std::max(v, m_lo), std::max(m_lo, m_hi));
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    write(v);
    if (m_undoManager)
        m_undoManager->endUndoGrouping();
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
    // At least 1, because a painter cannot draw on the empty pixmap that a width of 0 would give.
    const double w = std::max(double(width()), 1.0);
    const double f = drawnFraction(m_value, m_lo, m_hi);
    const double midY = kTrackHeight / 2;
    const QPalette& pal = palette();

    const double dpr = devicePixelRatioF();
    painter.drawPixmap(QPointF(0, 0),
                       capsulePixmap(w, InspectorControlPalette::secondary(pal, 0.18), dpr));
    const QPixmap accent = capsulePixmap(w, InspectorControlPalette::accent(pal, 0.72), dpr);
    // The source rectangle is in the pixmap's own pixels, hence the scale: a quarter of 160 points
    // at scale 2 is 80 pixels. The fill is at least 7 points, so `w` limits it on a narrower
    // track.
    const double filled = std::round(std::min(fillWidth(w, f), w) * dpr);
    painter.drawPixmap(QPointF(0, 0), accent, QRectF(0, 0, filled, accent.height()));

    // Whole device pixels, so the cached knob is copied rather than resampled.
    const double left = std::round((thumbCenterX(w, f) - kKnobExtent / 2) * dpr) / dpr;
    const double top = std::round((midY - kKnobExtent / 2) * dpr) / dpr;
    // Drawn after the fill to cover its straight cut end.
    painter.drawPixmap(QPointF(left, top), knobPixmap(pal, dpr));
    if (hasFocus()) {
        // The keyboard focus ring: a halo around the knob in the accent colour.
        painter.setBrush(Qt::NoBrush);
        // The ring reaches 10 points from the centre, within the 22-point track but beyond the
        // 18-point knob pixmap, so it is drawn directly.
        painter.setPen(QPen(InspectorControlPalette::accent(pal, 0.55), 3));
        painter.drawEllipse(QPointF(thumbCenterX(w, f), midY), kThumbRadius + 1.5,
                            kThumbRadius + 1.5);
    }
}

void InspectorSliderTrack::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored, so the event goes on to the parent widget.
        event->ignore();
        return;
    }
    // Must come before the drag's group opens, or that group would nest inside the burst's and
    // both would undo together.
    endKeyBurst();
    m_dragging = true;
    if (m_undoManager && !m_grouping) {
        // Every value of the drag runs its own edit; the group makes them one undo step.
        m_undoManager->beginUndoGrouping();
        // Remembers that this track opened a group, so endDrag() closes it once and a second press
        // does not open another.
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
        // The last position is written before endDrag(), so it still falls inside the undo group.
        setValueFor(event->position().x(), width());
        endDrag();
    }
}

void InspectorSliderTrack::keyPressEvent(QKeyEvent* event)
{
    // Keys with these modifiers are left to shortcuts. Shift is not among them, so Shift with an
    // arrow still steps.
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    std::optional<double> target;
    if (!(event->modifiers() & chords)) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            // A value between two steps goes to the next one on that side: 0.25 with a step of 0.1
            // becomes 0.2 here and 0.3 with Right.
            target = steppedValue(m_value, -1, m_lo, m_hi, m_step);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            target = steppedValue(m_value, 1, m_lo, m_hi, m_step);
            break;
        case Qt::Key_PageUp:
            target = steppedValue(m_value, 10, m_lo, m_hi, m_step);
            break;
        case Qt::Key_PageDown:
            target = steppedValue(m_value, -10, m_lo, m_hi, m_step);
            break;
        case Qt::Key_Home:
            target = m_lo;
            break;
        case Qt::Key_End:
            target = std::max(m_lo, m_hi);
            break;
        default:
            break;
        }
    }
    // Unhandled keys, and all keys during a drag, take the default handling.
    if (!target || m_dragging) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the value is already at its end and nothing is written, so the key does
    // not go on to the parent.
    event->accept();
    // An undo while the burst ran closed its group; the next key starts a new one.
    if (m_keyGrouping && m_undoManager && m_undoManager->groupingLevel() == 0)
        m_keyGrouping = false;
    if (m_undoManager && !m_keyGrouping) {
        m_undoManager->beginUndoGrouping();
        m_keyGrouping = true;
    }
    // Restarts the wait on each handled key, so the burst ends a full second after the last one.
    m_keyBurstEnd.start();
    if (*target != m_value)
        write(*target);
}

void InspectorSliderTrack::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void InspectorSliderTrack::focusOutEvent(QFocusEvent* event)
{
    endKeyBurst();
    update();
    QWidget::focusOutEvent(event);
}

void InspectorSliderTrack::hideEvent(QHideEvent* event)
{
    // A drag or key burst cut short by a scope change must not leave the undo group open.
    endDrag();
    endKeyBurst();
    QWidget::hideEvent(event);
}

// Called from the timer and from several events, often with no burst running; the flag makes the
// extra calls do nothing.
void InspectorSliderTrack::endKeyBurst()
{
    m_keyBurstEnd.stop();
    if (!m_keyGrouping)
        return;
    m_keyGrouping = false;
    // At level 0 the group has already been closed, and ending it again would leave the calls
    // unbalanced.
    if (!m_undoManager || m_undoManager->groupingLevel() == 0)
        return;
    m_undoManager->endUndoGrouping();
    // The burst may end on a timer, outside any user event: close its step now, or the next
    // burst's keys would join it.
    m_undoManager->endEvent();
}

void InspectorSliderTrack::endDrag()
{
    m_dragging = false;
    if (m_grouping) {
        // Cleared before the manager is called, so a nested call cannot close the group twice.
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
    // Plain text, so a title containing markup characters is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setToolTip(tr("Double-click to reset"));
    // Lets eventFilter() see the label's double-clicks without a label subclass.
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
    // Last, because it reads both labels and writes to the track. The value text stays empty until
    // the owner's first setValue().
    updateAccessibility();
}

void InspectorSlider::setValue(double value, const QString& displayValue)
{
    // The track comes first, since the text update announces the track's value. A new value with
    // unchanged text is repainted but not announced.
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
    // The track's setValue() is silent, so the edit is signalled here, once. The value text is
    // left for the owner to refresh.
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

// For a title "Opacity" the label is named "Opacity label" and the track "Opacity", so a screen
// reader can tell them apart.
void InspectorSlider::updateAccessibility()
{
    const QString title = m_title->text();
    m_title->setAccessibleName(title + tr(" label"));
    m_title->setAccessibleDescription(tr("Double-click to reset ") + title);
    m_track->setAccessibleTexts(title, m_value->text());
}
