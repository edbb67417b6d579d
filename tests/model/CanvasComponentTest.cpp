#include "model/CanvasComponent.h"

#include <gtest/gtest.h>

namespace {

template <class Object> Object object(const char* id)
{
    Object o;
    o.id = QString::fromUtf8(id);
    return o;
}

ShapeOverlay shape(ShapeOverlayFillMode mode, std::optional<QString> assetId)
{
    ShapeOverlay s = object<ShapeOverlay>("shape-1");
    s.fillMode = mode;
    s.fillAssetId = std::move(assetId);
    return s;
}

CanvasComponent componentOfEveryKind()
{
    TextBlock text = object<TextBlock>("text-1");
    text.text = QStringLiteral("Hello");
    RichTextBlock rich = object<RichTextBlock>("rich-text-2");
    rich.text = QStringLiteral("Rich");
    return CanvasComponent{"component-1",
                           "Badge",
                           {CanvasComponentObject(text), CanvasComponentObject(rich),
                            CanvasComponentObject(object<ShapeOverlay>("shape-1")),
                            CanvasComponentObject(object<MediaOverlay>("media-1")),
                            CanvasComponentObject(object<IconOverlay>("icon-1"))},
                           CanvasComponentSource{"slide-1", "group-1", std::nullopt}};
}

} // namespace

TEST(CanvasComponent, RoundTripsEveryObjectKind)
{
    const CanvasComponentLibrary library{
        {componentOfEveryKind(), CanvasComponent{"component-2", "Empty", {}, {}}}};
    EXPECT_EQ(decodeJson<CanvasComponentLibrary>(encodeJson(library)).value(), library);

    const QJsonObject shapeJson = encodeJson(library.components[0].objects[2]).toObject();
    EXPECT_EQ(shapeJson.value("kind").toString(), u"shapeOverlay");
    EXPECT_TRUE(shapeJson.value("shapeOverlay").isObject());

    const CanvasComponentLibrary reversed{{library.components[1], library.components[0]}};
    EXPECT_NE(reversed, library);

    EXPECT_EQ(library.components[0].objects[1].reference(),
              (CanvasObjectReference{CanvasObjectReferenceKind::richTextBlock, "rich-text-2"}));
    EXPECT_EQ(encodeJson(CanvasComponentLibrary{}).toObject().value("components"), QJsonArray());
}

TEST(CanvasComponent, SourceIsAbsentOrPresentButNeverBoth)
{
    CanvasComponent component = componentOfEveryKind();
    component.source.reset();
    QJsonObject json = encodeJson(component).toObject();
    EXPECT_FALSE(json.contains("source"));
    EXPECT_FALSE(decodeJson<CanvasComponent>(json).value().source);

    json.insert("source", QJsonObject());
    const CanvasComponent withEmptySource = decodeJson<CanvasComponent>(json).value();
    EXPECT_EQ(withEmptySource.source, CanvasComponentSource{});
    EXPECT_NE(withEmptySource, component);
}

TEST(CanvasComponent, DecodesStrictly)
{
    const QJsonObject good = encodeJson(componentOfEveryKind()).toObject();
    const QJsonObject textObject = good.value("objects").toArray().at(0).toObject();

    for (const char* key : {"id", "name", "objects"}) {
        SCOPED_TRACE(key);
        QJsonObject broken = good;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(decodeJson<CanvasComponent>(broken).hasValue());
    }

    struct Case
    {
        const char* name;
        QJsonObject object;
    };
    QJsonObject payloadUnderOtherKey{{"kind", "textBlock"},
                                     {"shapeOverlay", textObject.value("textBlock")}};
    QJsonObject capitalKind = textObject;
    capitalKind.insert("kind", "TextBlock");
    QJsonObject noKind = textObject;
    noKind.remove("kind");
    QJsonObject numberKind = textObject;
    numberKind.insert("kind", 1);
    QJsonObject badPayload{{"kind", "textBlock"}, {"textBlock", QJsonObject{{"text", "x"}}}};
    const Case cases[] = {
        {"payload under another kind", payloadUnderOtherKey},
        {"kind in other letter case", capitalKind},
        {"no kind", noKind},
        {"kind not a string", numberKind},
        {"payload that does not decode", badPayload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeJson<CanvasComponentObject>(c.object).hasValue());
        QJsonObject library{
            {"components",
             QJsonArray{QJsonObject{
                 {"id", "c"}, {"name", "C"}, {"objects", QJsonArray{textObject, c.object}}}}}};
        EXPECT_FALSE(decodeJson<CanvasComponentLibrary>(library).hasValue());
    }
    EXPECT_FALSE(decodeJson<CanvasComponentLibrary>(QJsonObject()).hasValue());
}

TEST(CanvasComponent, MediaDependence)
{
    struct Case
    {
        const char* name;
        QList<CanvasComponentObject> objects;
        bool expected;
    };
    const Case cases[] = {
        {"no objects", {}, false},
        {"text and icon",
         {CanvasComponentObject(object<TextBlock>("t")),
          CanvasComponentObject(object<IconOverlay>("i"))},
         false},
        {"colour fill with a leftover asset",
         {CanvasComponentObject(shape(ShapeOverlayFillMode::color, "asset-1"))},
         false},
        {"image fill with an asset",
         {CanvasComponentObject(shape(ShapeOverlayFillMode::image, "asset-1"))},
         true},
        {"image fill with an empty asset id",
         {CanvasComponentObject(shape(ShapeOverlayFillMode::image, QString()))},
         true},
        {"image fill without an asset",
         {CanvasComponentObject(shape(ShapeOverlayFillMode::image, std::nullopt))},
         false},
        {"media overlay", {CanvasComponentObject(object<MediaOverlay>("m"))}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((CanvasComponent{"c", "C", c.objects, {}}).containsProjectMediaReference(),
                  c.expected);
    }
}

TEST(CanvasComponent, SmallRecords)
{
    const CanvasComponentImportResult result{{"a", "b", "c"}, 2, 0, 0};
    EXPECT_EQ(result.importedCount(), 3);
    for (CanvasComponentImportConflictPolicy policy : allCanvasComponentImportConflictPolicies())
        EXPECT_EQ(decodeJson<CanvasComponentImportConflictPolicy>(encodeJson(policy)).value(),
                  policy);
    EXPECT_EQ(rawValue(CanvasComponentImportConflictPolicy::keepBoth), u"keepBoth");
    EXPECT_FALSE(canvasComponentImportConflictPolicyFromRawValue(u"keep-both"));
}
