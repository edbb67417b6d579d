/*
 * Checks that the three preview logging categories share one name prefix, drop debug messages and
 * let warnings through.
 */
#include "canvas/PreviewLogging.h"

#include <gtest/gtest.h>

TEST(PreviewLogging, CategoriesAreQuietBelowInfo)
{
    for (const QLoggingCategory* category :
         {&lcPreview(), &lcPreviewAssets(), &lcPreviewContext()}) {
        EXPECT_TRUE(QString::fromLatin1(category->categoryName()).startsWith("com.brelvo.Brelvo."));
        EXPECT_FALSE(category->isDebugEnabled());
        EXPECT_TRUE(category->isWarningEnabled());
    }
}
