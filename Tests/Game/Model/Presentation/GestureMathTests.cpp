#include "Game/Model/Presentation/GestureMath.h"

#include <gtest/gtest.h>

#include <string>

using KestrumEngine::Vector2;

TEST(GestureMathTest, VectorAngleCountsDegreesCounterClockwiseFromTheXAxis)
{
    const struct
    {
        Vector2 vector;
        float degrees;
    } cases[] = {{{0, 0}, 0},  {{0, 5}, 90},   {{0, -5}, 270},  {{-3, 0}, 180}, {{3, 0}, 0},
                 {{1, 1}, 45}, {{-1, 1}, 135}, {{-1, -1}, 225}, {{1, -1}, 315}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vector.x) + "," + std::to_string(c.vector.y));
        EXPECT_NEAR(GestureMath::VectorAngle(c.vector), c.degrees, 1e-3f);
    }
}
