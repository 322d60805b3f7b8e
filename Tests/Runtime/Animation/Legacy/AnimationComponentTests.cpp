// The legacy animation component: its manager lists, culling, clip list, playback operations and
// the network view's access to its states.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animation_component_tests
{
using namespace legacy_animation_fixture;

// Walks the list and compares addresses, so it finds this very component and not an equal one. The
// tests call it after each switch that should link or unlink a component.
bool IsIn(AnimationManager::AnimationList& list, Animation& animation)
{
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->GetData() == &animation)
            return true;
    }
    return false;
}

class AnimationComponentTest : public LegacyAnimationTest
{
protected:
    // A clip moving its root from x = 0 to x = 2 in two seconds.
    AnimationClip& Walk(const std::string& name = "Walk", int32_t wrapMode = 0)
    {
        AnimationClip& clip = NewClip(name);
        // The empty path names the component's own game object. The straight line from 0 to 2
        // makes x equal to the time in seconds, which lets tests read the playback time from the
        // position.
        AddPositionCurve(clip, "", {{0.0f, {0, 0, 0}}, {2.0f, {2, 0, 0}}});
        clip.SetWrapMode(wrapMode);
        return clip;
    }
    // Dereferences without a check, so it relies on the runtime having made the manager before a
    // test begins.
    AnimationManager& Manager() { return *GetAnimationManager(); }
};

TEST_F(AnimationComponentTest, PlayingComponentsJoinTheFrameListAndThePhysicsListOnlyRunsInFixedSteps)
{
    Animation& framed = AddAnimation(NewRoot("Framed"), {&Walk()});
    Animation& physical = AddAnimation(NewRoot("Physical"), {&Walk("Run")});
    ASSERT_TRUE(IsIn(Manager().GetNormalList(), framed)) << "playing automatically built its states and linked it";
    // The switch moves the component at once, without waiting for an update, and it leaves the
    // frame list when it joins the physics list. Being in both would advance its states twice.
    physical.SetAnimatePhysics(true);
    EXPECT_TRUE(IsIn(Manager().GetPhysicsList(), physical));
    EXPECT_FALSE(IsIn(Manager().GetNormalList(), physical));

    AdvanceClock(0.5);
    Manager().Update();
    AdvanceClock(0.5);
    Manager().Update();
    EXPECT_GT(framed.GetState("Walk")->GetTime(), 0.0) << "the frame list advanced";
    // Both components saw the same two updates of the clock. The physics one stays at exactly 0
    // because no fixed step ran in between.
    EXPECT_EQ(physical.GetState("Run")->GetTime(), 0.0) << "a frame without fixed step leaves the physics list";

    // Disabling unlinks the component, so the later update does not reach its state and the time
    // stays where it was.
    framed.SetEnabled(false);
    EXPECT_FALSE(IsIn(Manager().GetNormalList(), framed));
    const double before = framed.GetState("Walk")->GetTime();
    AdvanceClock(0.5);
    Manager().Update();
    EXPECT_EQ(framed.GetState("Walk")->GetTime(), before);
}

TEST_F(AnimationComponentTest, CullingOnRenderersKeepsAComponentWithoutVisibleRendererOutOfTheLists)
{
    Kestrum::GameObject& root = NewRoot("Culled");
    Animation& animation = AddAnimation(root, {&Walk()});
    // An old stored value is mapped when it is set: 3 comes back from the getter as
    // kBasedOnRenderers.
    animation.SetCullingType(3);
    EXPECT_EQ(animation.GetCullingType(), Animation::kBasedOnRenderers) << "the old values 2 and 3 mean 1";
    EXPECT_FALSE(IsIn(Manager().GetNormalList(), animation)) << "no renderer anywhere below it";

    Kestrum::GameObject& body = NewChild(root, "Body");
    auto* renderer = kestrum::test::AddNewComponent<MeshRenderer>(body);
    // The mode is set again now that a renderer exists below the root, and the component is then
    // watching that one renderer. Being watched is not enough to be linked; it also has to be
    // visible.
    animation.SetCullingType(1);
    ASSERT_EQ(animation.GetWatchedRenderers().size(), 1u);
    EXPECT_FALSE(IsIn(Manager().GetNormalList(), animation)) << "the renderer is not visible yet";

    // The clock moves on without any manager update, so the state lags 0.75 seconds behind when
    // the renderer appears.
    AdvanceClock(0.75);
    // The renderer's notice links the component and catches its states up in the same call.
    // Without the catch-up the first visible frame would show an outdated pose.
    renderer->BecameVisible();
    EXPECT_TRUE(IsIn(Manager().GetNormalList(), animation));
    EXPECT_NEAR(animation.GetState("Walk")->GetTime(), Now(), 1e-6) << "advanced to now in the same call";
    renderer->BecameInvisible();
    EXPECT_FALSE(IsIn(Manager().GetNormalList(), animation));
    // Type 0 ignores visibility: the component is linked again although its renderer has just
    // become invisible, and it lets go of the renderers it watched.
    animation.SetCullingType(0);
    EXPECT_TRUE(IsIn(Manager().GetNormalList(), animation));
    EXPECT_TRUE(animation.GetWatchedRenderers().empty());
}

TEST_F(AnimationComponentTest, AClipThatIsNotLegacyIsRefusedWithOneWarningPerBuild)
{
    // The second argument makes the clip a non-legacy one, which this component cannot play.
    AnimationClip& animator = NewClip("ForTheAnimator", false);
    // The capture has to exist before the component is added, because building the states is what
    // writes the warning.
    kestrum::test::ConsoleCapture console;
    Animation& animation = AddAnimation(NewRoot("Mixed"), {&Walk(), &animator});
    EXPECT_EQ(animation.GetStates().size(), 1u);
    // Reading the states a second time must not build them again; if it did, the warning would be
    // counted twice.
    EXPECT_EQ(animation.GetStates().size(), 1u);
    EXPECT_EQ(console.Count("The AnimationClip 'ForTheAnimator' used by the Animation component 'Mixed' must be "
                            "marked as Legacy."),
              1);
    // The clip list already holds two clips, the refused one included, though just one state was
    // built. Refusing the same clip under another name leaves the list at two.
    animation.AddClip(animator, "Other");
    EXPECT_EQ(animation.GetClipCount(), 2) << "a refused clip changes nothing";
}

TEST_F(AnimationComponentTest, AddClipAndRemoveClipFollowTheNamesOfTheClipList)
{
    AnimationClip& walk = Walk();
    Animation& animation = AddAnimation(NewRoot("Clips"), {&walk});
    // The copies the component makes are engine objects of their own, deleted after the test.
    std::vector<AnimationClip*> copies;
    // Notes each copy it returns for the deletion at the end, so it must be used once per copy and
    // not on a state that plays the original clip.
    const auto copyOf = [&](const char* name) {
        AnimationClip* copy = animation.GetState(name)->GetClip();
        copies.push_back(copy);
        return copy;
    };
    // Neither the name nor the frame range differs from the clip's own, so no copy is needed and
    // the existing entry is reused.
    animation.AddClip(walk, "Walk");
    EXPECT_EQ(animation.GetClipCount(), 1) << "the clip's own name and no frames: the clip itself, replaced in place";
    EXPECT_EQ(animation.GetState("Walk")->GetClip(), &walk);

    animation.AddClip(walk, "Stroll");
    AnimationClip* stroll = copyOf("Stroll");
    EXPECT_NE(stroll, &walk) << "another name plays a copy";
    EXPECT_STREQ(stroll->GetName(), "Stroll");
    EXPECT_EQ(animation.GetClipCount(), 2);

    AnimationClip& other = Walk("Other");
    // A clip called Other is added under a name already in use. The entry count stays at 2, but
    // the state now plays a new copy, which is a different object from the first Stroll.
    animation.AddClip(other, "Stroll");
    EXPECT_EQ(animation.GetClipCount(), 2) << "the entry of that name is replaced";
    EXPECT_NE(copyOf("Stroll"), stroll) << "and so is its state";

    // The range is given in frames and kept in seconds: 30 frames at 60 per second end at 0.5.
    animation.AddClip(walk, "Half", 0, 30);
    EXPECT_FLOAT_EQ(animation.GetState("Half")->GetClipRangeStop(), 0.5f) << "frames 0 to 30 of a 60-per-second clip";
    copyOf("Half");

    const size_t states = animation.GetStates().size();
    // This clip served just as the source of a copy and is not in the list itself, so there is
    // nothing to remove. Matching goes by the clip object and not by where a copy came from.
    animation.RemoveClip(other);
    EXPECT_EQ(animation.GetStates().size(), states) << "a clip not in the list leaves the states alone";
    // The list held Walk, Stroll and Half. Removing the original drops its own entry and state,
    // and the two copies made from it remain.
    animation.RemoveClip(walk);
    EXPECT_EQ(animation.GetState("Walk"), nullptr);
    EXPECT_NE(animation.GetState("Stroll"), nullptr) << "copies stay";
    EXPECT_EQ(animation.GetClipCount(), 2);
    for (AnimationClip* copy : copies)
        DeleteObjectImmediately(copy);
}

TEST_F(AnimationComponentTest, PlayModeOneQueuesACopyThatStartsOnTheNextUpdate)
{
    Animation& animation = AddAnimation(NewRoot("Queue"), {&Walk()});
    // The component started playing when it was added. Without this stop the queued play would
    // have an enabled state to wait for and would not start on the first update.
    animation.Stop();
    // The result is true although nothing plays yet: the call has put a cloned state in the queue
    // and left the original state alone.
    EXPECT_TRUE(animation.Play("Walk", Animation::kQueuedPlay));
    ASSERT_EQ(animation.GetQueuedPlays().size(), 1u);
    // The reference is taken while the queue entry exists, because the update removes the entry.
    // The state itself goes on living in the component and is read again below.
    AnimationState& clone = *animation.GetQueuedPlays()[0].state;
    EXPECT_EQ(clone.GetName(), std::string("Walk") + Animation::kQueuedCloneSuffix);
    EXPECT_EQ(clone.GetName(), "Walk - Queued Clone");
    EXPECT_FALSE(animation.IsPlaying("Walk"));
    // With nothing enabled the queue does not have to wait, so one update empties it and enables
    // the clone.
    animation.UpdateAnimation(Now());
    EXPECT_TRUE(animation.GetQueuedPlays().empty()) << "nothing enabled was left to wait for";
    EXPECT_TRUE(clone.GetEnabled());
    EXPECT_TRUE(animation.IsPlaying("Walk")) << "through the copy of that name";
}

TEST_F(AnimationComponentTest, AQueuedPlayWaitsBehindALoopingStateUntilItIsStopped)
{
    Animation& animation = AddAnimation(NewRoot("Queue"), {&Walk("Loop", AnimationState::kLoop), &Walk("Next")});
    animation.Play("Loop", Animation::kStopAll);
    // The clone waits for the states that are playing to finish and would then fade in over 0.2
    // seconds.
    AnimationState* clone = animation.QueueCrossFade("Next", 0, Animation::kStopSameLayer, 0.2f);
    ASSERT_NE(clone, nullptr);
    // Five seconds take the two-second clip through its end twice and into a third round. Passing
    // the end does not release the queue while the state loops.
    for (int frame = 0; frame < 5; ++frame)
    {
        AdvanceClock(1.0);
        animation.UpdateAnimation(Now());
    }
    EXPECT_EQ(animation.GetQueuedPlays().size(), 1u) << "a looping state never ends by itself";
    // Stopping the loop takes away what the clone was waiting for, and the very next update starts
    // it.
    animation.Stop("Loop");
    animation.UpdateAnimation(Now());
    EXPECT_TRUE(animation.GetQueuedPlays().empty());
    EXPECT_TRUE(clone->GetEnabled());
}

TEST_F(AnimationComponentTest, AFadeOfAThousandthIsNoFadeAndABlendWithoutFadeReachesItsWeightOnTheNextStep)
{
    Animation& animation = AddAnimation(NewRoot("Fades"), {&Walk("A"), &Walk("B")});
    animation.Play("A", Animation::kStopAll);
    // A fade this short switches at once: B has its full weight without the fading flag, and A is
    // disabled at weight 0 in the same call.
    animation.CrossFade("B", 0.001f, Animation::kStopAll);
    AnimationState& a = *animation.GetState("A");
    AnimationState& b = *animation.GetState("B");
    EXPECT_EQ(b.GetWeight(), 1.0f);
    EXPECT_FALSE(b.HasFlag(AnimationState::kFading));
    EXPECT_FALSE(a.GetEnabled());
    EXPECT_EQ(a.GetWeight(), 0.0f);

    // A blend of length 0 is not applied at once but becomes a very fast fade. A goes from 0 to
    // 0.5 at a speed of 50000 per second. A step of 0.02 seconds could cover 1000, so the weight
    // has to stop at its target.
    animation.Blend("A", 0.5f, 0.0f);
    EXPECT_TRUE(a.HasFlag(AnimationState::kFading));
    EXPECT_FLOAT_EQ(a.GetFadeSpeed(), 0.5f * 100000.0f);
    // The engine's clock stands at 0: the states were enabled then.
    animation.UpdateAnimation(0.02);
    EXPECT_FLOAT_EQ(a.GetWeight(), 0.5f);
    EXPECT_TRUE(a.GetEnabled()) << "a blend does not stop the state at the end of its fade";
}

TEST_F(AnimationComponentTest, NamesAndStatesThatAreNotThereAreReportedInTheirOwnWords)
{
    AnimationClip& walk = Walk();
    Animation& animation = AddAnimation(NewRoot("Texts"), {&walk});
    Animation& other = AddAnimation(NewRoot("Other"), {&Walk("Run")});
    kestrum::test::ConsoleCapture console;
    // Play returns true even for a name it cannot find, so the console message is the sign of
    // failure here, and not the result.
    EXPECT_TRUE(animation.Play("Jump", Animation::kStopAll));
    EXPECT_EQ(console.Count("The animation state Jump could not be played because it couldn't be found!\nPlease "
                            "attach an animation clip with the name 'Jump' or call this function only for existing "
                            "animations."),
              1);
    // The state exists but belongs to the other component. It is refused with a message of its
    // own, different from the one for an unknown name.
    animation.Blend(*other.GetState("Run"), 1.0f, 0.1f);
    EXPECT_EQ(console.Count("The animation state Run could not be played because it is not attached to the "
                            "animation component!\nYou have to provide an animation state that is attached to the "
                            "same animation component."),
              1);
    // A missing name gives null here, so callers must check the result before using the queued
    // state.
    EXPECT_EQ(animation.QueueCrossFade("Jump", 0, 0, 0.0f), nullptr);

    // The default clip is set to one that exists but is not in the component's list, which is
    // reported. An id of 0 means no default clip; it also gives false.
    animation.SetClip(Walk("Missing").GetInstanceID());
    EXPECT_FALSE(animation.PlayDefaultAnimation(Animation::kStopAll));
    EXPECT_EQ(console.Count("Default clip could not be found in attached animations list."), 1);
    animation.SetClip(0);
    EXPECT_FALSE(animation.PlayDefaultAnimation(Animation::kStopAll));
}

TEST_F(AnimationComponentTest, AClipThatEndsIsWrittenOnceAtItsFinalPose)
{
    Kestrum::GameObject& root = NewRoot("Ends");
    Animation& animation = AddAnimation(root, {&Walk()});
    AnimationState& walk = *animation.GetState("Walk");
    // The engine's clock stands at 0, when the state was enabled.
    animation.UpdateAnimation(1.0);
    EXPECT_NEAR(kestrum::test::TransformOf(root).GetLocalPosition().x, 1.0f, 1e-4f);
    // The step goes from 1.0 to 2.5 and jumps over the end at 2. The state is sampled once more at
    // its last key before it stops; otherwise the object would stay at x = 1, where the earlier
    // step left it.
    animation.UpdateAnimation(2.5);
    EXPECT_FALSE(walk.GetEnabled()) << "the default wrap mode stops at the end";
    EXPECT_FLOAT_EQ(kestrum::test::TransformOf(root).GetLocalPosition().x, 2.0f)
        << "the final sample at the last key, at full influence";
    // The weight is raised to full for that last sample alone and is back at 0 afterwards, so a
    // stopped state has no influence on later blends.
    EXPECT_EQ(walk.GetWeight(), 0.0f) << "after the final sample the weight is the fade-out's end again";
}

TEST_F(AnimationComponentTest, TheNetworkViewReadsAndWritesStatesWithinTheirCount)
{
    Animation& animation = AddAnimation(NewRoot("Networked"), {&Walk("A"), &Walk("B")});
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->GetNetworkStateCount(animation), 2);
    // Each record holds enabled, weight and time. Four are passed for two states, and the last two
    // must be ignored instead of written past the states.
    NetworkAnimationState records[4] = {{1, 0.0f, 0.5f}, {0, 0.25f, 1.5f}, {1, 9.0f, 9.0f}, {1, 9.0f, 9.0f}};
    provider->AssignNetworkStates(animation, records, 4);
    AnimationState& a = *animation.GetState("A");
    // Records go to states by position: the first to A, the second to B. A is enabled with weight
    // 0, which must not be taken for a missing value and replaced.
    EXPECT_TRUE(a.GetEnabled());
    EXPECT_EQ(a.GetWeight(), 0.0f) << "weight 0 is kept as given";
    EXPECT_FLOAT_EQ(static_cast<float>(a.GetTime()), 0.5f);
    NetworkAnimationState read[4] = {};
    // The marker -7 is a value no state here has, so finding it unchanged shows that reading
    // stopped after the second record.
    read[2].weight = read[3].weight = -7.0f;
    provider->RetrieveNetworkStates(animation, read, 4);
    EXPECT_EQ(read[1].enabled, 0);
    EXPECT_FLOAT_EQ(read[1].weight, 0.25f);
    EXPECT_FLOAT_EQ(read[1].time, 1.5f);
    EXPECT_EQ(read[2].weight, -7.0f) << "records past the states are not touched";
}
}
