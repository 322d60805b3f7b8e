// The clip as an engine object: its time range, what its users and playing states hear when it is
// loaded, renamed, edited and deleted, and the packing of its rotation curves.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Mesh/CompressedAnimationCurve.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using kestrum::test::Produced;
using ::testing::ElementsAre;

namespace animation_clip_tests
{
// Checks an AnimationClip by filling its curve and event containers directly, then running the
// load, edit, rename, compression or deletion step under test and reading back what changed. Users
// are recording components linked to the clip through user lists; what they hear lands in the
// shared scene graph event log, which a test clears before the step it measures. Playing states
// are watched through a static callback instead, so the fixture unhooks it after every test. A
// derived fixture adds a source and a destination clip for copying a time range of curves.
class AnimationClipTest : public kestrum::test::SceneGraphTest
{
protected:
    void TearDown() override
    {
        // The callback belongs to the class, not to one clip, so it would stay set for later
        // tests. It is removed before the base teardown so that nothing done to clips there
        // reaches the recorder.
        AnimationClip::SetDidModifyClipCallback(nullptr);
        SceneGraphTest::TearDown();
    }

    // A controller stand-in: a recording component whose dependency list is linked to the clip.
    UserList& LinkedUser(AnimationClip& clip, const char* name)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject(name);
        m_Roots.push_back(host);
        auto* user = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
        // Each list is allocated on its own so that its address holds when the vector grows: the
        // clip is linked to it, and a test may keep the returned reference while linking another
        // user.
        m_Dependencies.push_back(std::make_unique<UserList>(user, MemoryLabel::Animation));
        clip.LinkUser(*m_Dependencies.back());
        return *m_Dependencies.back();
    }

    std::vector<std::string> MotionMessages() const
    {
        std::vector<std::string> messages;
        for (const std::string& event : kestrum::test::SceneGraphEvents())
            if (event.find("Motion") != std::string::npos)
                messages.push_back(event);
        return messages;
    }

    std::vector<std::unique_ptr<UserList>> m_Dependencies;
};

AnimationEvent EventAt(float time)
{
    AnimationEvent event;
    event.time = time;
    return event;
}

TEST_F(AnimationClipTest, DefaultsAreThoseOfANewClip)
{
    Produced<AnimationClip> clip;
    EXPECT_EQ(clip->GetSampleRate(), 60.0f);
    EXPECT_FALSE(clip->GetCompressed());
    EXPECT_TRUE(clip->GetUseHighQualityCurve());
    EXPECT_EQ(clip->GetWrapMode(), 0);
    EXPECT_FALSE(clip->GetLegacy());
    EXPECT_EQ(clip->GetDynamicClassID(), 74);
    // Without a muscle clip every motion query is neutral.
    EXPECT_EQ(clip->GetMuscleClipDuration(), 0.0f);
    EXPECT_EQ(clip->GetEffectiveSpeed(), 0.0f);
    EXPECT_FALSE(clip->IsLoopTime());
    EXPECT_FALSE(clip->IsHumanoidMotion());
    const dynamic_array<PPtr<AnimationClip>> clips = clip->CollectAnimationClips();
    // A plain clip collects exactly one entry, itself, compared by instance ID.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].GetInstanceID(), clip->GetInstanceID());
}

TEST_F(AnimationClipTest, RangeCoversCurvesObjectReferencesAndEvents)
{
    const struct
    {
        const char* label;
        std::function<void(AnimationClip&)> fill;
        float start, stop;
    } cases[] = {
        {"nothing animated", [](AnimationClip&) {}, 0.0f, 1.0f},
        {"an object-reference curve holds one frame past its last key",
         [](AnimationClip& clip) {
             AnimationClip::PPtrCurve curve;
             curve.curve.push_back({0.0f, PPtr<Object>()});
             // The last key is at 1 s and the clip keeps its default rate of 60, so the range
             // stops at 1 + 1/60, about 1.0167 s.
             curve.curve.push_back({1.0f, PPtr<Object>()});
             clip.GetPPtrCurves().push_back(curve);
         },
         0.0f, 1.0f + 1.0f / 60.0f},
        {"events only: the first and the last",
         [](AnimationClip& clip) {
             // Unlike object-reference keys, the last event gets no extra frame: the stop is
             // exactly 2. The start is the first event, not zero.
             clip.GetEvents() = {EventAt(0.5f), EventAt(1.0f), EventAt(2.0f)};
         },
         0.5f, 2.0f},
        {"curves of every kind widen one range",
         [](AnimationClip& clip) {
             // The float keys alone give 0.25 to 0.75, and the single position key at 3 moves only
             // the stop. The empty rotation curve would pull the start down to 0 if it were
             // counted as lying there.
             AnimationClip::FloatCurve value;
             value.curve.AddKey(Keyframe(0.25f, 1.0f));
             value.curve.AddKey(Keyframe(0.75f, 2.0f));
             clip.GetFloatCurves().push_back(value);
             AnimationClip::Vector3Curve position;
             position.curve.AddKey(::Vector3Curve::KeyframeType(3.0f, Vector3f(0.0f, 0.0f, 0.0f)));
             clip.GetPositionCurves().push_back(position);
             // A curve without keys adds nothing.
             clip.GetRotationCurves().emplace_back();
         },
         0.25f, 3.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        Produced<AnimationClip> clip;
        test.fill(*clip);
        clip->AwakeFromLoad(0);
        EXPECT_EQ(clip->GetRange(), std::make_pair(test.start, test.stop));
        clip->SetLegacy(true);
        // The length of a legacy clip is the stop time, not stop minus start: the events case runs
        // from 0.5 to 2 and has length 2, not 1.5.
        EXPECT_EQ(clip->GetLength(), test.stop);
    }
}

TEST_F(AnimationClipTest, AnAnimatorCurveOfAHumanValueMakesTheMotionHumanoid)
{
    // Both the attribute and the class ID decide. "Spine Front-Back" counts with 95 but not with
    // 4, while "RootT.x" and "MotionQ.w" do not count even with 95.
    const struct
    {
        const char* attribute;
        int32_t classID;
        bool humanoid;
    } cases[] = {
        {"RootT.x", 95, false},         {"MotionQ.w", 95, false},       {"LeftFootT.x", 95, true},
        {"Spine Front-Back", 95, true}, {"Spine Front-Back", 4, false}, {"m_IsActive", 95, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.attribute);
        Produced<AnimationClip> clip;
        AnimationClip::FloatCurve curve;
        curve.attribute.SetText(test.attribute, MemoryLabel::Animation);
        curve.classID = test.classID;
        clip->GetFloatCurves().push_back(curve);
        // Asked with no load or modify call after the curve was added, so the answer must come
        // from the curves as they stand.
        EXPECT_EQ(clip->IsHumanoidMotion(), test.humanoid);
    }
}

TEST_F(AnimationClipTest, RangeIsCachedUntilTheClipIsModified)
{
    Produced<AnimationClip> clip;
    clip->AwakeFromLoad(0);
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));
    // This writes through the returned reference, so the clip is not told. The old range of 0 to 1
    // must still come back until NotifyClipModified is called.
    clip->GetEvents() = {EventAt(0.5f), EventAt(4.0f)};
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));
    clip->NotifyClipModified();
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.5f, 4.0f));
}

TEST_F(AnimationClipTest, ABadSampleRateIsReplacedBySixtyWithAWarning)
{
    kestrum::test::LogRecorder log;
    // NaN fails every ordered comparison and infinity passes a test for being positive, so a plain
    // check for rates of zero or below would let both through.
    const float rates[] = {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float rate : rates)
    {
        Produced<AnimationClip> clip;
        clip->SetSampleRate(rate);
        EXPECT_EQ(clip->GetSampleRate(), 60.0f);
    }
    // A new clip already has a rate of 60, so the getter alone could not tell a replaced rate from
    // an ignored call. One warning for each of the four rates does.
    EXPECT_EQ(log.Count("60 is used instead"), 4);
    Produced<AnimationClip> clip;
    clip->SetSampleRate(30.0f);
    EXPECT_EQ(clip->GetSampleRate(), 30.0f);
}

TEST_F(AnimationClipTest, UsersHearChangesTheOneLinkedLastFirst)
{
    Produced<AnimationClip> clip;
    clip->SetName("Walk");
    UserList& first = LinkedUser(*clip, "First");
    LinkedUser(*clip, "Second");
    EXPECT_EQ(clip->GetUserList().GetSize(), 2);
    kestrum::test::SceneGraphEvents().clear();

    // Setting the name the clip already has is no change, so nobody is told.
    clip->SetName("Walk");
    EXPECT_THAT(MotionMessages(), ElementsAre());
    clip->SetName("Run");
    EXPECT_THAT(MotionMessages(), ElementsAre("OnDidModifyMotion Second", "OnDidModifyMotion First"));
    kestrum::test::SceneGraphEvents().clear();
    clip->AwakeFromLoad(0);
    EXPECT_THAT(MotionMessages(), ElementsAre("OnDidModifyMotion Second", "OnDidModifyMotion First"));

    // Deleting the clip tells the users and leaves no link naming it.
    kestrum::test::SceneGraphEvents().clear();
    // Taken from the fixture's vector, which owns the list, so it can still be inspected once the
    // clip is gone.
    UserList& second = *m_Dependencies.back();
    DeleteObjectImmediately(clip.object);
    // The holder would otherwise still point at the deleted clip when it goes out of scope.
    clip.object = nullptr;
    EXPECT_THAT(MotionMessages(), ElementsAre("OnDidDeleteMotion Second", "OnDidDeleteMotion First"));
    EXPECT_EQ(first.GetSize(), 0);
    EXPECT_EQ(second.GetSize(), 0);
}

// One call of the modify hook. The number of states is stored at the time of the call because the
// list is emptied afterwards.
struct HookCall
{
    AnimationClip* clip;
    size_t states;
};
// RecordHook is a free function with no fixture to write to, so its calls collect here; the test
// using it clears them first.
std::vector<HookCall> g_HookCalls;

void RecordHook(AnimationClip* clip, AnimationClip::StateList& states)
{
    g_HookCalls.push_back({clip, states.size()});
}

TEST_F(AnimationClipTest, PlayingStatesRefreshOnLoadAndDropADeletedClip)
{
    g_HookCalls.clear();
    AnimationClip::SetDidModifyClipCallback(&RecordHook);
    auto* clip = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The nodes live on the test's stack, so the clip's deletion must unlink them and not leave
    // them tied to a list that no longer exists.
    ListNode<AnimationState> states[3];
    for (ListNode<AnimationState>& node : states)
        clip->GetStateList().push_back(node);
    clip->AwakeFromLoad(0);
    clip->NotifyClipModified();
    DeleteObjectImmediately(clip);

    // One call each for the load, the modification and the deletion, in that order.
    ASSERT_EQ(g_HookCalls.size(), 3u);
    // Only the address is compared; the clip has been deleted by now and must not be dereferenced.
    EXPECT_EQ(g_HookCalls[0].clip, clip);
    EXPECT_EQ(g_HookCalls[1].clip, clip);
    // Deletion passes null in place of the clip, yet the list still holds all three states, so the
    // hook can reach each of them before they are unlinked.
    EXPECT_EQ(g_HookCalls[2].clip, nullptr);
    for (const HookCall& call : g_HookCalls)
        EXPECT_EQ(call.states, 3u);
    for (const ListNode<AnimationState>& node : states)
        EXPECT_FALSE(node.IsInList());
}

TEST_F(AnimationClipTest, NegativeKeyTimesAreReportedOncePerCompression)
{
    const struct
    {
        // The first key time of each of four rotation curves. Two curves start at -0.5 but give
        // one message, so it is counted per compression, not per curve. A time of -0.000005 is
        // close enough to zero to give none.
        float firstKeys[4];
        int messages;
    } cases[] = {
        {{0.0f, -0.5f, 0.0f, -0.5f}, 1},
        {{0.0f, -0.000005f, 0.0f, 0.0f}, 0},
    };
    for (const auto& test : cases)
    {
        kestrum::test::LogRecorder log;
        Produced<AnimationClip> clip;
        clip->SetName("Jump");
        for (float time : test.firstKeys)
        {
            AnimationClip::QuaternionCurve curve;
            curve.curve.AddKey(::QuaternionCurve::KeyframeType(time, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
            curve.curve.AddKey(::QuaternionCurve::KeyframeType(1.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
            clip->GetRotationCurves().push_back(curve);
        }
        std::vector<CompressedAnimationCurve> compressed;
        clip->CompressRotationCurves(compressed);
        // Negative times are only reported: all four curves are still packed.
        EXPECT_EQ(compressed.size(), 4u);
        EXPECT_EQ(log.Count("Animation Clip Jump contains negative time keys."), test.messages);
    }
}

TEST_F(AnimationClipTest, CompressedRotationCurvesComeBackOnTheHundredthsGrid)
{
    Produced<AnimationClip> clip;
    AnimationClip::QuaternionCurve curve;
    curve.path.SetText("Hips/Spine", MemoryLabel::Animation);
    curve.curve.AddKey(::QuaternionCurve::KeyframeType(0.016f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    curve.curve.AddKey(::QuaternionCurve::KeyframeType(0.5f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    clip->GetRotationCurves().push_back(curve);
    std::vector<CompressedAnimationCurve> compressed;
    clip->CompressRotationCurves(compressed);
    clip->DecompressRotationCurves(compressed);
    // Unpacking into the clip that still held the original replaces its curves; appending would
    // leave two.
    ASSERT_EQ(clip->GetRotationCurves().size(), 1u);
    const AnimationClip::QuaternionCurve& back = clip->GetRotationCurves()[0];
    EXPECT_STREQ(back.path.GetText(), "Hips/Spine");
    ASSERT_EQ(back.curve.GetKeyCount(), 2u);
    // Times are cut down to the grid, not rounded: 0.016 s becomes 0.01, where rounding would give
    // 0.02. The key at 0.5 already lies on the grid and is unchanged.
    EXPECT_FLOAT_EQ(back.curve.GetKeys()[0].time, 0.01f);
    EXPECT_FLOAT_EQ(back.curve.GetKeys()[1].time, 0.5f);
}
}

namespace animation_clip_tests
{
::QuaternionCurve::KeyframeType RotationKey(float time, float angle)
{
    // A unit quaternion turning by the angle, in radians, about the x axis. An angle of 0.5 gives
    // x = sin 0.25, about 0.247, and w = cos 0.25, about 0.969.
    return ::QuaternionCurve::KeyframeType(time, Quaternionf(std::sin(angle / 2), 0.0f, 0.0f, std::cos(angle / 2)));
}

class AnimationClipRangeCopyTest : public AnimationClipTest
{
protected:
    // A source at 30 frames per second: one rotation curve keyed at 0, 1 and 2 seconds, a float
    // curve keyed outside the cut, an object-reference curve and one event.
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_SourceClip = std::make_unique<Produced<AnimationClip>>();
        m_DestinationClip = std::make_unique<Produced<AnimationClip>>();
        m_Source = m_SourceClip->object;
        m_Destination = m_DestinationClip->object;
        m_Source->SetSampleRate(30.0f);
        AnimationClip::QuaternionCurve rotation;
        rotation.path.SetText("Arm", MemoryLabel::Animation);
        rotation.hash = 77;
        // The angle grows by 0.5 radians per second, so the keys hold 0, 0.5 and 1, and the pose
        // at 0.5 s should be close to an angle of 0.25.
        for (int i = 0; i < 3; ++i)
            rotation.curve.AddKey(RotationKey(static_cast<float>(i), 0.5f * static_cast<float>(i)));
        m_Source->GetRotationCurves().push_back(rotation);
        AnimationClip::FloatCurve late;
        late.curve.AddKey(Keyframe(5.0f, 1.0f));
        late.curve.AddKey(Keyframe(6.0f, 2.0f));
        m_Source->GetFloatCurves().push_back(late);
        m_Source->GetPPtrCurves().emplace_back();
        // Put on the destination, not the source, to show that neither clearing nor copying curves
        // touches events.
        m_Destination->GetEvents() = {EventAt(0.75f)};
    }

    // Empties the destination first so that calls do not add up, then returns the key times of its
    // one rotation curve. No curve, or more than one, also gives an empty list, so a test
    // expecting keys fails on either.
    std::vector<float> CopiedTimes(bool addLoopFrame, float time1, float time2)
    {
        m_Destination->ClearCurves();
        AnimationClip::CopyCurvesInRange(*m_Source, *m_Destination, addLoopFrame, time1, time2);
        std::vector<float> times;
        if (m_Destination->GetRotationCurves().size() != 1)
            return times;
        for (const auto& key : m_Destination->GetRotationCurves()[0].curve.GetKeys())
            times.push_back(key.time);
        return times;
    }

    // Made once the object model has started.
    std::unique_ptr<Produced<AnimationClip>> m_SourceClip;
    std::unique_ptr<Produced<AnimationClip>> m_DestinationClip;
    AnimationClip* m_Source = nullptr;
    AnimationClip* m_Destination = nullptr;
};

TEST_F(AnimationClipRangeCopyTest, TheCutStartsAtZeroAndMayEndWithALoopFrame)
{
    // The source key at 1 s lands at 0.5 in the cut; the keys at 0 and 1 are made by interpolating
    // at the cut's two ends. Swapped bounds, as in the next call, give the same cut.
    EXPECT_THAT(CopiedTimes(false, 0.5f, 1.5f), ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_THAT(CopiedTimes(false, 1.5f, 0.5f), ElementsAre(0.0f, 0.5f, 1.0f));
    // A range starting before the first key keeps the keys where they lie relative to its start.
    EXPECT_THAT(CopiedTimes(false, -0.5f, 1.0f), ElementsAre(0.5f, 1.5f));
    // A cut of only half a millisecond yields no keys at all.
    EXPECT_THAT(CopiedTimes(false, 0.5f, 0.5005f), ElementsAre());

    const std::vector<float> looped = CopiedTimes(true, 0.5f, 1.5f);
    ASSERT_EQ(looped.size(), 4u);
    // The loop key comes one frame after the cut's end at the source's rate of 30, at about 1.0333
    // s, and repeats the first key's value so that the motion closes.
    EXPECT_FLOAT_EQ(looped[3], 1.0f + 1.0f / 30.0f);
    const auto& copy = m_Destination->GetRotationCurves()[0];
    const Quaternionf first = copy.curve.GetKeys()[0].value;
    const Quaternionf last = copy.curve.GetKeys()[3].value;
    EXPECT_FLOAT_EQ(last.x, first.x);
    EXPECT_FLOAT_EQ(last.w, first.w);
    // The first key is the source interpolated at 0.5.
    EXPECT_NEAR(first.x, RotationKey(0.0f, 0.25f).value.x, 0.02f);
    EXPECT_STREQ(copy.path.GetText(), "Arm");
    EXPECT_EQ(copy.hash, 77u);
    EXPECT_EQ(copy.curve.m_PreInfinity, kInternalClamp);
    EXPECT_EQ(copy.curve.m_PostInfinity, kInternalClamp);

    // Curves outside the cut and object-reference curves are not copied; the events stay as they were.
    EXPECT_TRUE(m_Destination->GetFloatCurves().empty());
    EXPECT_TRUE(m_Destination->GetPPtrCurves().empty());
    ASSERT_EQ(m_Destination->GetEvents().size(), 1u);
    EXPECT_EQ(m_Destination->GetEvents()[0].time, 0.75f);
    // The event at 0.75 lies inside the copied keys and widens nothing. Had the float curve been
    // copied with its keys at 5 and 6 s, the stop would be later.
    EXPECT_EQ(m_Destination->GetRange(), std::make_pair(0.0f, 1.0f + 1.0f / 30.0f));
}
}
