/*
 * Checks how canvas objects get their display titles and how a component's id travels through
 * drag-and-drop mime data. The label cases run as a table through the shared title function, then
 * through the helpers for shapes, media and icons. The payload tests read ids from bare text, then
 * from mime data that was built, hand-made or broken. The last test covers the deferred read,
 * whose callback arrives only when processEvents runs, so it needs a live QCoreApplication.
 */
#include <QCoreApplication>
#include <QMimeData>

#include <gtest/gtest.h>
#include <memory>

#include "canvas/CanvasComponentDragPayload.h"
#include "canvas/CanvasObjectDisplayLabel.h"

namespace Label = CanvasObjectDisplayLabel;
namespace Payload = CanvasComponentDragPayload;

TEST(CanvasObjectDisplayLabel, TitlesFromNamesContentOrFallback)
{
    // Longer than the cut at 28, so the same string shows that content is shortened and a custom
    // name is not.
    const QString forty(40, u'x');
    // A family emoji (seven code points, one cluster) and an e with two combining marks.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString accented = QString::fromUtf8("e\u0301\u0323");
    struct Case
    {
        const char* name;
        std::optional<QString> custom;
        QString content;
        QString expected;
    };
    // The limit counts what a reader sees as one character, not UTF-16 units. 27 letters plus the
    // family make 28, so "tail" is dropped though the family alone takes eight units; 28 accented
    // letters take 84.
    const Case cases[] = {
        {"blank name counts as absent", QStringLiteral(" \n\t "), QStringLiteral("Body"),
         QStringLiteral("Body")},
        {"a name is joined, never shortened", QStringLiteral("  Two\nlines ") + forty, QString(),
         QStringLiteral("Two lines ") + forty},
        {"content is cut at 28", std::nullopt, forty, QString(28, u'x')},
        {"emoji sequences count once", std::nullopt, QString(27, u'a') + family + "tail",
         QString(27, u'a') + family},
        {"combining marks stay with their letter", std::nullopt, accented.repeated(30),
         accented.repeated(28)},
        {"empty content falls back", std::nullopt, QStringLiteral(" \n"), QStringLiteral("Text 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Label::title(c.custom, c.content, QStringLiteral("Text 3")), c.expected);
    }

    ShapeOverlay shape;
    shape.kind = ShapeOverlayKind::roundedRectangle;
    EXPECT_EQ(Label::shapeOverlay(shape, 4), "Rounded Rectangle");

    // Each step adds a source that outranks the one before: the numbered fallback, the asset's
    // file name cut at 28, the trimmed Giphy title, then the overlay's own name.
    MediaOverlay media;
    EXPECT_EQ(Label::mediaOverlay(media, nullptr, 2), "Overlay 2");
    Asset asset = Asset::make("a", {}, MediaType::image, QStringLiteral("%1.png").arg(forty));
    EXPECT_EQ(Label::mediaOverlay(media, &asset, 2), QString(28, u'x'));
    asset.giphyMetadata = GiphyAssetMetadata{};
    asset.giphyMetadata->title = QStringLiteral(" Dancing cat ");
    EXPECT_EQ(Label::mediaOverlay(media, &asset, 2), "Dancing cat");
    media.objectName = QStringLiteral("Mine");
    EXPECT_EQ(Label::mediaOverlay(media, &asset, 2), "Mine");

    IconOverlay icon;
    icon.provider = IconOverlayProvider::sfSymbols;
    EXPECT_EQ(Label::iconOverlay(icon, QStringLiteral("star"), 3), "SF Symbols / star 3");
    // An empty icon name still keeps its separators, which leaves two spaces before the number.
    EXPECT_EQ(Label::iconOverlay(icon, QString(), 3), "SF Symbols /  3");
}

TEST(CanvasComponentDragPayload, ReadsIdsFromEitherType)
{
    struct Case
    {
        const char* text;
        bool raw;
        std::optional<QString> expected;
    };
    // The flag decides whether text without the prefix counts as a bare id. Outer whitespace goes
    // before the prefix is matched, case-sensitively, but a space right after the prefix stays in
    // the id. A prefix with nothing behind it gives no id, even when bare ids are allowed.
    const Case cases[] = {
        {"brelvo-component:abc", false, QStringLiteral("abc")},
        {"  \nbrelvo-component:abc\n ", false, QStringLiteral("abc")},
        {"abc", false, std::nullopt},
        {"abc", true, QStringLiteral("abc")},
        {"brelvo-component:", true, std::nullopt},
        {"brelvo-component:   \n", true, std::nullopt},
        {"brelvo-component: abc", false, QStringLiteral(" abc")},
        {"Brelvo-component:abc", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Payload::componentId(QString::fromUtf8(c.text), c.raw), c.expected) << c.text;

    const std::unique_ptr<QMimeData> built(Payload::mimeData(QStringLiteral("comp-1")));
    EXPECT_EQ(Payload::readComponentId(*built), "comp-1");
    EXPECT_EQ(built->text(), "brelvo-component:comp-1");
    EXPECT_EQ(built->data(Payload::contentType()), "brelvo-component:comp-1");
    EXPECT_TRUE(Payload::canAccept(*built));
    EXPECT_EQ(Payload::supportedContentTypes().first(), "application/x-brelvo-component");

    QMimeData rawOwn;
    // Data under the component's own type may leave out the prefix, as in the table's bare case.
    rawOwn.setData(Payload::contentType(), "bare-id");
    EXPECT_EQ(Payload::readComponentId(rawOwn), "bare-id");

    QMimeData broken; // not UTF-8: falls back to the plain text
    broken.setData(Payload::contentType(), QByteArray("\xff\xfe", 2));
    broken.setText(QStringLiteral("brelvo-component:from-text"));
    EXPECT_EQ(Payload::readComponentId(broken), "from-text");

    QMimeData neither;
    neither.setData(QStringLiteral("image/png"), "x");
    EXPECT_FALSE(Payload::canAccept(neither));
    EXPECT_FALSE(Payload::readComponentId(neither));
}

TEST(CanvasComponentDragPayload, CompletesLaterOnTheMainThreadAtMostOnce)
{
    QObject context;
    QStringList received;
    const std::unique_ptr<QMimeData> built(Payload::mimeData(QStringLiteral("comp-2")));
    Payload::loadComponentId(*built, &context, [&](const QString& id) { received.append(id); });
    QMimeData neither;
    // Without an id the callback is not run at all, rather than run with an empty string.
    Payload::loadComponentId(neither, &context, [&](const QString& id) { received.append(id); });
    EXPECT_TRUE(received.isEmpty()); // queued, not called at once
    QCoreApplication::processEvents();
    // A second pass would expose a delivery that was queued twice.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QStringList{"comp-2"}));

    auto gone = std::make_unique<QObject>();
    Payload::loadComponentId(*built, gone.get(), [&](const QString& id) { received.append(id); });
    // The context dies while the call is still queued, which cancels it, so the list keeps its
    // single entry.
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}
