#include "export/ExportCacheBudget.h"

#include <gtest/gtest.h>
#include <optional>

#include "rendering/ImageLookRenderer.h"
#include "rendering/ManagedAssetImageResolver.h"

TEST(ExportCacheBudget, ExportsBoundTheSharedCachesUntilTheLastOneEnds)
{
    auto& looks = RenderedLookCache::shared().storage;
    auto& media = ManagedAssetImageResolver::imageCache().storage;
    const qint64 usualLooks = looks.maximumCost();
    const qint64 usualMedia = media.maximumCost();
    // An entry bigger than an export's budget goes when the export starts.
    QImage big(100, 100, QImage::Format_ARGB32_Premultiplied);
    media.store(big, QStringLiteral("export-cache-budget-test"), 10'000);
    {
        std::optional<ExportCacheBudget> large(std::in_place, 100, 100);
        EXPECT_EQ(media.maximumCost(), ExportCacheBudget::pixelsPerCache(100, 100));
        EXPECT_EQ(looks.maximumCost(), ExportCacheBudget::pixelsPerCache(100, 100));
        EXPECT_TRUE(media.value(QStringLiteral("export-cache-budget-test")).has_value());
        {
            const ExportCacheBudget small(10, 10); // the smaller budget holds while both run
            EXPECT_EQ(media.maximumCost(), ExportCacheBudget::pixelsPerCache(10, 10));
            EXPECT_FALSE(media.value(QStringLiteral("export-cache-budget-test")).has_value());
        }
        EXPECT_EQ(media.maximumCost(), ExportCacheBudget::pixelsPerCache(10, 10));
        large.reset();
    }
    EXPECT_EQ(looks.maximumCost(), usualLooks);
    EXPECT_EQ(media.maximumCost(), usualMedia);
}

TEST(ExportCacheBudget, AnExportKeepingDecodedMediaBoundsOnlyTheLooks)
{
    auto& looks = RenderedLookCache::shared().storage;
    auto& media = ManagedAssetImageResolver::imageCache().storage;
    const qint64 usualLooks = looks.maximumCost();
    const qint64 usualMedia = media.maximumCost();
    {
        const ExportCacheBudget series(100, 100, ExportCacheBudget::Media::usual);
        EXPECT_EQ(looks.maximumCost(), ExportCacheBudget::pixelsPerCache(100, 100));
        EXPECT_EQ(media.maximumCost(), usualMedia);
        {
            // A movie export started beside it bounds the media too.
            const ExportCacheBudget movie(100, 100);
            EXPECT_EQ(media.maximumCost(), ExportCacheBudget::pixelsPerCache(100, 100));
        }
        EXPECT_EQ(looks.maximumCost(), ExportCacheBudget::pixelsPerCache(100, 100));
    }
    EXPECT_EQ(looks.maximumCost(), usualLooks);
    EXPECT_EQ(media.maximumCost(), usualMedia);
}
