/*
 * Builds the page and keeps its controls, counts and card grid in step with the stored favourites
 * and recents, the chosen set and scope, the search text and the selected slide. User actions
 * change one of these inputs and then call rebuild(), which recomputes the whole display from
 * them. Because rebuild() also writes to the combo boxes, m_rebuilding stops their signals from
 * being taken for user choices. Slide and icon selection arrive through refresh() as copies; edits
 * go out through the editor source, and the resulting selection through a signal.
 */
#include "BrelvoMac/Sidebar/IconsDestinationView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

#include "BrelvoMac/Sidebar/AdaptiveTileGrid.h"
#include "BrelvoMac/Sidebar/AssetLibraryMetricCard.h"
#include "BrelvoMac/Sidebar/EmptySidebarDestinationState.h"
#include "BrelvoMac/Sidebar/IconLibraryGridView.h"
#include "BrelvoMac/Sidebar/IconLibraryState.h"
#include "BrelvoMac/Sidebar/IconPreviewCache.h"
#include "BrelvoMac/Sidebar/SidebarDestinationContainer.h"
#include "icons/IconLibraryPreferences.h"
#include "model/ProjectDocumentEditor.h"

namespace {

// QSettings cannot be copied, so this must return a temporary that is built directly in the
// caller.
QSettings settings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// A key that was never written gives an empty string.
QString stored(const char* key)
{
    return settings().value(QLatin1String(key)).toString();
}

void store(const char* key, const QString& value)
{
    QSettings s = settings();
    s.setValue(QLatin1String(key), value);
}

} // namespace

IconsDestinationView::IconsDestinationView(EditorSource editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(std::move(editor))
    , m_previews(std::make_unique<IconPreviewCache>())
    , m_providerRawValue(rawValue(IconLibraryState::defaultProvider()))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_metrics = metricTilesGrid({tr("Total"), tr("Favorites"), tr("Recent")}, body);
    column->addWidget(m_metrics);

    auto* providerRow = new QHBoxLayout;
    auto* providerLabel = new QLabel(tr("Library"), body);
    providerRow->addWidget(providerLabel);
    m_provider = new QComboBox(body);
    // A screen reader names each pop-up by the label beside it.
    providerLabel->setBuddy(m_provider);
    // Each entry carries the raw value as its data, which the change handler and findData() rely
    // on. Filling the box before the signals are connected keeps the first entry from counting as
    // a choice.
    for (IconOverlayProvider provider : IconLibraryCatalog::availableProviders())
        m_provider->addItem(displayName(provider), rawValue(provider));
    providerRow->addWidget(m_provider);
    providerRow->addStretch();
    column->addLayout(providerRow);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    m_search = new QLineEdit(body);
    m_search->setPlaceholderText(tr("Search icons and emojis"));
    m_search->setAccessibleName(tr("Search icons and emojis"));
    m_search->setClearButtonEnabled(true);
    controls->addWidget(m_search, 1);
    auto* scopeLabel = new QLabel(tr("Filter"), body);
    controls->addWidget(scopeLabel);
    m_scope = new QComboBox(body);
    scopeLabel->setBuddy(m_scope);
    m_scope->setFixedWidth(180);
    m_scope->setToolTip(tr("Filter the active component library by favorites, recents, or "
                           "provider-backed categories."));
    controls->addWidget(m_scope);
    column->addLayout(controls);

    m_empty = new EmptySidebarDestinationState(
        tr("No matching symbols"), tr("Adjust the search or category to show more components."),
        body);
    column->addWidget(m_empty);
    m_grid = new IconLibraryGridView(*m_previews, body);
    column->addWidget(m_grid);

    connect(m_provider, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_rebuilding)
            setProviderRawValue(m_provider->itemData(index).toString());
    });
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_rebuilding)
            setScopeRawValue(m_scope->itemData(index).toString());
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        rebuild();
    });
    connect(m_grid, &IconLibraryGridView::favoriteToggled, this,
            [this](const IconLibraryItemKey& key) {
                // The stored string is read again at the moment of the click, so favourites saved
                // meanwhile by another window are kept.
                store(IconLibraryPreferences::favoritesKey,
                      IconLibraryState::toggledFavorites(
                          stored(IconLibraryPreferences::favoritesKey), key));
                rebuild();
            });
    connect(m_grid, &IconLibraryGridView::addRequested, this, &IconsDestinationView::addToSlide);
    connect(m_grid, &IconLibraryGridView::replaceRequested, this,
            &IconsDestinationView::replaceSelectedIcon);

    m_container = new SidebarDestinationContainer(tr("Icons & Emojis"), {}, body, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    normalizeProviderAndScope();
    rebuild();
}

// Defined here, where IconPreviewCache is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
IconsDestinationView::~IconsDestinationView() = default;

void IconsDestinationView::refresh(const std::optional<Slide>& selectedSlide,
                                   const std::optional<QString>& selectedIconOverlayId)
{
    m_slide = selectedSlide;
    m_selectedIconId = selectedIconOverlayId;
    rebuild();
}

void IconsDestinationView::setSearchText(const QString& text)
{
    // Goes through the line edit so that its textChanged handler updates m_searchText and
    // rebuilds. Setting the text it already has does nothing.
    m_search->setText(text);
}

void IconsDestinationView::setProviderRawValue(const QString& raw)
{
    m_providerRawValue = raw;
    // The old scope may not exist in the new set, in which case it becomes "all" before the
    // rebuild asks for items.
    m_scopeRawValue = IconLibraryState::normalizedScopeRawValue(
        m_scopeRawValue, IconLibraryState::selectedProvider(raw));
    rebuild();
}

void IconsDestinationView::setScopeRawValue(const QString& raw)
{
    m_scopeRawValue = raw;
    rebuild();
}

void IconsDestinationView::normalizeProviderAndScope()
{
    // The provider comes first, because the scopes on offer depend on it.
    m_providerRawValue = IconLibraryState::normalizedProviderRawValue(m_providerRawValue);
    m_scopeRawValue = IconLibraryState::normalizedScopeRawValue(
        m_scopeRawValue, IconLibraryState::selectedProvider(m_providerRawValue));
    rebuild();
}

void IconsDestinationView::toggleFavorite(const IconLibraryItem& item)
{
    // Emits the grid's own signal, so a call from code takes the same path as a click on a card:
    // store, then rebuild.
    emit m_grid->favoriteToggled(item.key());
}

void IconsDestinationView::addToSlide(const IconLibraryItem& item)
{
    if (!m_slide)
        return;
    const std::optional<QString> id =
        m_editor().appendIconOverlay(item.provider, item.symbolName, m_slide->id);
    recordRecent(item);
    // When the editor returns no id, the empty string tells the window that no icon is selected.
    emit selectedIconOverlayIdChanged(id.value_or(QString()));
    // Brings in the new recent. m_slide is still the copy from the last refresh(), so the added
    // icon can be replaced only after a refresh delivers the new slide and selection.
    rebuild();
}

void IconsDestinationView::replaceSelectedIcon(const IconLibraryItem& item)
{
    if (!m_slide || !m_selectedIconId)
        return;
    const IconOverlay* selected = nullptr;
    for (const IconOverlay& icon : m_slide->iconOverlays) {
        if (icon.id == *m_selectedIconId) {
            selected = &icon;
            break;
        }
    }
    // The selected id may belong to an icon that is not on this slide; nothing is edited or
    // recorded then.
    if (!selected)
        return;
    // selected points into m_slide, which a refresh() replaces. The copied id stays valid if the
    // edit or the signal below leads to one.
    const QString iconId = selected->id;
    m_editor().setIconOverlay(IconLibraryState::replacement(*selected, item), iconId, m_slide->id);
    recordRecent(item);
    emit selectedIconOverlayIdChanged(iconId);
    rebuild();
}

void IconsDestinationView::recordRecent(const IconLibraryItem& item)
{
    store(IconLibraryPreferences::recentsKey,
          IconLibraryState::recordedRecent(stored(IconLibraryPreferences::recentsKey), item.key()));
}

void IconsDestinationView::rebuild()
{
    if (m_rebuilding)
        return;
    // Stays set until the last line. An early return added in between would leave it set, and the
    // page would ignore later changes.
    m_rebuilding = true;
    const IconOverlayProvider provider = IconLibraryState::selectedProvider(m_providerRawValue);
    const IconLibraryScope scope = IconLibraryState::selectedScope(m_scopeRawValue);
    const auto favorites =
        IconLibraryState::favorites(stored(IconLibraryPreferences::favoritesKey));
    const auto recents = IconLibraryState::recents(stored(IconLibraryPreferences::recentsKey));

    m_container->setSubtitle(IconLibraryState::subtitle(provider));
    const IconLibraryState::Metrics metrics =
        IconLibraryState::metrics(provider, favorites, recents);
    // The order must match the tile titles given in the constructor: total, favourites, recent.
    // The cast below is unchecked and needs the tiles to be metric cards.
    const qsizetype values[] = {metrics.total, metrics.favorites, metrics.recent};
    for (int i = 0; i < 3; ++i)
        static_cast<AssetLibraryMetricCard*>(m_metrics->tiles()[i])
            ->setValue(QString::number(values[i]));

    m_provider->setCurrentIndex(m_provider->findData(rawValue(provider)));
    // Refilled on each rebuild because the labels hold counts, which change with the provider, the
    // favourites and the recents.
    m_scope->clear();
    for (IconLibraryScope offered : IconLibraryCatalog::availableScopes(provider)) {
        m_scope->addItem(
            IconLibraryState::scopeEntryLabel(
                offered, IconLibraryState::scopeCount(provider, offered, favorites, recents)),
            rawValue(offered));
    }
    // findData() gives -1 for a scope that is not in the list; max() turns that into 0, the first
    // entry.
    m_scope->setCurrentIndex(std::max(0, m_scope->findData(rawValue(scope))));

    const QList<IconLibraryItem> items =
        IconLibraryCatalog::items(m_searchText, provider, scope, favorites, recents);
    // Replace needs the selected icon to be present on the slide, the same condition
    // replaceSelectedIcon() checks; Add needs only a slide.
    bool canReplace = false;
    if (m_slide && m_selectedIconId) {
        for (const IconOverlay& icon : m_slide->iconOverlays)
            canReplace = canReplace || icon.id == *m_selectedIconId;
    }
    m_grid->setItems(items, favorites, m_slide.has_value(), canReplace);
    // Exactly one of the empty message and the grid is shown.
    m_empty->setVisible(items.isEmpty());
    m_grid->setVisible(!items.isEmpty());
    m_rebuilding = false;
}
