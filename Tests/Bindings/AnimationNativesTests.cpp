// The script calls of the legacy animation component and its states: state wrappers, their
// bounds and staleness, the local bounds, and receivers that are gone.

#include "NativeCallTestSupport.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

#include <gtest/gtest.h>

namespace animation_natives_tests
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;
using namespace legacy_animation_fixture;

// The natives are looked up by signature text, while the C++ type is picked by the test. These
// types therefore have to agree with the parameters the text lists, after the receiver that comes
// first.
typedef ScriptingObjectPtr (*StateAtIndex)(ScriptingObjectPtr, int32_t);
typedef ScriptingObjectPtr (*StateByName)(ScriptingObjectPtr, ScriptingStringPtr);
typedef int32_t (*Count)(ScriptingObjectPtr);
typedef float (*FloatGetter)(ScriptingObjectPtr);
typedef void (*FloatSetter)(ScriptingObjectPtr, float);
// The two integers carry the QueueMode and PlayMode arguments of the script signature.
typedef ScriptingObjectPtr (*Queue)(ScriptingObjectPtr, ScriptingStringPtr, int32_t, int32_t);
typedef void (*BoundsGetter)(ScriptingObjectPtr, AABB*);
typedef void (*BoundsSetter)(ScriptingObjectPtr, const AABB*);

class AnimationNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        InstallLegacyAnimation();
    }
    // A component on a new game object with two clips whose states are not built yet.
    Animation& NewAnimation()
    {
        Kestrum::GameObject& gameObject = NewGameObject("Animated");
        auto* animation = kestrum::test::AddNewComponent<Animation>(gameObject);
        for (const char* name : {"Walk", "Run"})
        {
            // Each clip moves x from 0 at time 0 to 1 at time 2. It is added to the clip list
            // directly, by instance ID, which leaves the states for the first script call to
            // build.
            AnimationClip& clip = m_Clips.New(name);
            AddPositionCurve(clip, "", {{0.0f, {0, 0, 0}}, {2.0f, {1, 0, 0}}});
            animation->GetClipList().push_back(PPtr<AnimationClip>(clip.GetInstanceID()));
        }
        return *animation;
    }
    // A fixture member, so it lasts for the whole test that uses its clips.
    TestClips m_Clips;
};

TEST_F(AnimationNativesTest, StatesByIndexAreBuiltFirstAndOutOfBoundsIndicesRaise)
{
    const auto atIndex = RegisteredNative<StateAtIndex>("KestrumEngine.Animation::GetStateAtIndex(System.Int32)");
    const auto count = RegisteredNative<Count>("KestrumEngine.Animation::GetStateCount()");
    Animation& animation = NewAnimation();
    ScriptingObjectPtr wrapper = Wrap(animation);
    ScriptingObjectPtr first = nullptr;
    // Has to run before the count below, because this call is what builds the states.
    EXPECT_EQ(CatchScriptException([&] { first = atIndex(wrapper, 0); }).className, "none");
    EXPECT_EQ(count(wrapper), 2) << "index 0 built the states";
    // Two clips give the valid indices 0 and 1, so -1 and 2 are the nearest values on either side.
    for (int32_t index : {-1, 2})
    {
        const auto raised = CatchScriptException([&] { atIndex(wrapper, index); });
        EXPECT_EQ(raised.message, "Animation State out of bounds!") << index;
    }
    EXPECT_EQ(CatchScriptException([&] { count(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(AnimationNativesTest, TheSameStateGivesTheSameScriptObjectAndAStaleOneRaisesGetRef)
{
    const auto byName = RegisteredNative<StateByName>("KestrumEngine.Animation::GetState(System.String)");
    const auto queued = RegisteredNative<Queue>(
        "KestrumEngine.Animation::PlayQueued(System.String,KestrumEngine.QueueMode,KestrumEngine.PlayMode)");
    const auto speed = RegisteredNative<FloatGetter>("KestrumEngine.AnimationState::get_speed()");
    const auto setWeight = RegisteredNative<FloatSetter>("KestrumEngine.AnimationState::set_weight(System.Single)");
    const auto weight = RegisteredNative<FloatGetter>("KestrumEngine.AnimationState::get_weight()");
    Animation& animation = NewAnimation();
    ScriptingObjectPtr wrapper = Wrap(animation);
    ScriptingObjectPtr walk = byName(wrapper, ScriptingStringNew("Walk"));
    ASSERT_NE(walk, nullptr);
    // Compares the script object pointers, so a second wrapper around the same state would fail
    // even if it behaved alike.
    EXPECT_EQ(byName(wrapper, ScriptingStringNew("Walk")), walk);
    // An unknown name gives null, unlike an index out of bounds, which raises.
    EXPECT_EQ(byName(wrapper, ScriptingStringNew("Jump")), nullptr);
    setWeight(walk, 7.5f);
    EXPECT_FLOAT_EQ(weight(walk), 7.5f) << "set as is, no clamping";

    ScriptingObjectPtr clone = queued(wrapper, ScriptingStringNew("Run"), 1, 0);
    // The clone is used as a receiver from here on, so a null result ends the test.
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(speed(clone), 1.0f);
    // Started at once, then stopped: the copy is cleaned up by the next update.
    animation.Stop("Run");
    // With a fade length of 0 and the stop-all mode nothing of "Run" should keep playing. The
    // update that follows, though it advances no time, is the step that removes the copy.
    animation.CrossFade("Walk", 0.0f, Animation::kStopAll);
    animation.UpdateAnimation(0.0);
    // The script object is still held here although its state is gone. The message is compared as
    // well as the class, since a null receiver raises the same exception class.
    const auto raised = CatchScriptException([&] { speed(clone); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "GetRef");
}

TEST_F(AnimationNativesTest, LocalBoundsReadZeroWhateverWasSet)
{
    const auto getBounds = RegisteredNative<BoundsGetter>("KestrumEngine.Animation::INTERNAL_get_localBounds(out)");
    const auto setBounds = RegisteredNative<BoundsSetter>("KestrumEngine.Animation::INTERNAL_set_localBounds(ref)");
    Animation& animation = NewAnimation();
    ScriptingObjectPtr wrapper = Wrap(animation);
    // No component is zero, so a zero read below cannot be a value that was set.
    const AABB set(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 5.0f, 6.0f));
    setBounds(wrapper, &set);
    // Starts from the values just set, so a getter that left its output untouched would fail the
    // zero checks.
    AABB read = set;
    getBounds(wrapper, &read);
    EXPECT_EQ(read.m_Center, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(read.m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CatchScriptException([&] { getBounds(nullptr, &read); }).className, "System.NullReferenceException");
}
}
