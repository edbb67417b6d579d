/*
 * Builds a row of title block, Edit/Final picker and zoom controls, and refits it as the width or
 * texts change. Project data, mode and zoom come in through refresh(); clicks and slider input go
 * out as previewModeChosen and zoomChosen, and the shown zoom waits for the next refresh(). Two
 * flags steer the arrangement: compact follows the width alone, while stacked also depends on the
 * measured texts. applyLayout() turns both flags into fonts, spacing and sizes, so it runs after
 * either one flips.
 */
#include "BrelvoMac/Canvas/StoryboardHeader.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "BrelvoMac/Canvas/PreviewZoomSlider.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/SymbolIcons.h"

namespace {

// One half of the Edit/Final picker. The chosen half is filled with the accent, which stands out
// from the window in both appearances; Fusion's pressed look barely does in the dark one.
class SegmentButton final : public QToolButton
{
public:
    SegmentButton(const QString& text, const QString& symbol, QWidget* parent)
        : QToolButton(parent)
        , m_symbol(symbol)
    {
        setText(text);
        setAccessibleName(text);
        setCheckable(true);
        setAutoRaise(false);
        // Both halves expand equally within the picker's fixed width: 90 each at 180, or 80 each
        // in the compact header.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette colours = palette();
        const QColor window = colours.color(QPalette::Window);
        const QColor windowText = colours.color(QPalette::WindowText);
        const bool on = isChecked();
        QColor fill =
            on ? InterfaceContrast::atLeast(colours.color(QPalette::Highlight), window, windowText)
               : colours.color(QPalette::Button);
        if (isDown())
            fill = fill.darker(112);
        // The outline is taken after the pressed darkening, so a chosen half that is held down
        // keeps one even colour up to its edge.
        const QColor outline =
            on ? fill
               : InterfaceContrast::atLeast(colours.color(QPalette::Mid), window, windowText);
        // A pen of width 1 is centred on its path; the half-unit inset keeps the stroke inside the
        // widget and on whole units.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 5, 5);
        if (hasFocus()) {
            QColor ring = colours.color(QPalette::Highlight);
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 2));
            painter.setBrush(Qt::NoBrush);
            // The 2 wide ring is drawn inside the outline, because painting outside the button's
            // own rectangle would be clipped.
            painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        }

        const QColor ink = on ? colours.color(QPalette::HighlightedText)
                              : colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                              QPalette::ButtonText);
        const int side = 14;
        const QPixmap glyph = symbolPixmap(m_symbol, ink, side, devicePixelRatioF());
        const QFontMetrics metrics(font());
        const int gap = 5;
        const int textWidth = metrics.horizontalAdvance(text());
        const int total = side + gap + textWidth;
        // Icon and text are centred as one group: in a width of 90, a text of 30 makes a group of
        // 49 and starts at 20. A text of 70 in a width of 80 would start below zero, so the icon
        // stays at 4 and the text is cut to the 53 that remain.
        const int left = std::max(4, (width() - total) / 2);
        painter.drawPixmap(QPointF(left, (height() - side) / 2.0), glyph);
        painter.setPen(ink);
        const QRect label(left + side + gap, 0, width() - left - side - gap - 4, height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, label.width()));
    }

private:
    QString m_symbol;
};

// One line that shrinks a little before it is cut at its end, so narrow panes keep a readable
// title without pushing the controls.
class FittingTitleLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    // Measured with the label's full-size font, not the shrunk one used for painting, so repeated
    // paints do not shrink the title further.
    double scale() const
    {
        return StoryboardHeaderText::titleScale(QFontMetricsF(font()).horizontalAdvance(text()),
                                                contentsRect().width());
    }
    // A minimum width of zero lets the layout squeeze the label below its text; without it the
    // shrinking in paintEvent() would have no room to work.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont shrunk = font();
        shrunk.setPointSizeF(font().pointSizeF() * scale());
        painter.setFont(shrunk);
        painter.setPen(palette().color(foregroundRole()));
        const QRect rect = contentsRect();
        // Cutting is measured in the shrunk font, so the title loses characters just where
        // shrinking was not enough.
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(shrunk).elidedText(text(), Qt::ElideRight, rect.width()));
    }
};

} // namespace

StoryboardHeader::StoryboardHeader(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_titleBlock = new QWidget(this);
    m_title = new FittingTitleLabel(tr("Storyboard"), m_titleBlock);
    m_title->setTextFormat(Qt::PlainText);
    m_metadata = new QLabel(m_titleBlock);
    m_metadata->setTextFormat(Qt::PlainText);
    m_metadata->setForegroundRole(QPalette::PlaceholderText);
    m_badge = new QLabel(m_titleBlock);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setForegroundRole(QPalette::PlaceholderText);
    m_badge->setAutoFillBackground(false);
    styleBadge();
    QFont badgeFont = m_badge->font();
    badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.85);
    badgeFont.setWeight(QFont::DemiBold);
    m_badge->setFont(badgeFont);
    auto* metadataRow = new QHBoxLayout;
    metadataRow->setSpacing(8);
    metadataRow->addWidget(m_metadata);
    metadataRow->addWidget(m_badge);
    metadataRow->addStretch(1);
    auto* titleLayout = new QVBoxLayout(m_titleBlock);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_title);
    titleLayout->addLayout(metadataRow);
    // With Ignored, the width the texts would like does not count, and the block takes what the
    // controls leave over.
    m_titleBlock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_modePicker = new QWidget(this);
    m_modePicker->setAccessibleName(tr("Preview Mode"));
    m_modePicker->setToolTip(
        tr("Switch between editable preview and export-accurate final preview."));
    auto* modeLayout = new QHBoxLayout(m_modePicker);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(0);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    QToolButton* edit =
        new SegmentButton(tr("Edit"), QStringLiteral("slider.horizontal.3"), m_modePicker);
    QToolButton* final = new SegmentButton(tr("Final"), QStringLiteral("eye"), m_modePicker);
    // The ids 0 and 1 are relied on by editButton(), finalButton() and the click handler below, so
    // they must change together.
    m_modes->addButton(edit, 0);
    m_modes->addButton(final, 1);
    modeLayout->addWidget(edit);
    modeLayout->addWidget(final);
    edit->setChecked(true);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) {
        emit previewModeChosen(id == 1 ? StoryboardPreviewMode::final
                                       : StoryboardPreviewMode::edit);
    });

    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Sunken);
    m_divider->setFixedHeight(22);

    auto* zoomGroup = new QWidget(this);
    zoomGroup->setToolTip(tr("Zoom the on-screen preview without changing export size."));
    auto* zoomLayout = new QHBoxLayout(zoomGroup);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(8);
    auto* magnifier = new QLabel(zoomGroup);
    magnifier->setPixmap(symbolIcon(QStringLiteral("magnifyingglass")).pixmap(16, 16));
    m_slider = new PreviewZoomSlider(zoomGroup);
    m_slider->setRange(PreviewCanvasSizing::kMinimumZoom, PreviewCanvasSizing::kMaximumZoom,
                       StoryboardZoom::kStep);
    // The slider's signal is passed straight on; m_zoom and the percentage stay as they are until
    // refresh() brings the new zoom.
    connect(m_slider, &PreviewZoomSlider::valueChosen, this, &StoryboardHeader::zoomChosen);
    m_percent = new QLabel(zoomGroup);
    m_percent->setTextFormat(Qt::PlainText);
    // A fixed width and fixed-pitch digits keep the slider and the reset button from shifting as
    // the number changes.
    m_percent->setFixedWidth(42);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percent->setForegroundRole(QPalette::PlaceholderText);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(m_percent->font().pointSizeF() * 0.9);
    m_percent->setFont(digits);
    m_reset = new QToolButton(zoomGroup);
    m_reset->setAutoRaise(true);
    m_reset->setIcon(symbolIcon(QStringLiteral("arrow.counterclockwise")));
    m_reset->setToolTip(tr("Reset preview zoom."));
    m_reset->setAccessibleName(tr("Reset preview zoom."));
    connect(m_reset, &QToolButton::clicked, this, [this] { emit zoomChosen(1.0); });
    zoomLayout->addWidget(magnifier);
    zoomLayout->addWidget(m_slider);
    zoomLayout->addWidget(m_percent);
    zoomLayout->addWidget(m_reset);

    m_controls = new QHBoxLayout;
    m_controls->addWidget(m_modePicker);
    m_controls->addWidget(m_divider);
    m_controls->addWidget(zoomGroup);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    // The order matters: applyLayout() looks up the spacer as item 1, between the title block and
    // the controls.
    m_row->addWidget(m_titleBlock, 1);
    m_row->addStretch(0);
    m_row->addLayout(m_controls, 0);

    // Fonts and spacing are set first because updateTexts() ends by measuring the texts with them
    // to decide on stacking.
    applyLayout();
    updateTexts();
}

void StoryboardHeader::styleBadge()
{
    // Colours are taken now, so a change of appearance styles the badge again.
    const QPalette colours = palette();
    m_badge->setStyleSheet(
        QStringLiteral(
            "QLabel { background: %1; color: %2; border-radius: 9px; padding: 3px 8px; }")
            .arg(colours.color(QPalette::Base).name(),
                 colours.color(QPalette::PlaceholderText).name()));
}

void StoryboardHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Styling alters the badge and not this widget, so it does not lead back into this handler.
    if (event->type() == QEvent::PaletteChange && m_badge)
        styleBadge();
}

QAbstractButton* StoryboardHeader::editButton() const
{
    return m_modes->button(0);
}

QAbstractButton* StoryboardHeader::finalButton() const
{
    return m_modes->button(1);
}

void StoryboardHeader::refresh(const PreviewProjectContext& context,
                               const std::optional<CarouselPanelPosition>& position,
                               StoryboardPreviewMode mode, double zoom)
{
    // Stored before anything is shown, since updateTexts() reads these members. Resizes later
    // rebuild the texts from them without another refresh().
    m_context = context;
    m_position = position;
    m_zoom = zoom;
    {
        // Showing the mode must not look like a choice by the user. The exclusive group still
        // unchecks the other half while its signals are blocked.
        const QSignalBlocker blocker(m_modes);
        (mode == StoryboardPreviewMode::final ? finalButton() : editButton())->setChecked(true);
    }
    // setValue() does not emit valueChosen, so showing the owner's zoom does not send it back as a
    // request.
    m_slider->setValue(zoom);
    m_reset->setEnabled(StoryboardZoom::canReset(zoom));
    updateTexts();
}

double StoryboardHeader::titleScale() const
{
    // The cast relies on the constructor having created m_title as a FittingTitleLabel, a type
    // known in this source file alone.
    return static_cast<const FittingTitleLabel*>(m_title)->scale();
}

QString StoryboardHeader::metadataText() const
{
    return m_metadata->text();
}

QString StoryboardHeader::badgeText() const
{
    // isHidden() reports whether the badge itself was hidden, so the text is also returned while
    // the whole header is not yet on screen.
    return m_badge->isHidden() ? QString() : m_badge->text();
}

QString StoryboardHeader::zoomText() const
{
    return m_percent->text();
}

void StoryboardHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = StoryboardHeaderText::isCompact(event->size().width());
    if (compact != m_isCompact) {
        m_isCompact = compact;
        applyLayout();
        // The metadata wording differs between the two forms, so crossing the compact limit
        // rebuilds the texts as well as the sizes.
        updateTexts();
    }
    // Stacking is checked on every resize, because its limit depends on the texts and need not
    // match the compact one.
    updateStacking();
}

void StoryboardHeader::updateStacking()
{
    const bool stacked = shouldStack(width());
    if (stacked != m_isStacked) {
        // The flag is set before applyLayout(), whose change of height can cause another resize
        // event; that event then compares against the new state.
        m_isStacked = stacked;
        applyLayout();
    }
}

bool StoryboardHeader::shouldStack(int width) const
{
    // The title counts at its full, unshrunk width in the font applyLayout() last gave it, and the
    // controls at their preferred width.
    const QFontMetricsF title(m_title->font());
    const QFontMetricsF metadata(m_metadata->font());
    return StoryboardHeaderText::stacksControls(width, title.horizontalAdvance(m_title->text()),
                                                metadata.horizontalAdvance(m_metadata->text()),
                                                m_controls->sizeHint().width(), m_row->spacing());
}

void StoryboardHeader::applyLayout()
{
    const bool compact = m_isCompact;
    m_row->setSpacing(compact ? 12 : 16);
    // The spacer is set for the side-by-side row first; the stacked case further down overrides
    // it. A changed spacer takes effect once the layout is invalidated, which happens near the
    // end.
    if (QLayoutItem* spacer = m_row->itemAt(1); spacer && spacer->spacerItem())
        spacer->spacerItem()->changeSize(compact ? 8 : 24, 0, QSizePolicy::Expanding,
                                         QSizePolicy::Minimum);
    QFont titleFont = font();
    titleFont.setBold(true);
    // Sizes start from the header's own font rather than the title's, so repeated calls do not
    // compound. At 13 points the title gets 26, or 20.15 when compact.
    titleFont.setPointSizeF(font().pointSizeF() * (compact ? 1.55 : 2.0));
    m_title->setFont(titleFont);
    if (QLayout* layout = m_titleBlock->layout())
        layout->setSpacing(compact ? 3 : 4);
    // The title block gives way first: below its preferred width it is cut, the controls
    // keep theirs.
    m_titleBlock->setMinimumWidth(0);
    m_controls->setSpacing(compact ? 8 : 12);
    m_modePicker->setFixedWidth(compact ? 160 : 180);
    m_divider->setVisible(!compact);
    m_slider->setFixedWidth(compact ? 110 : 150);
    m_row->setDirection(m_isStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_row->setAlignment(m_controls, m_isStacked ? Qt::AlignLeft : Qt::Alignment());
    // One above the other, the title and the controls are parted by the row spacing alone, so the
    // spacer shrinks to nothing.
    if (m_isStacked) {
        if (QLayoutItem* spacer = m_row->itemAt(1); spacer && spacer->spacerItem())
            spacer->spacerItem()->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    // Stacking adds the controls' height and one gap: controls 26 high with the compact spacing of
    // 12 add 38 to kHeight.
    setFixedHeight(m_isStacked ? kHeight + m_controls->sizeHint().height() + m_row->spacing()
                               : kHeight);
    m_row->invalidate();
    // The fixed height marks the minimum size as set by hand, so the layout would no longer
    // give the width it needs: the controls keep their widths and the pane gives way instead.
    m_row->activate();
    setMinimumWidth(m_row->minimumSize().width());
}

void StoryboardHeader::updateTexts()
{
    // The compact form has no badge; the panel position is handed to the metadata text instead.
    if (m_isCompact) {
        m_metadata->setText(StoryboardHeaderText::compactMetadata(m_context, m_position));
        m_badge->hide();
    } else {
        m_metadata->setText(StoryboardHeaderText::baseMetadata(m_context));
        // Without a panel position there is nothing for the badge to show, so one left from an
        // earlier refresh is hidden.
        if (m_position) {
            m_badge->setText(StoryboardHeaderText::badge(m_context, *m_position));
            m_badge->show();
        } else {
            m_badge->hide();
        }
    }
    m_percent->setText(StoryboardZoom::percentText(m_zoom));
    // Comes last because the new metadata may be wider or narrower, which can flip stacking
    // without any resize.
    updateStacking();
}
