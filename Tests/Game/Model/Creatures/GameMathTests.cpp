/*
 * Checks the weighted pick and the curve and segment geometry of GameMath against values worked
 * out by hand. The pick tests feed scripted random values and count how many were drawn, so both
 * the chosen index and the use of the random source are fixed. The geometry tests concentrate on
 * end points and on a segment of no length.
 */
#include "Game/Model/Creatures/Common/GameMath.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Vector3;

class GameMathTest : public kestrum::test::GameDataTest
{
};

TEST_F(GameMathTest, WeightedPickSkipsZeroWeightsUnlessTheDrawIsOne)
{
    // With weights 1, 1, 2 a draw of 0.49 points at 1.96 of 4, inside the second weight, while 0.5
    // points at exactly 2 and belongs to the third. A draw of 1 lies past all weights and gives
    // the last index, even one of weight zero; so does a sum of zero.
    const struct
    {
        std::vector<float> weights;
        float draw;
        int32_t expected;
    } cases[] = {
        {{0.0f, 0.0f, 5.0f}, 0.0f, 2}, {{0.0f, 0.0f, 5.0f}, 0.99f, 2}, {{5.0f, 0.0f, 0.0f}, 0.5f, 0},
        {{5.0f, 0.0f, 0.0f}, 1.0f, 2}, {{1.0f, 1.0f, 2.0f}, 0.49f, 1}, {{1.0f, 1.0f, 2.0f}, 0.5f, 2},
        {{0.0f, 0.0f}, 0.3f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", expected " << c.expected);
        ScriptRandomValues({c.draw});
        auto* weights = corvane::Array<float>::New(static_cast<int64_t>(c.weights.size()));
        std::copy(c.weights.begin(), c.weights.end(), weights->begin());
        EXPECT_EQ(GameMath::WeightedPick(weights), c.expected);
        EXPECT_EQ(RandomValuesDrawn(), 1);
    }
}

TEST_F(GameMathTest, WeightedPickOfOneOrNoWeightDrawsNothing)
{
    // The scripted value is there to be left over: a draw would show in the count below.
    ScriptRandomValues({0.5f});
    EXPECT_EQ(GameMath::WeightedPick(ArrayOf<float>({7.0f})), 0);
    EXPECT_EQ(GameMath::WeightedPick(nullptr), 0);
    EXPECT_EQ(GameMath::WeightedPick(corvane::Array<float>::New(0)), 0);
    EXPECT_EQ(RandomValuesDrawn(), 0);
}

TEST_F(GameMathTest, CurvesPassThroughTheirEndPoints)
{
    const Vector3 p0{1.0f, 2.0f, 3.0f}, p1{-4.0f, 5.0f, 0.5f}, p2{7.0f, -8.0f, 2.0f}, p3{0.25f, 9.0f, -1.0f};
    EXPECT_EQ(GameMath::CubicBezier(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(GameMath::CubicBezier(p0, p1, p2, p3, 1.0f), p3);
    // Unlike the Bezier curve, this one runs from the second point to the third; the outer two
    // only shape it.
    EXPECT_EQ(GameMath::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(GameMath::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // Along a straight line at even spacing both curves move evenly.
    const Vector3 mid = GameMath::CatmullRom({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_FLOAT_EQ(GameMath::CubicBezier({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f).x, 1.5f);
}

TEST_F(GameMathTest, ClosestPointOnSegmentClampsToTheEnds)
{
    const Vector3 a{0.0f, 0.0f, 0.0f}, b{10.0f, 0.0f, 0.0f};
    EXPECT_EQ(GameMath::ClosestPointOnSegment(a, b, {-3.0f, 4.0f, 0.0f}), a);
    EXPECT_EQ(GameMath::ClosestPointOnSegment(a, b, {13.0f, 4.0f, 0.0f}), b);
    EXPECT_EQ(GameMath::ClosestPointOnSegment(a, b, {4.0f, 4.0f, 2.0f}), (Vector3{4.0f, 0.0f, 0.0f}));
    // Both ends coincide, so there is no direction to project on and the result is the end itself.
    EXPECT_EQ(GameMath::ClosestPointOnSegment(a, a, {4.0f, 4.0f, 2.0f}), a);
}
}
