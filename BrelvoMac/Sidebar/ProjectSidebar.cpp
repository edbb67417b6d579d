/*
 * Turns a project into what the sidebar shows: which slides pass the filter and the search, the
 * words and icons of each row, the selection after an edit and the split of the height between two
 * lists. The functions take their input as arguments and keep no state but the catalog sizes,
 * built once. ProjectSidebarView calls them on each rebuild and after its edits. Filtering,
 * keywords, icons and captions all start from the layout preset that slideLayoutPresetFor() gives
 * a slide.
 */
#include "BrelvoMac/Sidebar/ProjectSidebar.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include "BrelvoMac/Stock/GiphyLibrary.h"
#include "icons/EmojiLibraryCatalog.h"
#include "icons/IconLibraryCatalog.h"
#include "model/JsonCoding.h"
#include "model/Slide.h"
#include "model/SlideRole.h"
#include "model/TextUtilities.h"

namespace {

// Raw values and filters are matched through this one table in both directions, and the filter
// menu is listed from it. Renaming a raw string makes a value stored under the old one read as
// `all`.
const EnumRawEntry<SidebarSlideFilter> kFilters[] = {
    {SidebarSlideFilter::all, "all"},
    {SidebarSlideFilter::images, "images"},
    {SidebarSlideFilter::collages, "collages"},
    {SidebarSlideFilter::splits, "splits"},
    {SidebarSlideFilter::backgrounds, "backgrounds"},
    {SidebarSlideFilter::video, "video"},
};

// Free functions have no class to take a translation context from, so the strings are looked up
// under "ProjectSidebar".
QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectSidebar", text);
}

// One timing field that is set is enough, so a slide with nothing but a pan direction counts as
// video.
bool hasVideoOverride(const SlideTiming& t)
{
    return t.duration || t.transition || t.transitionDuration || t.entryTransition ||
           t.entryTransitionDuration || t.exitTransition || t.exitTransitionDuration ||
           t.panDirection || t.panDuration;
}

} // namespace

QString rawValue(SidebarSlideFilter filter)
{
    return enumToRaw(kFilters, filter);
}

std::optional<SidebarSlideFilter> sidebarSlideFilterFromRawValue(QStringView raw)
{
    return enumFromRaw(kFilters, raw);
}

QList<SidebarSlideFilter> allSidebarSlideFilters()
{
    return enumAllCases(kFilters);
}

QString menuTitle(SidebarSlideFilter filter)
{
    switch (filter) {
    case SidebarSlideFilter::all:
        return tr("All");
    case SidebarSlideFilter::images:
        return tr("Images");
    case SidebarSlideFilter::collages:
        return tr("Collages");
    case SidebarSlideFilter::splits:
        return tr("Splits");
    case SidebarSlideFilter::backgrounds:
        return tr("Background");
    case SidebarSlideFilter::video:
        return tr("Video");
    }
    // Reached only by a value outside the enum's cases, as each case returns above.
    return {};
}

QString symbolName(SidebarSlideFilter filter)
{
    switch (filter) {
    case SidebarSlideFilter::all:
        return QStringLiteral("line.3.horizontal.decrease.circle");
    case SidebarSlideFilter::images:
        return QStringLiteral("photo");
    case SidebarSlideFilter::collages:
        return QStringLiteral("square.grid.2x2");
    case SidebarSlideFilter::splits:
        return QStringLiteral("rectangle.split.2x1");
    case SidebarSlideFilter::backgrounds:
        return QStringLiteral("paintpalette");
    case SidebarSlideFilter::video:
        return QStringLiteral("film");
    }
    return {};
}

namespace ProjectSidebar {

const QList<CatalogSize>& catalogSizes()
{
    // The symbol list is the curated fallback here: the platform's own cannot be shipped. The
    // emoji are those of the table the installed colour-emoji font draws.
    static const QList<CatalogSize> sizes{
        {IconOverlayProvider::sfSymbols, 40},
        {IconOverlayProvider::lucide, 1711},
        {IconOverlayProvider::heroicons, 648},
        {IconOverlayProvider::phosphorIcons, 9072},
        {IconOverlayProvider::emoji, EmojiLibraryCatalog::offeredEntries().size()},
        {IconOverlayProvider::materialSymbols, 0},
    };
    return sizes;
}

qsizetype iconItemTotal()
{
    const QList<IconOverlayProvider> offered = IconLibraryCatalog::availableProviders();
    qsizetype total = 0;
    // A provider that is not offered adds 0, so the total follows what the icon library can show.
    for (const CatalogSize& size : catalogSizes())
        total += offered.contains(size.provider) ? size.items : 0;
    return total;
}

SidebarSlideFilter filterFromStorage(QStringView raw)
{
    // An unknown raw value shows all slides instead of an empty list.
    return sidebarSlideFilterFromRawValue(raw).value_or(SidebarSlideFilter::all);
}

// The kinds are not exclusive: images and backgrounds go by the preset, collages and splits by the
// stored layout, video by the timing. A collage slide with its own transition is thus found under
// both Collages and Video.
bool includes(SidebarSlideFilter filter, const Slide& slide)
{
    const SlideLayoutPreset preset = slideLayoutPresetFor(slide);
    switch (filter) {
    case SidebarSlideFilter::all:
        return true;
    case SidebarSlideFilter::images:
        return preset == SlideLayoutPreset::cover || preset == SlideLayoutPreset::noCaption;
    case SidebarSlideFilter::collages:
        return slide.layout == SlideLayout::collage;
    case SidebarSlideFilter::splits:
        return slide.layout == SlideLayout::splitFocus;
    case SidebarSlideFilter::backgrounds:
        return preset == SlideLayoutPreset::background;
    case SidebarSlideFilter::video:
        return hasVideoOverride(slide.timing);
    }
    return false;
}

QString layoutKeyword(const Slide& slide)
{
    switch (slideLayoutPresetFor(slide)) {
    case SlideLayoutPreset::cover:
        return QStringLiteral("cover");
    case SlideLayoutPreset::noCaption:
        return QStringLiteral("singleImage");
    case SlideLayoutPreset::background:
        return QStringLiteral("background");
    case SlideLayoutPreset::collage2x2:
    case SlideLayoutPreset::editorialRibbon:
        return QStringLiteral("collage");
    case SlideLayoutPreset::editorial:
        return QStringLiteral("title");
    case SlideLayoutPreset::splitFocus:
        return QStringLiteral("splitFocus");
    case SlideLayoutPreset::caption:
        return QStringLiteral("credits");
    }
    return {};
}

bool matchesSearch(const Slide& slide, QStringView searchText)
{
    // Blank text matches every slide, and spaces around the query do not count.
    const QString query = trimmedWhitespaceAndNewlines(searchText);
    if (query.isEmpty())
        return true;
    const QStringList parts{slide.title,
                            slide.caption.value_or(QString()),
                            slide.role ? displayName(*slide.role) : QString(),
                            rawValue(slide.layout),
                            layoutKeyword(slide),
                            displayName(slideLayoutPresetFor(slide))};
    // The fields are searched as one line, so a query may run across neighbors: the title "Intro"
    // and the caption "Sunset" are found by "intro sun".
    return parts.join(QLatin1Char(' ')).contains(query, Qt::CaseInsensitive);
}

// Returns copies in project order. A slide has to pass both the filter and the search.
QList<Slide> visibleSlides(const Project& project, SidebarSlideFilter filter,
                           QStringView searchText)
{
    QList<Slide> result;
    for (const Slide& slide : project.slides) {
        if (includes(filter, slide) && matchesSearch(slide, searchText))
            result.append(slide);
    }
    return result;
}

// While this is false, visibleSlides() returns the whole project and a row's number is the slide's
// index. Reordering by drag depends on that, so blank text must mean the same here as in
// matchesSearch().
bool isFiltering(SidebarSlideFilter filter, QStringView searchText)
{
    return filter != SidebarSlideFilter::all || !isBlank(searchText);
}

QString iconName(const Slide& slide)
{
    // Tested before the layout, because a background slide is recognized by its preset and would
    // otherwise get the icon of its stored layout.
    if (slideLayoutPresetFor(slide) == SlideLayoutPreset::background)
        return QStringLiteral("paintpalette");
    switch (slide.layout) {
    case SlideLayout::cover:
        return QStringLiteral("photo.on.rectangle");
    case SlideLayout::singleImage:
        return QStringLiteral("rectangle.portrait");
    case SlideLayout::title:
        return QStringLiteral("textformat");
    case SlideLayout::splitFocus:
        return QStringLiteral("rectangle.split.2x1");
    case SlideLayout::collage:
        return QStringLiteral("square.grid.2x2");
    case SlideLayout::credits:
        return QStringLiteral("text.quote");
    }
    return {};
}

QString detailText(const Slide& slide, const std::optional<CarouselPanelPosition>& position,
                   qint64 totalPanelCount)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    QString text = slide.role ? displayName(*slide.role) + dot : QString();
    text += displayName(slideLayoutPresetFor(slide));
    // A slide without a position ends after the layout name, as in "Hook · Cover".
    if (position)
        text += dot + position->rangeLabel() + QLatin1Char('/') + QString::number(totalPanelCount);
    return text;
}

QString spokenDetailText(const Slide& slide, const std::optional<CarouselPanelPosition>& position,
                         qint64 totalPanelCount)
{
    const QString comma = QStringLiteral(", ");
    QString text = slide.role ? displayName(*slide.role) + comma : QString();
    text += displayName(slideLayoutPresetFor(slide));
    if (position) {
        text += comma;
        // A slide may span several panels: start 3 and end 4 of 8 are read as "panels 3 to 4 of
        // 8", while equal ends give the singular form.
        text += position->start == position->end
                    ? tr("panel %1 of %2").arg(position->start).arg(totalPanelCount)
                    : tr("panels %1 to %2 of %3")
                          .arg(position->start)
                          .arg(position->end)
                          .arg(totalPanelCount);
    }
    return text;
}

SidebarDestinationRowModel overviewRow(const Project& project)
{
    return {tr("Overview"), project.title, QStringLiteral("rectangle.stack"),
            WorkspaceSidebarSelection::projectOverview()};
}

QList<SidebarDestinationRowModel> libraryRows(const Project& project)
{
    qsizetype giphy = 0;
    // GIPHY items live in the same asset list but have their own row, so they are taken off the
    // Assets count: 10 assets with 3 from GIPHY show as "7 items".
    for (const Asset& asset : project.assets)
        giphy += asset.giphyMetadata ? 1 : 0;
    const qsizetype library = project.assets.size() - giphy;
    return {
        {tr("Assets"), library == 1 ? tr("1 item") : tr("%1 items").arg(library),
         QStringLiteral("photo.on.rectangle"), WorkspaceSidebarSelection::assets()},
        {tr("Components"), tr("%1 saved").arg(project.componentLibrary.components.size()),
         QStringLiteral("square.stack.3d.up"), WorkspaceSidebarSelection::components()},
        {tr("Icons & Emojis"), tr("%1 components").arg(iconItemTotal()),
         QStringLiteral("square.grid.3x3"), WorkspaceSidebarSelection::icons()},
        {tr("Credits"),
         project.publicationCredits.size() == 1
             ? tr("1 entry")
             : tr("%1 entries").arg(project.publicationCredits.size()),
         QStringLiteral("text.quote"), WorkspaceSidebarSelection::credits()},
        {tr("GIPHY"), GiphyLibrary::subtitle(giphy), QStringLiteral("sparkles.rectangle.stack"),
         WorkspaceSidebarSelection::giphy()},
    };
}

std::optional<WorkspaceSidebarSelection>
selectionAfterReorder(const std::optional<WorkspaceSidebarSelection>& before,
                      const ProjectState& state)
{
    if (before && before->kind() == WorkspaceSidebarSelection::Kind::slide) {
        for (const Slide& slide : state.project.slides) {
            if (slide.id == before->slideId())
                return before;
        }
    }
    // Also reached when `before` was a page and not a slide, so the document's selected slide then
    // takes its place.
    if (state.selectedSlideId)
        return WorkspaceSidebarSelection::slide(*state.selectedSlideId);
    return before;
}

WorkspaceSidebarSelection selectionAfterDelete(const ProjectState& state)
{
    return state.selectedSlideId ? WorkspaceSidebarSelection::slide(*state.selectedSlideId)
                                 : WorkspaceSidebarSelection::projectOverview();
}

// With rows of 40, a frame of 2, 10 slides and 5 library rows, the full Library is 202, its least
// 82, and four slide rows take 162. A room of 400 gives the Library 202 and the slides 198. A room
// of 300 leaves 138 for the Library and 162 for the slides. At 200 the Library stops at 82 and the
// slides get 118.
ListHeights listHeights(int room, int rowHeight, int frame, qsizetype slideRows,
                        qsizetype libraryRows)
{
    const auto rows = [&](qsizetype count) { return int(count) * rowHeight + frame; };
    const int libraryFull = rows(libraryRows);
    // An empty slide list still counts as one row.
    const int slidesWanted = rows(std::clamp<qsizetype>(slideRows, 1, kSlideRowsFirst));
    const int libraryLeast = rows(std::min<qsizetype>(libraryRows, kLibraryRowsAtLeast));
    // std::clamp needs its lower bound not above the upper one. That holds because `libraryLeast`
    // never counts more rows than there are.
    const int library = std::clamp(room - slidesWanted, libraryLeast, libraryFull);
    // The slides keep one row even when the room is too small, so the two heights can then add up
    // to more than `room`.
    return {std::max(room - library, rows(1)), library};
}

} // namespace ProjectSidebar
