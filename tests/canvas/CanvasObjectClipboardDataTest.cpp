/*
 * Checks three things: what a copy puts on the clipboard, what a paste makes of the data it finds
 * there, and which editor opens when an object is activated. The copy test builds a picture and a
 * content value from the two-square scene, sends both through the process's real clipboard and
 * reads them back, so it needs a running QGuiApplication. The paste test hands standalone mime
 * data straight to the reader and leaves the clipboard alone. The activation test uses neither the
 * scene nor the clipboard, only a slide filled by hand.
 */
#include "canvas/CanvasObjectClipboardData.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

#include "CanvasTestFixtures.h"
#include "canvas/CanvasObjectActivation.h"
#include "model/ProjectEnvelope.h"

namespace {

using namespace CanvasTestFixtures;
using CanvasObjectClipboardData::PasteKind;
using K = CanvasObjectReferenceKind;

// The buffer writes straight into the byte array, so the array holds the whole encoded picture
// once the save returns. The array is declared before the buffer that points at it and so outlives
// it.
QByteArray pngOf(QColor color)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A 1000 x 1000 project whose first slide has a red square "a" and a blue one "b".
struct Scene
{
    // Only the project is taken from the empty envelope; its slide list is replaced in the
    // constructor.
    Project project = ProjectEnvelope::emptyProject(QStringLiteral("Test")).state.project;

    Scene()
    {
        // At this size a unit frame converts to pixels by a factor of 1000: the red square's 0.2
        // by 0.1 becomes 200 by 100, the size the copy test expects of its picture.
        project.resolution.width = 1000;
        project.resolution.height = 1000;
        ShapeOverlay red = shape(QStringLiteral("a"), {0.1, 0.2, 0.2, 0.1});
        red.fillColorHex = QStringLiteral("#FF0000");
        ShapeOverlay blue = shape(QStringLiteral("b"), {0.6, 0.6, 0.2, 0.2});
        blue.fillColorHex = QStringLiteral("#0000FF");
        project.slides = {slideWith({red, blue})};
    }
    // Requires at least one slide, which the constructor provides.
    const Slide& slide() const { return project.slides.constFirst(); }
};

TEST(CanvasObjectClipboardData, ACopyOffersOurObjectsAPictureAndTheWords)
{
    const Scene scene;
    const QList<CanvasObjectReference> copied{{K::shapeOverlay, QStringLiteral("a")}};
    const QImage picture =
        CanvasObjectClipboardData::selectionPicture(scene.slide(), copied, scene.project, {});
    // Cut to the red square alone, drawn as on the slide.
    ASSERT_FALSE(picture.isNull());
    // The tolerance accepts widths from 198 to 202; a picture of the whole slide would be about
    // 1000 wide and fail.
    EXPECT_NEAR(picture.width(), 200, 2);
    EXPECT_NEAR(picture.height(), 100, 2);
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The blue square's #0000FF would fail both limits, so this also shows that the right object
    // was drawn.
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.blue(), 50);
    // An empty selection gives a null image rather than a blank one.
    EXPECT_TRUE(
        CanvasObjectClipboardData::selectionPicture(scene.slide(), {}, scene.project, {}).isNull());

    CanvasObjectClipboardContent content =
        *CanvasObjectClipboard::capture(copied, scene.slide().id, scene.project, {});
    // This block joins the content after the picture was drawn, so the picture still shows the red
    // square alone while the content holds a shape and a text.
    TextBlock text;
    text.id = QStringLiteral("text-1");
    // The accented letters and the emoji, which takes two UTF-16 units, must survive both the
    // plain text and the encoded objects.
    text.text = QStringLiteral("Ünïcode 👋");
    content.objects.append(CanvasComponentObject(text));

    // Through the system clipboard of this process, as another window of ours reads it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of the mime data, so nothing here deletes it.
    clipboard->setMimeData(CanvasObjectClipboardData::mimeData(content, picture));
    const QMimeData* offered = clipboard->mimeData();
    ASSERT_TRUE(offered);
    // The shape adds nothing to the plain text; only the text block's words are offered.
    EXPECT_EQ(offered->text(), QStringLiteral("Ünïcode 👋"));
    QImage pasted;
    ASSERT_TRUE(pasted.loadFromData(offered->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(pasted.size(), picture.size());
    // The same data also offers text and a PNG, yet the objects take precedence.
    const auto source = CanvasObjectClipboardData::pasteSource(offered);
    ASSERT_EQ(source.kind, PasteKind::objects);
    EXPECT_EQ(CanvasObjectClipboard::decode(source.data).value(), content);
    // Clearing comes last because it releases the data that the pointer above refers to. It also
    // keeps these objects from lingering on the clipboard for later tests.
    clipboard->clear();
}

TEST(CanvasObjectClipboardData, APasteTakesWhatTheClipboardHoldsAndNamesWhatItCannotUse)
{
    // One row of the table: a function that fills empty mime data, then the kind and menu title
    // expected from it.
    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> fill;
        PasteKind kind;
        QString title;
    };
    // Kinds that can be pasted and an empty clipboard share this plain title; only unsupported
    // data adds a reason in brackets.
    const QString paste = QStringLiteral("Paste");
    const Case cases[] = {
        {"nothing", [](QMimeData&) {}, PasteKind::empty, paste},
        {"a browser's picture with its markup",
         [](QMimeData& d) {
             // Markup and picture arrive together, and the picture has to win over the HTML.
             d.setHtml(QStringLiteral("<img src=x>"));
             d.setData(QStringLiteral("image/png"), pngOf(Qt::red));
         },
         PasteKind::image, paste},
        {"a picture of this process",
         [](QMimeData& d) {
             // This stores a QImage rather than encoded bytes. The loop still expects loadable
             // data with a png suffix, so the reader has to encode it.
             QImage image(2, 2, QImage::Format_RGB32);
             image.fill(Qt::green);
             d.setImageData(image);
         },
         PasteKind::image, paste},
        {"photos a file manager copied",
         [](QMimeData& d) {
             // The upper-case extension must count as an image. The test creates no such file, so
             // the answer has to come from the URL.
             d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/IMG_0001.JPG"))});
         },
         PasteKind::imageFiles, paste},
        {"text", [](QMimeData& d) { d.setText(QStringLiteral("  مرحبا  ")); }, PasteKind::text,
         paste},
        {"a link", [](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("https://a.example/"))}); },
         PasteKind::text, paste},
        {"documents a file manager copied",
         [](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))}); },
         PasteKind::unsupported,
         QStringLiteral("Paste (Clipboard Holds files that are not images)")},
        {"a picture format the intake does not take",
         [](QMimeData& d) { d.setData(QStringLiteral("image/bmp"), "BM"); }, PasteKind::unsupported,
         QStringLiteral("Paste (Clipboard Holds a picture in the BMP format)")},
        {"another program's own format",
         [](QMimeData& d) {
             d.setData(QStringLiteral("application/x-spreadsheet-cells"), "\x01\x02");
         },
         PasteKind::unsupported,
         QStringLiteral("Paste (Clipboard Holds \u201Capplication/x-spreadsheet-cells\u201D)")},
        {"another program's format behind the X11 clipboard's own targets",
         [](QMimeData& d) {
             // These names are added ahead of the real format, and the title must pass over all
             // four to name the drawing format. When such a target is all there is, the data is
             // still unsupported, not empty, and the title falls back to an unknown kind.
             for (const char* target : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
                 d.setData(QString::fromLatin1(target), "x");
             d.setData(QStringLiteral("application/x-vector-drawing"), "\x01");
         },
         PasteKind::unsupported,
         QStringLiteral("Paste (Clipboard Holds \u201Capplication/x-vector-drawing\u201D)")},
        {"nothing but the X11 clipboard's own targets",
         [](QMimeData& d) { d.setData(QStringLiteral("TARGETS"), "x"); }, PasteKind::unsupported,
         QStringLiteral("Paste (Clipboard Holds data of an unknown kind)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh data for each row keeps the formats of one case out of the next.
        QMimeData data;
        c.fill(data);
        const auto source = CanvasObjectClipboardData::pasteSource(&data);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(CanvasObjectClipboardData::pasteTitle(source), c.title);
        EXPECT_EQ(source.canPaste(),
                  c.kind != PasteKind::unsupported && c.kind != PasteKind::empty);
        // The menus' cheap read agrees.
        EXPECT_EQ(CanvasObjectClipboardData::pasteSource(&data, false).kind, c.kind);
        // Covers both image rows, the one that starts as PNG bytes and the one that starts as a
        // QImage.
        if (c.kind == PasteKind::image) {
            QImage image;
            EXPECT_TRUE(image.loadFromData(source.data));
            EXPECT_EQ(source.imageSuffix, QStringLiteral("png"));
        }
    }
}

TEST(CanvasObjectActivation, EachKindOpensWhereItsContentIsEdited)
{
    using Action = CanvasObjectActivation::Action;
    Slide slide = slideWith({shape(QStringLiteral("s"), {0.1, 0.1, 0.2, 0.2})});
    RichTextBlock rich;
    rich.id = QStringLiteral("r");
    // Each copy differs from the editable block in its id and one property, so a refusal below can
    // only come from the rotation or the lock.
    RichTextBlock turned = rich;
    turned.id = QStringLiteral("turned");
    turned.rotationDegrees = 12;
    RichTextBlock locked = rich;
    locked.id = QStringLiteral("locked");
    locked.isLocked = true;
    slide.richTextBlocks = {rich, turned, locked};
    TextBlock text;
    text.id = QStringLiteral("t");
    slide.textBlocks = {text};
    slide.mediaOverlays = {media(QStringLiteral("m"), {0.5, 0.5, 0.2, 0.2})};

    EXPECT_EQ(CanvasObjectActivation::of({K::richTextBlock, QStringLiteral("r")}, slide).action,
              Action::editRichTextInPlace);
    EXPECT_EQ(CanvasObjectActivation::of({K::textBlock, QStringLiteral("t")}, slide).action,
              Action::focusTextField);
    EXPECT_EQ(CanvasObjectActivation::of({K::shapeOverlay, QStringLiteral("s")}, slide).action,
              Action::openMediaInspector);
    EXPECT_EQ(CanvasObjectActivation::of({K::mediaOverlay, QStringLiteral("m")}, slide).action,
              Action::openMediaInspector);
    // An id that is not on the slide gives a default activation, with no refusal text to show.
    EXPECT_EQ(CanvasObjectActivation::of({K::textBlock, QStringLiteral("gone")}, slide),
              CanvasObjectActivation{});
    // Rotation and lock are refused with the same message, which names both conditions.
    for (const char* id : {"turned", "locked"}) {
        SCOPED_TRACE(id);
        const auto refused =
            CanvasObjectActivation::of({K::richTextBlock, QString::fromUtf8(id)}, slide);
        EXPECT_EQ(refused.action, Action::none);
        EXPECT_EQ(
            refused.refusal,
            QStringLiteral("Canvas editing requires an unlocked, non-rotated rich text block."));
    }
}

} // namespace
