#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace animation_curve_tests
{
using KestrumEngine::AnimationCurve;
using KestrumEngine::Keyframe;

// The whole engine: the curve natives hand out keyframe arrays of the engine's scripting classes.
class AnimationCurveTest : public kestrum::test::GameFixture
{
};

TEST_F(AnimationCurveTest, TheKeysAreSortedAndEvaluatedByTheEngineWithoutTheNonFiniteOnes)
{
    auto* keys = corvane::Array<Keyframe>::New(3);
    (*keys)[0] = Keyframe{1.0f, 3.0f, 2.0f, 2.0f};
    (*keys)[1] = Keyframe{0.0f, 1.0f, 2.0f, 2.0f};
    (*keys)[2] = Keyframe{std::numeric_limits<float>::infinity(), 9.0f, 0.0f, 0.0f};
    AnimationCurve* curve = AnimationCurve::New(keys);
    ASSERT_EQ(curve->get_length(), 2);
    EXPECT_FLOAT_EQ((*curve->get_keys())[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 2.0f) << "a straight line of slope 2";
    EXPECT_FLOAT_EQ(curve->Evaluate(2.0f), 3.0f) << "clamped past the last key";
}

TEST_F(AnimationCurveTest, TheConstructorMakesAnEmptyCurveAsTheSerializerDoes)
{
    auto* curve = static_cast<AnimationCurve*>(corvane::NewObject(corvane::ClassOf<AnimationCurve>()));
    System::Exception* failure = nullptr;
    corvane::RunConstructor(curve, &failure);
    ASSERT_EQ(failure, nullptr);
    EXPECT_EQ(curve->get_length(), 0);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.0f);
}
}
