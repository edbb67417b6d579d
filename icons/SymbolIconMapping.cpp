#include "icons/SymbolIconMapping.h"

#include <QHash>
#include <QPainter>

#include <future>

#include "icons/IconVectorCatalog.h"
#include "icons/IconVectorRenderer.h"
#include "model/TextUtilities.h"

namespace {

struct Row
{
    const char* symbol;
    bool filled; // Phosphor's fill weight, else Lucide
    const char* icon;
};

// clang-format off
constexpr Row kRows[] = {
    // Icons offered in the icon library when the platform's own symbol list is unavailable.
    {"arrow.right.circle.fill", true, "arrow-circle-right"},
    {"arrow.left.circle.fill", true, "arrow-circle-left"},
    {"chevron.right.circle.fill", true, "caret-circle-right"},
    {"chevron.left.circle.fill", true, "caret-circle-left"},
    {"hand.draw.fill", true, "hand-swipe-right"},
    {"circle.grid.3x3.circle.fill", true, "dots-nine"},
    {"arrow.right", false, "arrow-right"},
    {"arrow.left", false, "arrow-left"},
    {"arrow.up", false, "arrow-up"},
    {"arrow.down", false, "arrow-down"},
    {"arrow.up.right", false, "arrow-up-right"},
    {"arrow.turn.up.right", false, "corner-up-right"},
    {"plus.circle.fill", true, "plus-circle"},
    {"minus.circle.fill", true, "minus-circle"},
    {"play.circle.fill", true, "play-circle"},
    {"pause.circle.fill", true, "pause-circle"},
    {"bookmark.fill", true, "bookmark-simple"},
    {"square.and.arrow.up.fill", true, "export"},
    {"checkmark.circle.fill", true, "check-circle"},
    {"xmark.circle.fill", true, "x-circle"},
    {"info.circle.fill", true, "info"},
    {"exclamationmark.triangle.fill", true, "warning"},
    {"star.fill", true, "star"},
    {"bolt.fill", true, "lightning"},
    {"cart.fill", true, "shopping-cart"},
    {"tag.fill", true, "tag"},
    {"creditcard.fill", true, "credit-card"},
    {"bag.fill", true, "bag"},
    {"person.2.fill", true, "users"},
    {"heart.fill", true, "heart"},
    {"bubble.left.fill", true, "chat-circle"},
    {"link", false, "link"},
    {"square.grid.2x2.fill", true, "squares-four"},
    {"rectangle.split.2x1.fill", true, "columns"},
    {"rectangle.stack.fill", true, "stack"},
    {"sidebar.left", false, "panel-left"},
    {"list.number", false, "list-ordered"},
    {"checklist", false, "list-checks"},
    {"point.3.connected.trianglepath.dotted", false, "waypoints"},
    {"timeline.selection", false, "timeline"},
    // The fallback of every unknown name.
    {"questionmark.circle.fill", true, "question"},
    // Symbols of the interface and common stored names.
    {"questionmark.circle", false, "circle-question-mark"},
    {"arrow.right.circle", false, "circle-arrow-right"},
    {"arrow.down.circle", false, "circle-arrow-down"},
    {"arrow.up.circle.fill", true, "arrow-circle-up"},
    {"arrow.down.circle.fill", true, "arrow-circle-down"},
    {"arrow.counterclockwise", false, "rotate-ccw"},
    {"arrow.triangle.2.circlepath", false, "refresh-cw"},
    {"arrow.triangle.merge", false, "merge"},
    {"arrow.left.and.right", false, "move-horizontal"},
    {"arrow.down.doc", false, "file-down"},
    {"chevron.right", false, "chevron-right"},
    {"chevron.left", false, "chevron-left"},
    {"chevron.up", false, "chevron-up"},
    {"chevron.down", false, "chevron-down"},
    {"chevron.up.chevron.down", false, "chevrons-up-down"},
    {"checkmark", false, "check"},
    {"checkmark.circle", false, "circle-check"},
    {"checkmark.seal", false, "badge-check"},
    {"xmark.octagon", false, "octagon-x"},
    {"info.circle", false, "info"},
    {"exclamationmark.triangle", false, "triangle-alert"},
    {"ellipsis.circle", false, "circle-ellipsis"},
    {"minus.circle", false, "circle-minus"},
    {"plus", false, "plus"},
    {"plus.square.on.square", false, "copy-plus"},
    {"doc", false, "file"},
    {"doc.on.doc", false, "copy"},
    {"folder", false, "folder"},
    {"trash", false, "trash-2"},
    {"tray", false, "inbox"},
    {"tray.and.arrow.down", false, "inbox"},
    {"square.and.arrow.up", false, "share"},
    {"square.and.arrow.up.on.square", false, "share"},
    {"square.and.arrow.up.circle", false, "circle-arrow-up"},
    {"square.and.arrow.up.circle.fill", true, "arrow-circle-up"},
    {"square.and.arrow.down", false, "download"},
    {"square.dashed", false, "square-dashed"},
    {"rectangle.dashed", false, "square-dashed"},
    {"square.grid.2x2", false, "layout-grid"},
    {"square.grid.3x3", false, "grid-3x3"},
    {"square.on.circle", false, "shapes"},
    {"square.stack.3d.up", false, "layers"},
    {"square.3.layers.3d.top.filled", false, "bring-to-front"},
    {"square.2.layers.3d.top.filled", false, "layers-2"},
    {"square.2.layers.3d.bottom.filled", false, "send-to-back"},
    {"square.3.layers.3d.down.left", false, "send-to-back"},
    {"rectangle.stack", false, "layers"},
    {"rectangle.stack.badge.plus", false, "layers-plus"},
    {"rectangle.stack.badge.questionmark", false, "badge-question-mark"},
    {"rectangle.split.2x1", false, "columns-2"},
    {"rectangle.split.3x1", false, "columns-3"},
    {"rectangle.portrait", false, "rectangle-vertical"},
    {"rectangle.portrait.on.rectangle.portrait", false, "copy"},
    {"rectangle.fill", true, "rectangle"},
    {"sparkles", false, "sparkles"},
    {"sparkles.rectangle.stack", false, "sparkles"},
    {"wand.and.stars", false, "wand-sparkles"},
    {"photo", false, "image"},
    {"photo.badge.plus", false, "image-plus"},
    {"photo.badge.minus", false, "image-minus"},
    {"sparkle", false, "sparkle"},
    {"square.on.square", false, "copy"},
    {"scope", false, "crosshair"},
    {"textformat.alt", false, "baseline"},
    {"photo.on.rectangle", false, "images"},
    {"photo.on.rectangle.angled", false, "images"},
    {"photo.stack", false, "images"},
    {"camera.filters", false, "aperture"},
    {"film", false, "film"},
    {"film.stack", false, "clapperboard"},
    {"play.rectangle", false, "square-play"},
    {"music.note", false, "music"},
    {"list.bullet.rectangle", false, "list"},
    {"line.3.horizontal.decrease.circle", false, "list-filter"},
    {"slider.horizontal.3", false, "sliders-horizontal"},
    {"text.quote", false, "text-quote"},
    {"quote.opening", false, "quote"},
    {"text.bubble", false, "message-square-text"},
    {"text.badge.plus", false, "type"},
    {"textformat", false, "type"},
    {"text.alignleft", false, "text-align-start"},
    {"text.aligncenter", false, "text-align-center"},
    {"text.alignright", false, "text-align-end"},
    {"text.justify", false, "text-align-justify"},
    {"character.book.closed.ja", false, "book-a"},
    {"books.vertical", false, "library"},
    {"eye", false, "eye"},
    {"eye.slash", false, "eye-off"},
    {"lock", false, "lock"},
    {"lock.fill", true, "lock"},
    {"lock.open", false, "lock-open"},
    {"lock.shield", false, "shield-check"},
    {"pencil", false, "pencil"},
    {"magnifyingglass", false, "search"},
    {"gearshape", false, "settings"},
    {"paintpalette", false, "palette"},
    {"sun.max", false, "sun"},
    {"moon.stars", false, "moon-star"},
    {"circle", false, "circle"},
    {"circle.lefthalf.filled", false, "contrast"},
    {"heart", false, "heart"},
    {"star", false, "star"},
    {"tag", false, "tag"},
    {"seal", false, "badge"},
    {"flag.checkered", false, "flag"},
    {"clock", false, "clock"},
    {"timer", false, "timer"},
    {"globe", false, "globe"},
    {"key", false, "key"},
    {"lightbulb", false, "lightbulb"},
    {"flame", false, "flame"},
    {"target", false, "target"},
    {"frame", false, "frame"},
    {"apple.logo", false, "apple"},
    {"apple.intelligence.badge.xmark", false, "badge-x"},
    {"iphone", false, "smartphone"},
    {"lifepreserver", false, "life-buoy"},
    {"safari", false, "compass"},
    {"camera", false, "camera"},
};
// clang-format on

struct Table
{
    QList<std::pair<QString, SymbolIcon>> entries;
    QHash<QString, SymbolIcon> bySymbol;
};

const Table& table()
{
    static const Table built = [] {
        Table result;
        for (const Row& row : kRows) {
            const QString name = QString::fromLatin1(row.symbol);
            const SymbolIcon icon{row.filled ? IconOverlayProvider::phosphorIcons
                                             : IconOverlayProvider::lucide,
                                  row.filled ? QStringLiteral("fill/") + QLatin1String(row.icon)
                                             : QString::fromLatin1(row.icon)};
            result.entries.append({name, icon});
            result.bySymbol.insert(name, icon);
        }
        return result;
    }();
    return built;
}

std::optional<IconVectorDefinition> definitionOf(const std::optional<SymbolIcon>& icon)
{
    if (!icon)
        return std::nullopt;
    return IconVectorCatalog::definition(icon->provider, icon->name);
}

} // namespace

namespace SymbolIconMapping {

const QList<std::pair<QString, SymbolIcon>>& entries()
{
    return table().entries;
}

std::optional<SymbolIcon> icon(QStringView symbolName)
{
    const auto found = table().bySymbol.constFind(symbolName.toString());
    if (found == table().bySymbol.constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<IconVectorDefinition> resolvedDefinition(QStringView symbolName)
{
    if (std::optional<IconVectorDefinition> own =
            definitionOf(icon(trimmedWhitespaceAndNewlines(symbolName))))
        return own;
    return definitionOf(icon(fallbackSymbolName));
}

std::optional<QImage> renderedImage(QStringView symbolName, const QColor& color, QSizeF size)
{
    const std::optional<IconVectorDefinition> definition = resolvedDefinition(symbolName);
    if (!definition)
        return std::nullopt;
    // Draw the coverage opaquely, then let the colour replace it: overlapping strokes of a
    // translucent colour then keep one alpha, as a tinted template image does.
    std::optional<QImage> image = IconVectorRenderer::renderedImage(*definition, Qt::black, size);
    if (!image)
        return std::nullopt;
    QPainter painter(&*image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image->rect(), color);
    painter.end();
    return image;
}

void loadIconSets()
{
    // A look-up expands the set it looks in; the name itself does not matter. The two sets
    // expand side by side.
    std::future<void> phosphor = std::async(std::launch::async, [] {
        IconVectorCatalog::definition(IconOverlayProvider::phosphorIcons, fallbackSymbolName);
    });
    IconVectorCatalog::definition(IconOverlayProvider::lucide, fallbackSymbolName);
    phosphor.wait();
}

} // namespace SymbolIconMapping
