#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "BrelvoMac/WorkspaceSidebarSelection.h"
#include "model/IconOverlayProvider.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "rendering/CarouselPanelLayout.h"

// The slide list's kind filter, stored by its raw value.
enum class SidebarSlideFilter { all, images, collages, splits, backgrounds, video };
QString rawValue(SidebarSlideFilter filter);
std::optional<SidebarSlideFilter> sidebarSlideFilterFromRawValue(QStringView raw);
QList<SidebarSlideFilter> allSidebarSlideFilters();
QString menuTitle(SidebarSlideFilter filter);
QString symbolName(SidebarSlideFilter filter);

// One row of the sidebar's Project or Library section.
struct SidebarDestinationRowModel
{
    QString title;
    QString detail;
    QString systemImage;
    WorkspaceSidebarSelection selection;
    bool operator==(const SidebarDestinationRowModel&) const = default;
};

// The project sidebar's decisions, free of widgets.
namespace ProjectSidebar {

// The catalog sizes the Icons & Emojis row adds up, per provider in case order.
struct CatalogSize
{
    IconOverlayProvider provider;
    qsizetype items;
};
const QList<CatalogSize>& catalogSizes();
// The sizes of the offered providers, summed; no catalog is loaded.
qsizetype iconItemTotal();

SidebarSlideFilter filterFromStorage(QStringView raw);
bool includes(SidebarSlideFilter filter, const Slide& slide);
// "cover", "singleImage", "background", "collage", "title", "splitFocus" or "credits": words a
// search finds a slide by, never shown.
QString layoutKeyword(const Slide& slide);
bool matchesSearch(const Slide& slide, QStringView searchText);
QList<Slide> visibleSlides(const Project& project, SidebarSlideFilter filter,
                           QStringView searchText);
bool isFiltering(SidebarSlideFilter filter, QStringView searchText);

QString iconName(const Slide& slide);
// "Hook · Cover · 1/8", with the layout's display name.
QString detailText(const Slide& slide, const std::optional<CarouselPanelPosition>& position,
                   qint64 totalPanelCount);
// The same for a screen reader: "Hook, Cover, panel 1 of 8".
QString spokenDetailText(const Slide& slide, const std::optional<CarouselPanelPosition>& position,
                         qint64 totalPanelCount);

SidebarDestinationRowModel overviewRow(const Project& project);
QList<SidebarDestinationRowModel> libraryRows(const Project& project);

// Where the sidebar points after a reorder: the slide it showed while that still exists, else
// the document's selected slide, else where it was.
std::optional<WorkspaceSidebarSelection>
selectionAfterReorder(const std::optional<WorkspaceSidebarSelection>& before,
                      const ProjectState& state);
// After a delete: the document's selected slide, else the overview.
WorkspaceSidebarSelection selectionAfterDelete(const ProjectState& state);

// How the Slides and Library lists share the height the sidebar leaves them.
struct ListHeights
{
    int slides = 0;
    int library = 0;
    bool operator==(const ListHeights&) const = default;
};
// The Library keeps all its rows while the Slides list still shows `kSlideRowsFirst` rows (or
// all of its slides, when fewer); on a shorter sidebar the Library gives way down to
// `kLibraryRowsAtLeast` rows and scrolls, as the Slides list is the one worked in. `frame` is
// what a list adds around its rows.
inline constexpr int kSlideRowsFirst = 4;
inline constexpr int kLibraryRowsAtLeast = 2;
ListHeights listHeights(int room, int rowHeight, int frame, qsizetype slideRows,
                        qsizetype libraryRows);

} // namespace ProjectSidebar
