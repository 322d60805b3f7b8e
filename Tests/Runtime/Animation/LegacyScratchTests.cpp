// The scratch arrays of the legacy passes stay in their stack buffer while they fit and keep their
// elements when they outgrow it.

#include "Runtime/Animation/LegacyScratch.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace legacy_scratch_tests
{
TEST(LegacyScratch, ElementsStayOnTheStackUnderTheBudgetAndMoveWholeBeyondIt)
{
    static_assert(LegacyScratch<float>::kStackCount * sizeof(float) + alignof(float) < 2000);
    LegacyScratch<int32_t> scratch(LegacyScratch<int32_t>::kStackCount, 7);
    EXPECT_FALSE(scratch->owns_data()) << "a full stack buffer takes no memory";
    scratch[0] = 1;
    scratch->push_back(9);
    EXPECT_TRUE(scratch->owns_data()) << "one more moves the elements to the temporary label";
    ASSERT_EQ(scratch->size(), LegacyScratch<int32_t>::kStackCount + 1);
    EXPECT_EQ(scratch[0], 1);
    EXPECT_EQ(scratch[scratch->size() - 2], 7);
    EXPECT_EQ(scratch[scratch->size() - 1], 9);

    LegacyScratch<void*> empty;
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(empty->owns_data());
}
}
