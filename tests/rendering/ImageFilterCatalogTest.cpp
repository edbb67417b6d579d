#include "rendering/ImageFilterCatalog.h"

#include <gtest/gtest.h>

TEST(ImageFilterCatalog, UnknownIdsFallBackToTheNeutralPreset)
{
    const ImageFilterDefinition neutral{1.0, 1.0, 1.0, 0, 0, 0, 0, 0};
    for (const char* id : {"original", "no-such-preset", "", "Clarendon", " clarendon"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ImageFilterCatalog::definition(QString::fromLatin1(id)), neutral);
    }
}

TEST(ImageFilterCatalog, HoldsTheTwentyPresets)
{
    EXPECT_EQ(ImageFilterCatalog::definitions().size(), 20);
    EXPECT_EQ(ImageFilterCatalog::definition(QStringLiteral("x-pro-ii")),
              (ImageFilterDefinition{0.96, 1.34, 1.18, 0.18, 0, 8, 0, 24}));
    EXPECT_EQ(ImageFilterCatalog::definition(QStringLiteral("chrome-note")),
              (ImageFilterDefinition{1.03, 1.12, 0.82, 0, 0.12, -8, 4, 12}));
    const ImageFilterDefinition moon = ImageFilterCatalog::definition(QStringLiteral("moon"));
    EXPECT_EQ(moon.saturation, 0);
    EXPECT_EQ(moon.grayscale, 1.0);
}
