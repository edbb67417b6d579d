#include "model/CanvasObjectReference.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

} // namespace

TEST(CanvasObjectReference, KindsKeepTheirOrderRawStringsAndNames)
{
    const QList<CanvasObjectReferenceKind> kinds = allCanvasObjectReferenceKinds();
    ASSERT_EQ(kinds.size(), 5);
    const char* const raws[] = {"textBlock", "richTextBlock", "shapeOverlay", "mediaOverlay",
                                "iconOverlay"};
    const char* const names[] = {"Text", "Rich Text", "Shape", "Media", "Icon"};
    for (int i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(rawValue(kinds[i]), QLatin1String(raws[i]));
        EXPECT_EQ(displayName(kinds[i]), QLatin1String(names[i]));
        EXPECT_EQ(canvasObjectReferenceKindFromRawValue(rawValue(kinds[i])), kinds[i]);
    }
    EXPECT_FALSE(canvasObjectReferenceKindFromRawValue(u"TextBlock"));
}

TEST(CanvasObjectReference, SameIdUnderTwoKindsNamesTwoObjects)
{
    const CanvasObjectReference text{CanvasObjectReferenceKind::textBlock, "a"};
    const CanvasObjectReference shape{CanvasObjectReferenceKind::shapeOverlay, "a"};
    EXPECT_NE(text, shape);
    const QSet<CanvasObjectReference> set{text, shape, text};
    EXPECT_EQ(set.size(), 2);
}

TEST(CanvasObjectGroup, RoundTripsAndDecodesStrictly)
{
    const CanvasObjectGroup group{"group-1",
                                  "Header",
                                  {{CanvasObjectReferenceKind::richTextBlock, "rich-text-1"},
                                   {CanvasObjectReferenceKind::iconOverlay, "icon-1"}}};
    EXPECT_EQ(decodeJson<CanvasObjectGroup>(encodeJson(group)).value(), group);

    const char* const broken[] = {
        R"({"id": "g", "name": "G"})",
        R"({"id": "g", "name": "G", "members": null})",
        R"({"id": "g", "members": []})",
        R"({"id": "g", "name": "G", "members": [{"kind": "text", "id": "a"}]})",
        R"({"id": "g", "name": "G", "members": [{"kind": "textBlock"}]})",
        R"({"id": "g", "name": "G", "members": [{"kind": "textBlock", "id": 3}]})",
        R"({"id": "g", "name": "G", "members": {"kind": "textBlock", "id": "a"}})",
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decodeJson<CanvasObjectGroup>(parsed(json)).hasValue());
    }

    const auto unknownKind = decodeJson<CanvasObjectGroup>(parsed(broken[3]));
    EXPECT_EQ(unknownKind.error().reason, JsonDecodingError::Reason::dataCorrupted);
    EXPECT_EQ(unknownKind.error().codingPath, QStringLiteral("members[0].kind"));
}
