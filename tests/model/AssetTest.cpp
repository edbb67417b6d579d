#include "model/Asset.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include "model/StockMetadata.h"

namespace {

QJsonValue parsed(const char* json)
{
    return parseJsonDocument(QByteArray(json)).value();
}

StockPhotoMetadata fullStockMetadata()
{
    return {StockProvider::giphy,
            "g1",
            "ana",
            QStringLiteral("https://giphy.com/ana"),
            QStringLiteral("https://giphy.com/gifs/g1"),
            QStringLiteral("GIPHY")};
}

GiphyAssetMetadata fullGiphyMetadata()
{
    return {"g1",
            GiphyContentType::sticker,
            "Wave",
            QStringLiteral("ana"),
            QStringLiteral("Ana B"),
            "https://giphy.com/gifs/g1",
            "https://media.giphy.com/g1/still.gif",
            QStringLiteral("https://media.giphy.com/g1/giphy.gif"),
            QStringLiteral("https://media.giphy.com/g1/giphy.mp4"),
            QStringLiteral("https://media.giphy.com/g1/giphy.webp"),
            QStringLiteral("g"),
            "Powered by GIPHY"};
}

} // namespace

TEST(Asset, DecodingIsStrictAboutRequiredKeysAndRawValues)
{
    struct Case
    {
        const char* name;
        const char* json;
        bool decodes;
        JsonDecodingError::Reason reason;
    };
    using R = JsonDecodingError::Reason;
    const Case cases[] = {
        {"minimal",
         R"({"id":"a","source":{"kind":"managedFile","value":"Assets/originals/a.png"},"mediaType":"image"})",
         true, R::dataCorrupted},
        {"null optional fields",
         R"({"id":"a","source":{"kind":"remoteURL","value":"https://x/a.png"},"mediaType":"video","width":null,"filename":null})",
         true, R::dataCorrupted},
        {"no id", R"({"source":{"kind":"remoteURL","value":"u"},"mediaType":"image"})", false,
         R::keyNotFound},
        {"null id", R"({"id":null,"source":{"kind":"remoteURL","value":"u"},"mediaType":"image"})",
         false, R::keyNotFound},
        {"no source", R"({"id":"a","mediaType":"image"})", false, R::keyNotFound},
        {"no media type", R"({"id":"a","source":{"kind":"remoteURL","value":"u"}})", false,
         R::keyNotFound},
        {"source without value", R"({"id":"a","source":{"kind":"remoteURL"},"mediaType":"image"})",
         false, R::keyNotFound},
        {"source kind in other case",
         R"({"id":"a","source":{"kind":"managedfile","value":"p"},"mediaType":"image"})", false,
         R::dataCorrupted},
        {"unknown media type",
         R"({"id":"a","source":{"kind":"remoteURL","value":"u"},"mediaType":"Image"})", false,
         R::dataCorrupted},
        {"numeric id", R"({"id":7,"source":{"kind":"remoteURL","value":"u"},"mediaType":"image"})",
         false, R::typeMismatch},
        {"fractional width",
         R"({"id":"a","source":{"kind":"remoteURL","value":"u"},"mediaType":"image","width":1.5})",
         false, R::dataCorrupted},
        {"bad nested metadata",
         R"({"id":"a","source":{"kind":"remoteURL","value":"u"},"mediaType":"image","providerMetadata":{"provider":"Unsplash","providerPhotoId":"p","authorName":"n"}})",
         false, R::dataCorrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = decodeJson<Asset>(parsed(c.json), QStringLiteral("asset"));
        ASSERT_EQ(result.hasValue(), c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(result.error().reason, c.reason);
        }
    }

    const auto badKind = decodeJson<Asset>(parsed(cases[7].json), QStringLiteral("asset"));
    EXPECT_EQ(badKind.error().codingPath, QStringLiteral("asset.source.kind"));
    EXPECT_TRUE(badKind.error().debugDescription.contains(QStringLiteral("managedfile")));
}

TEST(Asset, MinimalAssetEncodesBackToItsThreeKeys)
{
    const Asset asset =
        decodeJson<Asset>(
            parsed(
                R"({"id":"a","unknown":1,"source":{"kind":"managedFile","value":"Assets/originals/a.png"},"mediaType":"image"})"))
            .value();
    const Asset expected =
        Asset::make("a", AssetSource::managedFile("Assets/originals/a.png"), MediaType::image);
    EXPECT_EQ(asset, expected);
    const QJsonObject encoded = encodeJson(asset).toObject();
    EXPECT_EQ(encoded.keys(), (QStringList{"id", "mediaType", "source"}));
    EXPECT_EQ(encoded.value("source").toObject(),
              (QJsonObject{{"kind", "managedFile"}, {"value", "Assets/originals/a.png"}}));
}

TEST(Asset, FullAssetRoundTripsAndEveryFieldCounts)
{
    Asset asset =
        Asset::make("asset-wave-3fa9c2d1e0b4",
                    AssetSource::embeddedDataURL("data:image/gif;base64,R0lGODlhAQABAAAAACw="),
                    MediaType::image, QStringLiteral("wave.gif"), 480,
                    std::nullopt, // width without height is allowed
                    fullStockMetadata(), fullGiphyMetadata(), QStringLiteral("Ana B"),
                    QStringLiteral("© Ana B"), QStringLiteral("3fa9c2d1e0b4aa"));
    EXPECT_EQ(decodeJson<Asset>(encodeJson(asset)).value(), asset);

    for (AssetSource::Kind kind : allAssetSourceKinds()) {
        Asset other = asset;
        other.source = AssetSource{kind, QStringLiteral("same text")};
        EXPECT_EQ(decodeJson<Asset>(encodeJson(other)).value(), other);
    }

    Asset changed = asset;
    changed.contentHash = QStringLiteral("3fa9c2d1e0b4ab");
    EXPECT_NE(changed, asset);
    EXPECT_NE(AssetSource::remoteURL("x"), AssetSource::fileReference("x"));
    EXPECT_EQ(AssetSource::remoteURL("x"), AssetSource::remoteURL(QStringLiteral("x")));
    EXPECT_NE(AssetSource::remoteURL("x"), AssetSource::remoteURL("y"));
}

TEST(Asset, RawValuesAndCaseLists)
{
    EXPECT_EQ(allMediaTypes(), (QList<MediaType>{MediaType::image, MediaType::video}));
    EXPECT_EQ(rawValue(MediaType::video), QStringLiteral("video"));
    EXPECT_EQ(rawValue(AssetSource::Kind::embeddedDataURL), QStringLiteral("embeddedDataURL"));
    EXPECT_EQ(assetSourceKindFromRawValue(u"fileReference"), AssetSource::Kind::fileReference);
    EXPECT_FALSE(assetSourceKindFromRawValue(u"remoteUrl"));
    EXPECT_EQ(allStockProviders(),
              (QList<StockProvider>{StockProvider::unsplash, StockProvider::pexels,
                                    StockProvider::pixabay, StockProvider::giphy}));
    EXPECT_EQ(stockProviderFromRawValue(u"giphy"), StockProvider::giphy);
    EXPECT_FALSE(stockProviderFromRawValue(u"Unsplash"));
    EXPECT_EQ(allGiphyContentTypes(),
              (QList<GiphyContentType>{GiphyContentType::gif, GiphyContentType::sticker}));
}

TEST(StockMetadata, RequiredKeysAndRoundTrips)
{
    const auto minimal = decodeJson<StockPhotoMetadata>(parsed(
        R"({"provider":"pexels","providerPhotoId":"42","authorName":"Jo","licenseName":null})"));
    ASSERT_TRUE(minimal.hasValue());
    EXPECT_EQ(*minimal, (StockPhotoMetadata{StockProvider::pexels, "42", "Jo", {}, {}, {}}));
    EXPECT_EQ(encodeJson(*minimal).toObject().keys(),
              (QStringList{"authorName", "provider", "providerPhotoId"}));
    EXPECT_EQ(decodeJson<StockPhotoMetadata>(encodeJson(fullStockMetadata())).value(),
              fullStockMetadata());
    EXPECT_FALSE(
        decodeJson<StockPhotoMetadata>(parsed(R"({"provider":"pexels","providerPhotoId":"42"})"))
            .hasValue());

    const GiphyAssetMetadata giphy = fullGiphyMetadata();
    EXPECT_EQ(decodeJson<GiphyAssetMetadata>(encodeJson(giphy)).value(), giphy);
    const GiphyAssetMetadata sparse{"g2", GiphyContentType::gif, "", {}, {}, "u", "s", {}, {}, {},
                                    {},   "Powered by GIPHY"};
    EXPECT_EQ(encodeJson(sparse).toObject().size(), 6);
    EXPECT_EQ(decodeJson<GiphyAssetMetadata>(encodeJson(sparse)).value(), sparse);
    for (const char* key : {"attributionLabel", "stillImageURL", "giphyURL", "contentType"}) {
        SCOPED_TRACE(key);
        QJsonObject broken = encodeJson(giphy).toObject();
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(decodeJson<GiphyAssetMetadata>(broken).hasValue());
    }
    QJsonObject badType = encodeJson(giphy).toObject();
    badType.insert("contentType", "GIF");
    EXPECT_FALSE(decodeJson<GiphyAssetMetadata>(badType).hasValue());
}

TEST(StockMetadata, CreditNamePrefersDisplayNameThenUserName)
{
    struct Case
    {
        std::optional<QString> displayName;
        std::optional<QString> username;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Ana B"), QStringLiteral("ana"), "Ana B"},
        {QStringLiteral(""), QStringLiteral("ana"), "ana"},
        {std::nullopt, QStringLiteral("ana"), "ana"},
        {std::nullopt, std::nullopt, "GIPHY"},
        {QStringLiteral(""), QStringLiteral(""), "GIPHY"},
        {QStringLiteral(" "), QStringLiteral("ana"), " "},
    };
    for (const Case& c : cases) {
        GiphyAssetMetadata metadata = fullGiphyMetadata();
        metadata.displayName = c.displayName;
        metadata.username = c.username;
        EXPECT_EQ(metadata.creditName(), c.expected);
    }
}
