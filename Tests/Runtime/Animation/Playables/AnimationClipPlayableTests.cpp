// The clip playable over clips read from their stored form: its time and how it maps onto the
// clip (speed, looping, zero length), its first advance, the event ranges it reports, and what it
// writes for values it does not animate.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationEventRange.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Support/Animation/PlayableValueSet.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace animation_clip_playable_tests
{
// Curve 0 rises from 0 to 2 over the clip's two seconds, curve 1 stays at 7.
DenseClipPlan RampClip(bool loop)
{
    DenseClipPlan plan;
    // Curve 0 equals the clip time in seconds, so a sampled value directly shows which time was
    // sampled. The constant 7 of curve 1 can't be mistaken for one of those values.
    plan.frames = {{0.0f, 7.0f}, {1.0f, 7.0f}, {2.0f, 7.0f}};
    plan.stopTime = 2.0f;
    plan.loop = loop;
    return plan;
}

// Owns the allocator and the playables made from it. Tests register the root of each tree in
// roots, and the destructor tears the trees down from there.
class AnimationClipPlayableTest : public kestrum::test::SerializedFileTestBase
{
protected:
    // Runs before the members are destroyed, so the allocator is still alive. A child connected to
    // a mixer goes with its root and must not be registered itself, or it would be destroyed
    // twice.
    ~AnimationClipPlayableTest() override
    {
        for (AnimationPlayable* root : roots)
            root->DestroyRecursive(allocator);
    }

    // Reads the plan through the streamed reader, as a stored clip is read. A failed assertion
    // leaves only this helper, not the calling test.
    void Load(AnimationClip& clip, const DenseClipPlan& plan, bool withEvents = true)
    {
        kestrum::test::ReadStreamed<StreamedReader>(clip, ClipWithDenseCurves(plan));
        ASSERT_NE(clip.GetMuscleClip(), nullptr);
        if (withEvents)
        {
            // The event sits exactly on the clip's start. Tests that collect event ranges load the
            // clip with it; those that only sample values turn it off.
            AnimationEvent atStart;
            atStart.time = plan.startTime;
            clip.GetEvents().push_back(atStart);
        }
    }
    // The playable becomes a root of its own. Children of a mixer are created directly instead,
    // since the mixer's teardown takes them along. The clip may be null.
    AnimationClipPlayable* MakeClip(AnimationClip* clip)
    {
        AnimationClipPlayable* playable = AnimationPlayable::Create<AnimationClipPlayable>(allocator, clip);
        roots.push_back(playable);
        return playable;
    }
    // PrepareFrame moves a playable by time minus previousTime, not to the absolute time, and acts
    // once per id, so each new step in a test needs a new id.
    static DirectorFrameData Frame(uint32_t id, double previous, double time)
    {
        DirectorFrameData frame;
        frame.frameId = id;
        frame.previousTime = previous;
        frame.time = time;
        return frame;
    }
    // The one event range the playable reports.
    static AnimationEventRange CollectOne(AnimationClipPlayable& playable, float weight = 1.0f)
    {
        dynamic_array<AnimationEventRange> events(MemoryLabel::TempAlloc);
        playable.CollectAnimationEvents(events, weight);
        // A non-fatal check, because this function returns a value and a fatal assertion can only
        // be used in a void function. The next line then avoids reading an empty array.
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? AnimationEventRange{} : events[0];
    }

    halvorn::memory::HalvornAllocator allocator{MemoryLabel::Animation};
    std::vector<AnimationPlayable*> roots;
};

TEST_F(AnimationClipPlayableTest, TimesMapOntoTheClipBySpeedAndLooping)
{
    kestrum::test::Produced<AnimationClip> looping, once;
    Load(*looping, RampClip(true));
    Load(*once, RampClip(false));
    // Normalized times; the clip is two seconds long. Both ends take the sign of the current time.
    const struct
    {
        bool loop;
        float speed;
        float previous, current;
        // In clip seconds, not normalized. A start at 0 becomes 2 when a looping clip plays
        // backwards, as it then enters from the end.
        float previousClipTime, currentClipTime;
    } cases[] = {
        {true, 1.0f, 0.0f, 0.25f, 0.0f, 0.5f},   {true, 1.0f, 0.0f, 1.25f, 0.0f, 0.5f},
        {true, 1.0f, 0.0f, -0.25f, 2.0f, 1.5f},  {true, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {true, -1.0f, 0.0f, 0.25f, 2.0f, 1.5f},  {true, -1.0f, 0.0f, -0.25f, 0.0f, 0.5f},
        {true, -1.0f, 0.5f, 1.25f, 1.0f, 1.5f},  {false, 1.0f, 0.0f, -0.25f, 0.0f, 0.0f},
        {false, 1.0f, 0.0f, 1.25f, 0.0f, 2.0f},  {false, 1.0f, 0.25f, 0.25f, 0.5f, 0.5f},
        {false, -1.0f, 0.0f, 0.25f, 2.0f, 1.5f}, {false, -1.0f, 0.0f, 1.25f, 2.0f, 0.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "loop " << test.loop << " speed " << test.speed << " from " << test.previous
                                        << " to " << test.current);
        AnimationClipPlayable* playable = MakeClip(test.loop ? &*looping : &*once);
        playable->GetStateSettings().speed = test.speed;
        playable->GetStateSettings().firstEvaluation = 2;
        // Two calls are needed: the second turns the time set by the first into the previous time.
        // The factor 2 converts normalized time to seconds.
        playable->SetTime(test.previous * 2.0f);
        playable->SetTime(test.current * 2.0f);
        EXPECT_EQ(playable->GetTime(), test.current * 2.0f);
        EXPECT_EQ(playable->GetPreviousTime(), test.previous * 2.0f);
        const AnimationEventRange range = CollectOne(*playable);
        EXPECT_FLOAT_EQ(range.previousTime, test.previousClipTime);
        EXPECT_FLOAT_EQ(range.currentTime, test.currentClipTime);
        EXPECT_EQ(range.clip, test.loop ? &*looping : &*once);
        EXPECT_EQ(range.effectiveSpeed, test.speed);
    }
}

// Float 0 follows the ramp, so the expected value is the mapped clip time itself. At -0.5 s the
// normalized time is -0.25, which wraps to 0.75 and samples 1.5.
TEST_F(AnimationClipPlayableTest, EvaluationSamplesTheMappedClipTime)
{
    kestrum::test::Produced<AnimationClip> looping, empty;
    Load(*looping, RampClip(true), false);
    DenseClipPlan zeroLength = RampClip(false);
    // Normalizing by this length would divide by zero, so the case checks that the result is the
    // start value and not a NaN.
    zeroLength.stopTime = 0.0f;
    Load(*empty, zeroLength, false);
    const struct
    {
        AnimationClip* clip;
        float speed;
        float seconds;
        float value;
    } cases[] = {
        {&*looping, 1.0f, 0.5f, 0.5f},
        {&*looping, -1.0f, 0.5f, 1.5f}, // normalized 0.25 backwards: three quarters in
        {&*looping, 1.0f, -0.5f, 1.5f},
        {&*empty, 1.0f, 0.75f, 0.0f}, // a clip of length 0 plays its start
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << test.speed << " at " << test.seconds);
        PlayableValueSet values(2, 0, 0);
        // Entry i names the curve that drives float i, and -1 means none: float 0 takes curve 0,
        // float 1 is left alone.
        values.BindClip(test.clip, {0, -1});
        AnimationClipPlayable* playable = MakeClip(test.clip);
        playable->GetStateSettings().speed = test.speed;
        playable->SetTime(test.seconds);
        // Must come before Evaluate: it looks up the clip's entry in the bindings and makes the
        // muscle clip available.
        AnimationPlayable::AllocateMemoryRecursive(playable, values.Bindings());
        ASSERT_NE(playable->GetMuscleClip(), nullptr);
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        playable->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
        EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], test.value);
        EXPECT_TRUE(output.m_ValueMask->m_FloatValues[0]);
        EXPECT_FALSE(output.m_ValueMask->m_FloatValues[1]) << "no curve drives float 1";
    }
}

// The time state goes from 0 to 1 on the first real advance and to 2 on the next, and the start
// flag is set for that one advance only. The flag decides whether an event at the very start is
// caught and whether a range is reported at weight 0.
TEST_F(AnimationClipPlayableTest, TheFirstAdvanceByANonZeroDeltaFlagsTheStartAndCollectsAnEventThere)
{
    kestrum::test::Produced<AnimationClip> clip;
    Load(*clip, RampClip(false));
    AnimationClipPlayable* playable = MakeClip(&*clip);
    EXPECT_EQ(playable->GetTimeFlags(), AnimationClipPlayable::kTimeFlagsNone);

    playable->PrepareFrame(Frame(1, 0.0, 0.0));
    EXPECT_EQ(playable->GetTimeState(), 0) << "a zero delta is no start";
    dynamic_array<AnimationEventRange> events(MemoryLabel::TempAlloc);
    playable->CollectAnimationEvents(events, 1.0f);
    EXPECT_TRUE(events.empty()) << "nothing before the first advance";

    playable->PrepareFrame(Frame(2, 0.0, 0.1));
    EXPECT_EQ(playable->GetTimeState(), 1);
    EXPECT_EQ(playable->GetTimeFlags(), AnimationClipPlayable::kTimeFlagStarted);
    EXPECT_FLOAT_EQ(playable->GetTime(), 0.1f);
    // Weight 0 on purpose: the start flag alone is enough for a range to be reported.
    AnimationEventRange range = CollectOne(*playable, 0.0f);
    EXPECT_LT(range.previousTime, 0.0f) << "an event exactly at the start lies inside the first range";
    EXPECT_FLOAT_EQ(range.currentTime, 0.1f);

    // A repeat of frame 2. If the delta were applied again, the time would be 0.2.
    playable->PrepareFrame(Frame(2, 0.0, 0.1));
    EXPECT_FLOAT_EQ(playable->GetTime(), 0.1f) << "once per frame id";
    // The delta is 0.3 - 0.1 = 0.2, so the time becomes 0.3.
    playable->PrepareFrame(Frame(3, 0.1, 0.3));
    EXPECT_EQ(playable->GetTimeState(), 2);
    EXPECT_EQ(playable->GetTimeFlags(), AnimationClipPlayable::kTimeFlagsNone);
    range = CollectOne(*playable);
    EXPECT_FLOAT_EQ(range.previousTime, 0.1f);
    // The same weight 0 as on the first advance, but the start flag is gone by now. The array is
    // still empty from before, because CollectOne fills one of its own.
    playable->CollectAnimationEvents(events, 0.0f);
    EXPECT_TRUE(events.empty()) << "weight 0 without start or loop flags reports nothing";

    playable->SetPlayState(kPlayStatePaused);
    // The 0.3 seconds of this frame are dropped, not saved up: playing resumes from 0.3.
    playable->PrepareFrame(Frame(4, 0.3, 0.6));
    EXPECT_FLOAT_EQ(playable->GetTime(), 0.3f) << "a paused playable keeps its time";
    playable->SetPlayState(kPlayStatePlaying);
    playable->SetPlaybackSpeedMultiplier(2.0f);
    // 0.3 + (0.7 - 0.6) * 2 = 0.5.
    playable->PrepareFrame(Frame(5, 0.6, 0.7));
    EXPECT_FLOAT_EQ(playable->GetTime(), 0.5f);
}

// The weight is multiplied on the way down the tree, while speed and state data are taken from the
// clip's own state settings.
TEST_F(AnimationClipPlayableTest, EventRangesCarryTheStateAndTheWeightTheTreeGives)
{
    kestrum::test::Produced<AnimationClip> clip;
    Load(*clip, RampClip(false));
    AnimationMixerPlayable* mixer = AnimationPlayable::Create<AnimationMixerPlayable>(allocator);
    // Only the mixer is registered, since its recursive teardown also destroys the clip playable
    // connected below.
    roots.push_back(mixer);
    AnimationClipPlayable* playable = AnimationPlayable::Create<AnimationClipPlayable>(allocator, &*clip);
    // With -1 the child takes the mixer's next free input, here input 0.
    AnimationPlayable::ConnectAnimation(playable, mixer, 0, -1);
    Playable::SetInputWeight(mixer, 0, 0.25f);
    StateClipSettings& state = playable->GetStateSettings();
    state.firstEvaluation = 2;
    state.fullPathID = 77;
    state.normalizedTime = 0.4f;
    state.speed = 2.0f;
    state.speedModifier = 1.5f;
    state.loop = true;

    dynamic_array<AnimationEventRange> events(MemoryLabel::TempAlloc);
    mixer->CollectAnimationEvents(events, 0.5f);
    ASSERT_EQ(events.size(), 1u);
    // 0.5 handed to the mixer times its input weight 0.25. Both are powers of two, so the exact
    // comparison holds.
    EXPECT_EQ(events[0].weight, 0.125f);
    // Speed times its modifier: 2 * 1.5.
    EXPECT_EQ(events[0].effectiveSpeed, 3.0f);
    EXPECT_EQ(events[0].stateInfo.fullPathHash, 77);
    EXPECT_EQ(events[0].stateInfo.normalizedTime, 0.4f);
    EXPECT_EQ(events[0].stateInfo.loop, 1);
    EXPECT_EQ(events[0].clipInstanceID, clip->GetInstanceID());

    dynamic_array<AnimationClip*> clips(MemoryLabel::TempAlloc);
    mixer->CollectAnimationClips(clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], &*clip);
    EXPECT_EQ(playable->GetAsset(), &*clip);
}

// Binding searches the entries for the playable's own clip. A missing entry isn't an error: the
// memory counts as ready and there is simply no muscle clip.
TEST_F(AnimationClipPlayableTest, BindingFindsTheClipsEntryAndReleasingUnbinds)
{
    kestrum::test::Produced<AnimationClip> clip, other;
    Load(*clip, RampClip(false), false);
    Load(*other, RampClip(false), false);
    PlayableValueSet values(2, 0, 0);
    // The other clip's entry comes first, so taking the first entry instead of the matching one
    // would drive float 0 and leave float 1 unmarked.
    values.BindClip(&*other, {1, -1});
    values.BindClip(&*clip, {-1, 0});
    AnimationClipPlayable* playable = MakeClip(&*clip);
    // At 1 s curve 0 has the value 1, expected in float 1 below.
    playable->SetTime(1.0);
    playable->AllocateMemory(values.Bindings());
    ASSERT_TRUE(playable->IsMemoryReady());
    ASSERT_NE(playable->GetMuscleClip(), nullptr);
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    playable->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[1], 1.0f) << "its own entry's table";
    EXPECT_FALSE(output.m_ValueMask->m_FloatValues[0]);

    playable->DeallocateMemory();
    EXPECT_FALSE(playable->IsMemoryReady());
    EXPECT_EQ(playable->GetMuscleClip(), nullptr);
    // A clip with no entry binds nothing and still counts as ready.
    AnimationClipPlayable* unbound = MakeClip(nullptr);
    unbound->AllocateMemory(values.Bindings());
    EXPECT_TRUE(unbound->IsMemoryReady());
    EXPECT_EQ(unbound->GetMuscleClip(), nullptr);
    // Binding again after a release works, and gives ReleaseScriptHandle something to drop.
    playable->AllocateMemory(values.Bindings());
    playable->ReleaseScriptHandle();
    EXPECT_EQ(playable->GetMuscleClip(), nullptr);
}

// A state that writes defaults supplies the default value; one that doesn't supplies the base and
// marks the value as written. Float 0 is thus 0.5 * 1 + 0.5 * 10 = 5.5 in the first case and 0.5 *
// 1 + 0.5 * 30 = 15.5 in the second.
TEST_F(AnimationClipPlayableTest, ValuesAClipDoesNotAnimateGoToTheDefaultsOrHoldTheBase)
{
    kestrum::test::Produced<AnimationClip> clip;
    Load(*clip, RampClip(false), false);
    // Float 0 is animated by the first state only; float 1 by neither.
    const struct
    {
        bool secondWritesDefaults;
        float float0;
        // One input that holds the base is enough to mark the float in the mixer's output.
        bool float1Marked;
    } cases[] = {
        {true, 0.5f * 1.0f + 0.5f * 10.0f, false},
        {false, 0.5f * 1.0f + 0.5f * 30.0f, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.secondWritesDefaults);
        PlayableValueSet values(2, 0, 0);
        values.Defaults().m_FloatValues[0] = 10.0f;
        values.Defaults().m_FloatValues[1] = 20.0f;
        values.BindClip(&*clip, {0, -1});
        // The base gets an output of its own, so the evaluation below can't overwrite the values
        // it reads.
        halvorn::ValueArray& base = *values.NewOutput().m_Values;
        base.m_FloatValues[0] = 30.0f;
        base.m_FloatValues[1] = 40.0f;

        AnimationMixerPlayable* mixer = AnimationPlayable::Create<AnimationMixerPlayable>(allocator);
        roots.push_back(mixer);
        AnimationClipPlayable* first = AnimationPlayable::Create<AnimationClipPlayable>(allocator, &*clip);
        // Without a clip this state animates nothing, and its whole share comes from the defaults
        // or the base.
        AnimationClipPlayable* second = AnimationPlayable::Create<AnimationClipPlayable>(allocator, nullptr);
        AnimationPlayable::ConnectAnimation(first, mixer, 0, -1);
        // The second -1 appends after the first child, which makes this input 1.
        AnimationPlayable::ConnectAnimation(second, mixer, 0, -1);
        Playable::SetInputWeight(mixer, 0, 0.5f);
        Playable::SetInputWeight(mixer, 1, 0.5f);
        first->SetTime(1.0);
        first->GetStateSettings().writeDefaultValues = true;
        second->GetStateSettings().writeDefaultValues = test.secondWritesDefaults;
        AnimationPlayable::AllocateMemoryRecursive(mixer, values.Bindings());

        AnimationEvaluationInput input;
        // Passed as a pointer, so the base has to stay alive through Evaluate.
        input.baseValues = &base;
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        mixer->Evaluate(values.Bindings(), input, output);
        EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], test.float0);
        EXPECT_EQ(output.m_ValueMask->m_FloatValues[1], test.float1Marked);
        // The value is checked only where it is marked: the first state gives the default 20, the
        // second the base 40, so the mix is 30.
        if (test.float1Marked)
        {
            EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[1], 0.5f * 20.0f + 0.5f * 40.0f);
        }
    }
}

// Marking and the source of the value are separate: with no base in the input the float is still
// marked, though its value falls back to the default.
TEST_F(AnimationClipPlayableTest, AClipThatHoldsTheBaseMarksEveryValueItDoesNotAnimate)
{
    kestrum::test::Produced<AnimationClip> clip;
    Load(*clip, RampClip(false), false);
    PlayableValueSet values(2, 0, 0);
    values.Defaults().m_FloatValues[1] = 20.0f;
    values.BindClip(&*clip, {0, -1});
    AnimationClipPlayable* playable = MakeClip(&*clip);
    playable->GetStateSettings().writeDefaultValues = false;
    playable->SetTime(0.5);
    AnimationPlayable::AllocateMemoryRecursive(playable, values.Bindings());
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    playable->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], 0.5f);
    EXPECT_TRUE(output.m_ValueMask->m_FloatValues[1]);
    EXPECT_EQ(output.m_Values->m_FloatValues[1], 20.0f) << "no base handed down: the controller's default";
}
}

namespace animation_clip_playable_tests
{
// Motion is first a displacement over the frame and becomes a velocity at the end of the
// evaluation. From 0.5 s to 1 s the clip moves 0.5 units; over an avatar delta of 0.25 s that is 2
// units per second, over 0.5 s it is 1. With linear velocity blending the frame's delta has no
// influence and the clip's own 1 unit per second remains.
TEST_F(AnimationClipPlayableTest, RootMotionOfAGraphIsMotionOverTheFrameUntilTheEvaluationEnds)
{
    // The motion curve moves 1 unit along x per clip second.
    DenseClipPlan plan = RampClip(false);
    // Feeds the motion channel from curve 0, whose value rises by 1 per second.
    plan.channelCurves = {{halvorn::kMotionChannel, 0}};
    kestrum::test::Produced<AnimationClip> clip;
    Load(*clip, plan, false);
    const struct
    {
        float avatarDelta;
        bool linearVelocityBlending;
        float velocityX;
    } cases[] = {{0.5f, false, 1.0f}, {0.25f, false, 2.0f}, {0.25f, true, 1.0f}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.avatarDelta << " linear " << test.linearVelocityBlending);
        PlayableValueSet values(1, 0, 0);
        values.Bindings().rootMotion = true;
        // No float is driven, so the curve can reach the output only as motion.
        values.BindClip(&*clip, {-1});
        AnimationClipPlayable* playable = MakeClip(&*clip);
        // Sets up a previous time of 0.5 and a current time of 1, the span the motion is taken
        // over.
        playable->SetTime(0.5);
        playable->SetTime(1.0);
        AnimationPlayable::AllocateMemoryRecursive(playable, values.Bindings());
        halvorn::AvatarInput avatar{};
        avatar.m_DeltaTime = test.avatarDelta;
        avatar.m_NoVelocityFromDeltas = test.linearVelocityBlending;
        AnimationEvaluationInput input;
        input.avatarInput = &avatar;
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        // BeginEvaluation, Evaluate and EndEvaluation belong together in this order: the last one
        // converts what the evaluation left in the output.
        AnimationPlayable::BeginEvaluation(values.Bindings(), input, output);
        playable->Evaluate(values.Bindings(), input, output);
        // A reference into the output, so the checks after EndEvaluation see the converted
        // velocity without fetching it again.
        const halvorn::MotionOutput& motion = *output.m_MotionOutput;
        EXPECT_FLOAT_EQ(motion.m_GravityWeight, 1.0f) << "no gravity value: full gravity";
        if (!test.linearVelocityBlending)
        {
            EXPECT_NEAR(motion.m_Velocity.x, 0.5f, 1e-5f) << "the clip's half unit over the frame";
        }
        // 0.5 / 0.5 = 1 and 0.5 / 0.25 = 2 in the first two cases; the third must come out as 1
        // despite its 0.25.
        AnimationPlayable::EndEvaluation(values.Bindings(), avatar, output);
        EXPECT_NEAR(motion.m_Velocity.x, test.velocityX, 1e-5f);
        EXPECT_FLOAT_EQ(motion.m_DeltaTime, test.avatarDelta);
    }
}
}

namespace animation_clip_playable_tests
{
// Loop blending adds the normalized time times (start - stop), so the correction grows from
// nothing at the start to the full difference at the end. Halfway that is 1 + 0.5 * (0.5 - 1.5) =
// 0.5. Additive evaluation subtracts the start value: 1 - 0.5 = 0.5.
TEST_F(AnimationClipPlayableTest, AdditiveClipsGiveValuesRelativeToTheirStartAndLoopBlendingClosesTheSeam)
{
    // Curve 0 rises from 0 to 2, but its stored start and stop values are 0.5 and 1.5.
    const struct
    {
        const char* name;
        bool additive, loop, loopBlend;
        float seconds;
        float value;
    } cases[] = {
        {"plain", false, false, false, 1.0f, 1.0f},
        {"additive", true, false, false, 1.0f, 1.0f - 0.5f},
        {"loop blend halfway", false, true, true, 1.0f, 1.0f + 0.5f * (0.5f - 1.5f)},
        {"loop blend at the start", false, true, true, 0.0f, 0.0f},
        {"looping without blend", false, true, false, 1.0f, 1.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DenseClipPlan plan = RampClip(test.loop);
        plan.loopBlend = test.loopBlend;
        // One start and stop pair per curve. The pair for curve 0 differs from the curve's real
        // ends on purpose: computed from 0 and 2, the additive case would give 1 and the halfway
        // blend 0.
        plan.startStopValues = {{0.5f, 1.5f}, {7.0f, 7.0f}};
        kestrum::test::Produced<AnimationClip> clip;
        Load(*clip, plan, false);
        // Makes sure the flag survived the read, as otherwise a wrong value below could come from
        // loading instead of evaluation.
        ASSERT_EQ(clip->GetMuscleClip()->m_LoopBlend, test.loopBlend);
        PlayableValueSet values(1, 0, 0);
        values.BindClip(&*clip, {0});
        AnimationClipPlayable* playable = MakeClip(&*clip);
        playable->SetTime(test.seconds);
        AnimationPlayable::AllocateMemoryRecursive(playable, values.Bindings());
        AnimationEvaluationInput input;
        input.additive = test.additive;
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        playable->Evaluate(values.Bindings(), input, output);
        EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], test.value);
        // The clip lives for one pass of the loop only, so the playable is destroyed while the
        // clip still exists. It must then leave roots, or the fixture's destructor would destroy
        // it a second time.
        playable->DestroyRecursive(allocator);
        roots.pop_back();
    }
}
}
