#include "rendering/AllocatorBudget.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#if defined(__linux__)
TEST(AllocatorBudget, TurnsTransparentHugePagesOffForTheProcess)
{
    // libx264's frame buffers ask for huge pages; the encoder's memory budget counts normal ones.
    AllocatorBudget::apply();
    AllocatorBudget::apply();
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), 1);
}
#endif
