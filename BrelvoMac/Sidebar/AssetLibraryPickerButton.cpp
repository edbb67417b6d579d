/*
 * Shows the chosen asset in a labelled field and opens a searchable popover to pick another.
 * setAssets() stores the list and the selected id and feeds the preview store; updateField() and
 * updatePopover() then derive the display from that state. A pick leaves through the onSelect
 * callback and does not change the stored id, so the field shows the new choice once setAssets()
 * brings it back. Changes in the preview store redraw the field and the popover's thumbnails
 * through an observer.
 */
#include "BrelvoMac/Sidebar/AssetLibraryPickerButton.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "BrelvoMac/AccessibleShownText.h"
#include "BrelvoMac/Inspector/InspectorControlPalette.h"
#include "BrelvoMac/InterfaceContrast.h"
#include "BrelvoMac/LiteralButtonText.h"
#include "BrelvoMac/Sidebar/AssetLibrary.h"
#include "BrelvoMac/Sidebar/AssetLibraryPickerPopover.h"
#include "BrelvoMac/SymbolIcons.h"
#include "canvas/PreviewAssetStore.h"
#include "model/AssetLibraryTexts.h"
#include "rendering/LocalImageCheck.h"

namespace {

// The field's 28 × 22 thumbnail, or the placeholder of its kind.
QIcon compactThumbnail(const std::optional<Asset>& asset, const QImage& image,
                       const QPalette& palette)
{
    // Twice the logical size with a pixel ratio of 2, so the drawing below counts in 28 × 22 units
    // and stays sharp on high-density screens.
    QPixmap pixmap(56, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect(0, 0, 28, 22);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect), 4, 4);
    // The clip also rounds whatever part of the image reaches the corners.
    painter.setClipPath(clip);
    QColor fill = palette.color(QPalette::Text);
    fill.setAlphaF(0.08);
    painter.fillPath(clip, fill);
    if (!image.isNull()) {
        const QRect area = rect.adjusted(2, 2, -2, -2);
        // A 180 × 120 image in the 24 × 18 area becomes 24 × 16. QRect::center() rounds down to
        // (13, 10) here, so the added 1 puts the image at (2, 3), with one free row above and
        // below.
        const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.center().x() - fitted.width() / 2 + 1,
                                area.center().y() - fitted.height() / 2 + 1, fitted.width(),
                                fitted.height()),
                          image);
    } else {
        const QString symbol =
            asset ? AssetLibrary::placeholderSymbol(*asset) : QStringLiteral("photo");
        // Centres the 14 × 14 symbol: (28 - 14) / 2 = 7 and (22 - 14) / 2 = 4.
        painter.drawPixmap(7, 4, symbolIcon(symbol).pixmap(14, 14, QIcon::Disabled));
    }
    painter.end();
    return QIcon(pixmap);
}

// Room at the field's trailing edge for the up-down chevron.
constexpr int kChevronRoom = 24;

// The field: the choice at the leading edge, the up-down chevron at the trailing edge, as a
// drop-down field draws it. The text is elided to the width it has.
class PickerField final : public QPushButton
{
public:
    explicit PickerField(QWidget* parent)
        : QPushButton(parent)
        , m_shown(static_cast<QObject*>(this))
    {}

    void setFullText(const QString& text)
    {
        // An unchanged text is not announced again. The check for a blank button lets the first
        // call through even when the text is empty.
        if (text == m_fullText && !this->text().isEmpty())
            return;
        m_fullText = text;
        // Readers hear the choice as the field's description, taken from the tooltip, which
        // tells them of no change by itself.
        setToolTip(text);
        updateText();
        m_shown.announce();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        // The shown text is cut to the width, so it is worked out again from the full text after a
        // resize.
        updateText();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        const int side = 12;
        // In a field 200 wide and 30 high the chevron starts at x = 200 - 24 + 6 - 2 = 180 and y =
        // 9, leaving 8 free at the right edge.
        const QRect chevron(width() - kChevronRoom + (kChevronRoom - side) / 2 - 2,
                            (height() - side) / 2, side, side);
        symbolIcon(QStringLiteral("chevron.up.chevron.down"))
            .paint(&painter, chevron, Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    void updateText()
    {
        // The icon, its gap and the paddings take the rest of the width.
        const int available = std::max(24, width() - iconSize().width() - 8 - 8 - kChevronRoom);
        // A field 200 wide with a 28 wide icon leaves 200 - 28 - 8 - 8 - 24 = 132 for the text.
        // Line breaks become spaces to keep it on one line, and eliding comes before
        // literalButtonText() so that the plain title is what gets measured.
        QString shown = m_fullText;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        setText(literalButtonText(fontMetrics().elidedText(shown, Qt::ElideMiddle, available)));
    }

    // The uncut text, kept because the button's own text may be elided.
    QString m_fullText;
    AccessibleShownText m_shown;
};

} // namespace

AssetLibraryPickerButton::AssetLibraryPickerButton(const QString& title, const QString& emptyTitle,
                                                   const QString& emptySystemImage,
                                                   OnSelect onSelect, QWidget* parent)
    : QWidget(parent)
    , m_emptyTitle(emptyTitle)
    , m_emptySystemImage(emptySystemImage)
    , m_onSelect(std::move(onSelect))
    , m_previews(std::make_unique<PreviewAssetStore>(180))
{
    // The label above a full-width field, as the sliders' titles stand: beside each other both
    // would be cut in the narrow inspector column.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    m_field = new PickerField(this);
    m_field->setIconSize(QSize(28, 22));
    // The right padding uses the same constant as the chevron's painting and the eliding; all
    // three must agree or the text runs under the chevron.
    m_field->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 3px %1px 3px 8px; }")
            .arg(kChevronRoom));
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_field->setMinimumWidth(120);
    m_field->setAccessibleName(title);
    column->addWidget(m_field);
    connect(m_field, &QPushButton::clicked, this, [this] { setPresented(!isPresented()); });
    m_damaged = new QLabel(this);
    m_damaged->setObjectName(QStringLiteral("imageDamaged"));
    m_damaged->setTextFormat(Qt::PlainText);
    m_damaged->setWordWrap(true);
    // Needs the label to exist, since it starts from the label's palette.
    updateWarningColor();
    m_damaged->setVisible(false);
    column->addWidget(m_damaged);

    m_popover = new AssetLibraryPickerPopover(*m_previews, this);
    m_popover->onSearchChanged = [this](const QString& text) {
        m_searchText = text;
        updatePopover();
    };
    m_popover->onSelect = [this](const Asset& asset) { pick(asset); };
    // Registered after the field and the popover are made, because the callback uses both.
    m_observer = m_previews->addChangeObserver([this] {
        updateField();
        m_popover->repaintThumbnails();
    });
    updateField();
}

AssetLibraryPickerButton::~AssetLibraryPickerButton()
{
    // The callback holds `this`, so it is removed here, while the store still exists; members are
    // destroyed only after this body.
    m_previews->removeChangeObserver(m_observer);
}

void AssetLibraryPickerButton::setAssets(const QList<Asset>& assets,
                                         const std::optional<QString>& selectedAssetId,
                                         const ManagedFileMap& managedFiles)
{
    m_assets = assets;
    m_selectedAssetId = selectedAssetId;
    m_managedFiles = managedFiles;
    // The store learns the new files before preheating, so that previews are not requested against
    // the previous map.
    m_previews->updateManagedFiles(managedFiles);
    m_previews->preheat(assets);
    updateField();
    // A closed popover can wait, as setPresented() fills it on opening.
    if (isPresented())
        updatePopover();
}

std::optional<Asset> AssetLibraryPickerButton::selectedAsset() const
{
    // No selection and an id missing from the list end alike: the field falls back to the empty
    // title and the "photo" symbol.
    if (!m_selectedAssetId)
        return std::nullopt;
    for (const Asset& asset : m_assets) {
        if (asset.id == *m_selectedAssetId)
            return asset;
    }
    return std::nullopt;
}

QList<Asset> AssetLibraryPickerButton::filteredAssets() const
{
    // Normalised once for the whole list; matches keep the list's order.
    const QString query = AssetLibraryTexts::normalizedQuery(m_searchText);
    QList<Asset> result;
    for (const Asset& asset : m_assets) {
        if (AssetLibraryTexts::matchesSearch(asset, query))
            result.append(asset);
    }
    return result;
}

void AssetLibraryPickerButton::setSearchText(const QString& text)
{
    m_searchText = text;
    updatePopover();
}

void AssetLibraryPickerButton::setPresented(bool presented)
{
    // Asking for the state it already has changes nothing, so a repeated call to open does not
    // wipe the search being typed.
    if (presented == isPresented())
        return;
    if (!presented) {
        m_popover->hide();
        return;
    }
    // Each opening starts a new search: a name typed now is never added to the last one.
    m_searchText.clear();
    updatePopover();
    // Open below the field, its trailing edge on the field's, kept on the screen.
    QPoint origin =
        m_field->mapToGlobal(QPoint(m_field->width() - m_popover->width(), m_field->height() + 4));
    if (const QScreen* screen = m_field->screen()) {
        const QRect available = screen->availableGeometry();
        // On a screen spanning 0 to 1439, a popover 320 wide may start between 0 and 1119, so x =
        // -50 becomes 0. The inner max() keeps the upper bound from dropping below the lower one
        // when the popover is wider than the screen, which std::clamp does not allow.
        origin.setX(std::clamp(origin.x(), available.left(),
                               std::max(available.left(), available.right() - m_popover->width())));
        // With no room below, it opens above: a field whose top is at 900 puts a popover 400 high
        // at 900 - 400 - 4 = 496.
        if (origin.y() + m_popover->height() > available.bottom())
            origin.setY(m_field->mapToGlobal(QPoint(0, 0)).y() - m_popover->height() - 4);
    }
    m_popover->move(origin);
    m_popover->show();
    // Lets the user type a search at once.
    m_popover->searchField()->setFocus();
}

bool AssetLibraryPickerButton::isPresented() const
{
    // Visibility is asked of the popover and not stored here, so one that was hidden some other
    // way needs no reset.
    return m_popover->isVisible();
}

void AssetLibraryPickerButton::pick(const Asset& asset)
{
    // The callback may be empty. It runs before the popover closes, so a setAssets() call from
    // inside it still refills the open list.
    if (m_onSelect)
        m_onSelect(asset);
    setPresented(false);
}

void AssetLibraryPickerButton::updateField()
{
    const std::optional<Asset> selected = selectedAsset();
    const QString text = selected ? AssetLibraryTexts::displayTitle(*selected) : m_emptyTitle;
    const QImage thumbnail = selected ? m_previews->image(*selected) : QImage();
    // A refresh that shows the same asset keeps the icon, so the field does not repaint.
    const IconInputs inputs{selected, thumbnail.cacheKey(), palette().color(QPalette::Text).rgba()};
    // The cache key changes with the image's content, so a preview that arrives later redraws the
    // icon although the asset is the same.
    if (!m_fieldIcon || !(*m_fieldIcon == inputs) || m_field->icon().isNull()) {
        m_field->setIcon(compactThumbnail(selected, thumbnail, palette()));
        m_fieldIcon = inputs;
    }
    static_cast<PickerField*>(m_field)->setFullText(text);
    // Depends on the whole list, not on the search, so a query without matches never disables the
    // field.
    m_field->setEnabled(!m_assets.isEmpty());
    const std::optional<RenderingError> failure =
        selected ? m_previews->failure(*selected) : std::nullopt;
    // Other failure reasons leave the warning hidden.
    const bool damaged = failure && failure->reason == RenderingError::Reason::imageDamaged;
    m_damaged->setText(damaged ? LocalImageCheck::refusalReason(*failure) : QString());
    m_damaged->setVisible(damaged);
}

void AssetLibraryPickerButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // A live switch of appearance: the field's icon and the warning were drawn in the old
    // colours.
    updateWarningColor();
    // The changed text colour is part of the icon's inputs, which makes updateField() draw the
    // icon again.
    updateField();
}

void AssetLibraryPickerButton::updateWarningColor()
{
    // The system red, lightened where the inspector's card is too dark for it to read.
    const QPalette& colors = palette();
    // Only the text colour of the label's palette is replaced. The contrast is worked out from
    // this widget's palette, because the label's own text colour already holds the previous
    // warning colour. Setting the label's palette leaves this widget's alone, so changeEvent() is
    // not triggered again.
    QPalette warning = m_damaged->palette();
    warning.setColor(QPalette::WindowText,
                     InterfaceContrast::atLeast(QColor(0xD7, 0x00, 0x15),
                                                InspectorControlPalette::controlBackground(colors),
                                                colors.color(QPalette::WindowText),
                                                InterfaceContrast::kTextMinimum));
    m_damaged->setPalette(warning);
}

void AssetLibraryPickerButton::updatePopover()
{
    // Tells an empty library, where importing helps, from a search without matches; the list
    // passed is empty in both cases.
    if (m_assets.isEmpty())
        m_popover->setContents(filteredAssets(), m_selectedAssetId, m_searchText, tr("No assets"),
                               tr("Import assets into the project Library first."));
    else
        m_popover->setContents(filteredAssets(), m_selectedAssetId, m_searchText,
                               tr("No matching assets"),
                               tr("Adjust the search to show more assets."));
}
