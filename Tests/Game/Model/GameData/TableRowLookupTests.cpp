/*
 * Checks how a value from 0 to 1 picks a position in a list of weights. The value is scaled by the
 * sum of the weights, each weight is subtracted in turn, and the first position where the
 * remainder falls below 0 is picked; if none does, it is the last. A missing or empty list gives
 * 0.
 */
#include "Game/Model/GameData/TableRowLookup.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class TableRowLookupTest : public kestrum::test::GameDataTest
{
};

TEST_F(TableRowLookupTest, TheWeightedPickFollowsTheRemainderOfTheScaledValue)
{
    struct Case
    {
        std::vector<float> weights;
        // Passes a null array, which an empty weights list alone could not express.
        bool noList;
        float value;
        int32_t position;
    };
    // For the weights 1, 0, 3 and the value 0.6: 0.6 x 4 is 2.4, then 1.4, 1.4 and -1.6, so
    // position 2 is picked.
    const Case cases[] = {
        {{}, true, 0.7f, 0},
        {{}, false, 0.7f, 0},
        {{5.0f}, false, 0.9f, 0},
        {{1.0f, 0.0f, 3.0f}, false, 0.0f, 0},
        {{1.0f, 0.0f, 3.0f}, false, 0.24f, 0},
        // 0.25 x 4 - 1 is 0, not below it; the zero weight cannot take it either.
        {{1.0f, 0.0f, 3.0f}, false, 0.25f, 2},
        {{1.0f, 0.0f, 3.0f}, false, 0.6f, 2},
        // The whole sum never falls below 0: the last position.
        {{1.0f, 0.0f, 3.0f}, false, 1.0f, 2},
        {{2.0f, 2.0f}, false, 0.5f, 1},
        {{0.0f, 0.0f}, false, 0.5f, 1},
    };
    for (const Case& pick : cases)
    {
        SCOPED_TRACE(::testing::Message() << pick.weights.size() << " weights, value " << pick.value);
        corvane::Array<float>* weights = nullptr;
        if (!pick.noList)
        {
            weights = corvane::Array<float>::New(static_cast<int64_t>(pick.weights.size()));
            for (size_t i = 0; i < pick.weights.size(); ++i)
                (*weights)[i] = pick.weights[i];
        }
        EXPECT_EQ(GameDataLookup::PickWeightedPosition(weights, pick.value), pick.position);
    }
}

TEST_F(TableRowLookupTest, AZeroWeightIsNeverPicked)
{
    // The zero weight stands in the middle, where the fallback to the last position cannot reach
    // it. The steps include both ends and 0.25, where the remainder is exactly 0 on arriving at
    // it.
    auto* weights = ArrayOf<float>({1.0f, 0.0f, 3.0f});
    for (int step = 0; step <= 1000; ++step)
        ASSERT_NE(GameDataLookup::PickWeightedPosition(weights, static_cast<float>(step) / 1000.0f), 1) << step;
}
}
