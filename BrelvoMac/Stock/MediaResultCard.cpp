/*
 * Draws one search result as a fixed-height card and keeps it in step with a MediaResultCardModel.
 * The constructor builds the widgets once; show() then rewrites texts, enabled states and the
 * cover from the model, so a card can be refreshed any number of times. Clicks go straight to the
 * two callbacks given at construction. A half-transparent cover with a busy bar lies over the card
 * while the model says importing.
 */
#include "BrelvoMac/Stock/MediaResultCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrelvoMac/LiteralButtonText.h"
#include "BrelvoMac/ScaledFont.h"
#include "BrelvoMac/Sidebar/ElidedLabel.h"
#include "BrelvoMac/Sidebar/SidebarTextStyles.h"

namespace {

// The dimming layer over an importing card.
class ImportCover : public QWidget
{
public:
    explicit ImportCover(QWidget* parent)
        : QWidget(parent)
    {
        auto* busy = new QProgressBar(this);
        // Equal minimum and maximum put the bar in Qt's busy mode, which shows movement without a
        // known amount.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(72, 6);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(busy, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor back = palette().color(QPalette::Window);
        // At 0.72 opacity the card stays faintly visible through the layer.
        back.setAlphaF(0.72);
        painter.setPen(Qt::NoPen);
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// The card takes the thumbnail over as its child, so the pointer must not be null. Both callbacks
// must hold a target: a click that calls an empty std::function throws.
MediaResultCard::MediaResultCard(QWidget* thumbnail, int thumbnailHeight, std::function<void()> add,
                                 std::function<void()> use, QWidget* parent)
    : LibraryCardFrame(parent, 8)
    , m_thumbnail(thumbnail)
{
    setOutlined(false);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 14);
    column->setSpacing(8);
    thumbnail->setParent(this);
    thumbnail->setFixedHeight(thumbnailHeight);
    column->addWidget(thumbnail);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title->setFont(scaledFont(font(), 0.9, QFont::DemiBold));
    const int line = QFontMetrics(m_title->font()).lineSpacing();
    // The title gets room for one or two lines but at least 32 pixels. With a line spacing of 18
    // the limits are 32 and 38; with 14 both are 32, since 14 * 2 + 2 is 30.
    m_title->setMinimumHeight(qMax(32, line));
    m_title->setMaximumHeight(qMax(32, line * 2 + 2));
    column->addWidget(m_title);

    m_source = new ElidedLabel({}, this);
    m_source->setObjectName(QStringLiteral("cardSource"));
    m_source->setFont(scaledFont(font(), 0.8, QFont::Normal));
    m_source->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_source);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("cardStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(scaledFont(font(), 0.8, QFont::Medium));
    column->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(8);
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_use = new QPushButton(this);
    m_use->setObjectName(QStringLiteral("useButton"));
    m_add->setAutoDefault(false);
    m_use->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, [add = std::move(add)] { add(); });
    connect(m_use, &QPushButton::clicked, this, [use = std::move(use)] { use(); });
    buttons->addWidget(m_add);
    buttons->addWidget(m_use);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // The cover belongs to no layout, so show() and resizeEvent() both have to give it the card's
    // rectangle.
    m_cover = new ImportCover(this);
    m_cover->hide();
}

void MediaResultCard::show(const MediaResultCardModel& model)
{
    m_model = model;
    m_title->setText(model.title);
    // The cast holds because the constructor stores an ElidedLabel in m_source.
    static_cast<ElidedLabel*>(m_source)->setFullText(model.sourceLine);
    m_status->setText(model.inLibrary ? QStringLiteral("✓ ") + model.statusText : model.statusText);
    // An empty style sheet takes the green away again when a card leaves the library state.
    m_status->setStyleSheet(model.inLibrary ? QStringLiteral("color: #1f8f3a;") : QString());
    m_status->setForegroundRole(model.inLibrary ? QPalette::WindowText : QPalette::PlaceholderText);
    m_add->setText(literalButtonText(model.addTitle));
    m_add->setEnabled(model.addEnabled);
    m_add->setToolTip(model.addHelp);
    m_use->setText(literalButtonText(model.useTitle));
    m_use->setEnabled(model.useEnabled);
    m_use->setToolTip(model.useHelp);
    m_cover->setVisible(model.importing);
    m_cover->setGeometry(rect());
    m_cover->raise();
}

bool MediaResultCard::isCovered() const
{
    // isHidden() reads the cover's own state; isVisible() would also be false while the card or
    // its window is not shown.
    return !m_cover->isHidden();
}

void MediaResultCard::resizeEvent(QResizeEvent* event)
{
    LibraryCardFrame::resizeEvent(event);
    m_cover->setGeometry(rect());
}

QWidget* makeResultGridFiller(QWidget* parent)
{
    auto* filler = new QWidget(parent);
    // MediaResultsArea::layOut finds and deletes fillers by this object name, so the two must
    // change together.
    filler->setObjectName(QStringLiteral("gridFiller"));
    filler->setFixedHeight(MediaResultCard::kHeight);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return filler;
}
