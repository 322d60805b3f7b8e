// One clip's state: wrapping, fades, the automatic fade-out of the clamping modes, speed and stop
// times, and a clip whose range has no length.

#include "Runtime/Animation/AnimationState.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace animation_state_tests
{
using namespace legacy_animation_fixture;

TEST(AnimationStateWrapTime, EveryModeOnTheRangeFromOneToThree)
{
    const float a = 1.0f;
    const float b = 3.0f;
    const float length = b - a;
    // The range has length 2 and does not start at 0, so a wrap that left the start out of its sum
    // would miss. Looping 4.25 is 3.25 past the start, which leaves 1.25 after one whole length,
    // so 2.25. Ping-pong of 3.5 is 0.5 past the stop and comes back to 2.5.
    const struct
    {
        const char* label;
        int32_t mode;
        float time;
        float wrapped;
    } cases[] = {
        {"inside the range, any mode", 8, 2.5f, 2.5f},
        {"loop at the stop gives the start", AnimationState::kLoop, b, a},
        {"loop a cycle and a half on", AnimationState::kLoop, a + 1.5f * length + 0.25f, a + 1.25f},
        {"loop below the start", AnimationState::kLoop, a - 0.5f, b - 0.5f},
        {"ping-pong a quarter past the stop comes back", AnimationState::kPingPong, b + length / 4.0f,
         b - length / 4.0f},
        {"ping-pong two lengths on is the start", AnimationState::kPingPong, a + 2.0f * length, a},
        {"clamp below the start", AnimationState::kClamp, a - 5.0f, a},
        {"clamp forever above the stop", AnimationState::kClampForever, b + 5.0f, b},
        {"default keeps any time", AnimationState::kDefault, b + 7.0f, b + 7.0f},
        {"an unknown mode keeps it too", 3, -4.0f, -4.0f},
    };
    for (const auto& test : cases)
        EXPECT_FLOAT_EQ(AnimationState::WrapTime(a, b, test.mode, test.time), test.wrapped) << test.label;
}

// Wrapping takes a remainder by the length, and a remainder by 0 is NaN. The second range sits at
// 2, which tells returning the range's start apart from returning plain 0.
TEST(AnimationStateWrapTime, ARangeOfNoLengthWrapsToItsStartInsteadOfNaN)
{
    for (int32_t mode : {AnimationState::kLoop, AnimationState::kPingPong})
    {
        EXPECT_EQ(AnimationState::WrapTime(0.0f, 0.0f, mode, 0.7f), 0.0f) << mode;
        EXPECT_EQ(AnimationState::WrapTime(2.0f, 2.0f, mode, -3.0f), 2.0f) << mode;
    }
}

// Drives a state by calling UpdateTime directly, without the component's own update. Its result is
// true in the update that stops the state and false while it goes on.
class AnimationStateTest : public LegacyAnimationTest
{
protected:
    // A state of a two-second clip on a component, enabled at time 0 with weight 1.
    AnimationState& PlayedState(int32_t wrapMode)
    {
        AnimationClip& clip = NewClip("Two");
        // The last key gives the clip its range of 0 to 2, on which the stop times in these tests
        // rest.
        AddPositionCurve(clip, "", {{0.0f, {0, 0, 0}}, {2.0f, {2, 0, 0}}});
        m_Animation = &AddAnimation(NewRoot("Host"), {&clip});
        AnimationState& state = *m_Animation->GetState("Two");
        state.SetWrapMode(wrapMode);
        state.SetEnabled(true);
        state.SetWeight(1.0f);
        // Enabling measures from the engine's clock: this update moves the state onto the test's
        // time line, which then starts at 0.
        state.UpdateTime(*m_Animation, 0.0);
        state.SetTime(0.0f);
        return state;
    }
    Animation* m_Animation = nullptr;
};

TEST_F(AnimationStateTest, AFadeOutLengthStartsTheFadeThatLongBeforeTheStopTime)
{
    AnimationState& state = PlayedState(AnimationState::kClamp);
    state.SetFadeOutLength(0.3f);
    EXPECT_FALSE(state.UpdateTime(*m_Animation, 1.6));
    EXPECT_FALSE(state.HasFlag(AnimationState::kFading)) << "1.6 s is before 2 - 0.3";
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);
    // 1.8 s passes 1.7 s by 0.1 s: the fade is stepped by that overshoot and then by the frame's 0.2 s.
    EXPECT_FALSE(state.UpdateTime(*m_Animation, 1.8));
    EXPECT_TRUE(state.HasFlag(AnimationState::kFading));
    // The two steps add up to the whole 0.3 s, so the expected weight is 0 within the tolerance,
    // yet this update still returned false. Only the next one reports the stop and disables the
    // state.
    EXPECT_NEAR(state.GetWeight(), 1.0f - (0.1f + 0.2f) / 0.3f, 1e-5f);
    EXPECT_TRUE(state.UpdateTime(*m_Animation, 2.2)) << "the weight reached 0: stopped";
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(AnimationStateTest, WithoutFadeOutLengthTheStateStopsInTheUpdateThatPassesTheStopTime)
{
    AnimationState& state = PlayedState(AnimationState::kDefault);
    EXPECT_FALSE(state.UpdateTime(*m_Animation, 1.9));
    EXPECT_TRUE(state.GetEnabled());
    // 2.05 is the first update beyond the stop time of 2. With no fade-out length the state is
    // disabled in that same call, and its time is put back to 0 rather than left at 2.05.
    EXPECT_TRUE(state.UpdateTime(*m_Animation, 2.05));
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(state.GetTime(), 0.0) << "a stopped state returns to 0";
}

TEST_F(AnimationStateTest, TheStopTimeFollowsTheWrapModeAndTheSignOfTheSpeed)
{
    AnimationState& state = PlayedState(AnimationState::kClamp);
    const float infinity = std::numeric_limits<float>::infinity();
    // On a range of 0 to 2 the clamping and default modes stop at the end they run towards: 2
    // forward, 0 backward. A looping state has no such end, so its stop time is infinite with the
    // sign of the speed, and so is that of the unknown mode -1.
    const struct
    {
        int32_t mode;
        float speed;
        float stopTime;
    } cases[] = {
        {AnimationState::kClamp, 1.0f, 2.0f},      {AnimationState::kClamp, -1.0f, 0.0f},
        {AnimationState::kDefault, -2.0f, 0.0f},   {AnimationState::kLoop, 1.0f, infinity},
        {AnimationState::kLoop, -1.0f, -infinity}, {-1, 1.0f, infinity},
    };
    for (const auto& test : cases)
    {
        // The same state is used for all rows, so the stop time has to be worked out anew after
        // either setter and may not stay from the row before.
        state.SetWrapMode(test.mode);
        state.SetSpeed(test.speed);
        EXPECT_EQ(state.GetStopTime(), test.stopTime) << test.mode << " " << test.speed;
    }
}

TEST_F(AnimationStateTest, AFadeTowardsTheSameTargetKeepsTheFasterRunningSpeed)
{
    AnimationState& state = PlayedState(AnimationState::kLoop);
    state.SetWeight(1.0f);
    state.SetupFade(true, 0.0f, 0.1f);
    // The speed is the distance to the target divided by the length: (0 - 1) / 0.1 = -10. No
    // update runs between these calls, so the weight is still 1 in the next two: over 1 s the
    // target 0 would need only -1, which loses to -10, and the target 0.5 gives -0.5.
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), -10.0f);
    state.SetupFade(true, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), -10.0f) << "the running fade is faster";
    state.SetupFade(true, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), -0.5f) << "another target takes the new speed";
    // A fade with nothing to do ends at once.
    state.SetWeightTarget(0.5f);
    state.SetupFade(false, 0.5f, 1.0f);
    // With no distance left, dividing by the length would give 0, and a fade at that speed would
    // never finish. A very large speed is expected instead.
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 100000.0f);
}

TEST_F(AnimationStateTest, AnUnknownWrapModeIsReportedWhileTheTimeMovesAndTheFadeStillRuns)
{
    AnimationState& state = PlayedState(AnimationState::kLoop);
    state.SetWrapMode(5);
    state.SetupFade(false, 0.0f, 1.0f);
    // Capturing starts after the wrap mode is set, so the message counted can only come from an
    // update.
    kestrum::test::ConsoleCapture console;
    state.UpdateTime(*m_Animation, 0.5);
    state.UpdateTime(*m_Animation, 0.5);
    EXPECT_EQ(console.Count("Unknown wrapMode"), 1) << "not while the time stands";
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f);
    // The fade from 1 to 0 takes 1 s, so the first update to 0.5 s brings the weight to 0.5. The
    // second moves no time and must leave it there.
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.5f);
}

// A single key at 0 gives a range of length 0, so wrapping, normalising and syncing all risk a
// division by zero.
TEST_F(AnimationStateTest, AClipWithOneKeyAtZeroGivesFiniteTimesInEveryMode)
{
    AnimationClip& clip = NewClip("Still");
    AddPositionCurve(clip, "", {{0.0f, {1, 0, 0}}});
    Animation& animation = AddAnimation(NewRoot("Host"), {&clip});
    AnimationState& state = *animation.GetState("Still");
    ASSERT_EQ(state.GetClipRangeStop(), 0.0f);
    for (int32_t mode : {0, 1, 2, 4, 8})
    {
        state.SetWrapMode(mode);
        // Enabled anew in each pass, because a mode that stops at its end may have disabled the
        // state in the pass before. The update at 1.0 then carries the time far beyond the empty
        // range.
        state.SetEnabled(true);
        state.SetTime(0.25f);
        state.UpdateTime(animation, 0.0);
        state.UpdateTime(animation, 1.0);
        EXPECT_FALSE(std::isnan(state.GetWrappedTime())) << mode;
        EXPECT_EQ(state.GetNormalizedTime(), 0.0f) << mode;
    }
    // Synced playback speeds are another place where a length of 0 could give NaN. The state is
    // enabled at weight 1 before the component's update, so that it takes part in it.
    animation.SyncLayer(0);
    state.SetEnabled(true);
    state.SetWeight(1.0f);
    animation.UpdateAnimation(2.0);
    EXPECT_FALSE(std::isnan(state.GetPlaybackSpeed()));
}

TEST_F(AnimationStateTest, MixingTransformsKeepTheFirstFlagAndLimitTheTransformsMixed)
{
    AnimationState& state = PlayedState(AnimationState::kLoop);
    Kestrum::GameObject& root = NewRoot("Rig");
    Kestrum::GameObject& arm = NewChild(root, "Arm");
    Kestrum::GameObject& hand = NewChild(arm, "Hand");
    Transform& rootTransform = kestrum::test::TransformOf(root);
    Transform& armTransform = kestrum::test::TransformOf(arm);
    Transform& handTransform = kestrum::test::TransformOf(hand);
    EXPECT_TRUE(state.ShouldMixTransform(rootTransform)) << "no mixing transforms: every transform";
    // Discards the changes left over from setting the state up, so the comparison below sees only
    // what the two additions raised.
    state.TakeChangeFlags();
    state.AddMixingTransform(armTransform, false);
    // Adding a transform that is already listed does not change its recursive flag. Changing it
    // takes a removal followed by a new addition, as done further down, after which the hand below
    // the arm is mixed as well.
    state.AddMixingTransform(armTransform, true);
    EXPECT_EQ(state.TakeChangeFlags(), AnimationState::kRebindCurves);
    EXPECT_TRUE(state.ShouldMixTransform(armTransform));
    EXPECT_FALSE(state.ShouldMixTransform(handTransform)) << "the first, non-recursive flag stays";
    EXPECT_FALSE(state.ShouldMixTransform(rootTransform));
    state.RemoveMixingTransform(armTransform);
    state.AddMixingTransform(armTransform, true);
    EXPECT_TRUE(state.ShouldMixTransform(handTransform));

    kestrum::test::ConsoleCapture console;
    state.TakeChangeFlags();
    // The root was never added, so there is nothing to remove. The call logs the transform's name
    // and still raises the rebind flag.
    state.RemoveMixingTransform(rootTransform);
    EXPECT_EQ(console.Count("RemoveMixingTransform couldn't find transform 'Rig'"), 1);
    EXPECT_EQ(state.TakeChangeFlags(), AnimationState::kRebindCurves) << "a rebind is asked for all the same";
}
}
