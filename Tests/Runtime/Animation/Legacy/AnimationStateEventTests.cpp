// The event cursor of a playing state: which events each step fires in every wrap mode, and
// handlers that stop, freeze or remove the state they were fired from.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/BehaviourEnabledBinding.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace animation_state_event_tests
{
// One list shared by every receiver keeps the order in which handlers ran. It lives as long as the
// process, so SetUp and Played() both clear it; names from an earlier test would otherwise show up
// in the next expectation.
std::vector<std::string>& Fired()
{
    static std::vector<std::string> fired;
    return fired;
}

// Handlers for the cursor tests; the state and component they act on are set by each test.
class CursorReceiver : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CursorReceiver, EngineApiFixture::CorvaneBehaviour)
    void A() { Fired().push_back("A"); }
    void B() { Fired().push_back("B"); }
    void Start() { Fired().push_back("Start"); }
    void Middle() { Fired().push_back("Middle"); }
    void End() { Fired().push_back("End"); }
    void Freeze()
    {
        Fired().push_back("Freeze");
        // The speed changes while the update that fired this event is still running, so the cursor
        // has to look at the speed again after each handler.
        s_State->SetSpeed(0.0f);
    }
    void Turn()
    {
        Fired().push_back("Turn");
        s_State->SetSpeed(-s_State->GetSpeed());
    }
    void RemovesClip()
    {
        Fired().push_back("RemovesClip");
        // Removes the clip of the very state whose event is being fired, so the running update
        // loses that state under its feet.
        s_Animation->RemoveClip(*s_State->GetClip());
    }
    void Stops()
    {
        Fired().push_back("Stops");
        s_Animation->Stop();
    }
    void Disables()
    {
        Fired().push_back("Disables");
        s_Animation->SetEnabled(false);
    }

    // Plain pointers that own nothing. They are static because a test never sets up a receiver
    // instance itself, and each Played() call overwrites both, so a test with two components has
    // to point them back at the one it means.
    static inline AnimationState* s_State = nullptr;
    static inline Animation* s_Animation = nullptr;
};
}

using animation_state_event_tests::CursorReceiver;
// Clip events name their handler by string, so each handler declared in the class is listed here
// too; a new one needs both entries.
CORVANE_DEFINE_CLASS(CursorReceiver, ScriptingTestClasses::ScriptingTestsAssembly, "AnimationStateEventTests",
                     "CursorReceiver", corvane::kClassPublic, CORVANE_METHOD(A), CORVANE_METHOD(B),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Middle), CORVANE_METHOD(End), CORVANE_METHOD(Freeze),
                     CORVANE_METHOD(Turn), CORVANE_METHOD(RemovesClip), CORVANE_METHOD(Stops), CORVANE_METHOD(Disables))

namespace animation_state_event_tests
{
using namespace legacy_animation_fixture;

class AnimationStateEventTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        InstallLegacyAnimation();
        Fired().clear();
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so neither pointer outlasts the test that set
        // it.
        CursorReceiver::s_State = nullptr;
        CursorReceiver::s_Animation = nullptr;
        BehaviourTest::TearDown();
    }

    // A two-second clip with the events, played in the mode from time 0 by a component beside the
    // receiver.
    AnimationState& Played(int32_t wrapMode, const std::vector<std::pair<float, const char*>>& events)
    {
        CorvaneBehaviour& receiver = AttachScript(CursorReceiver::CorvaneStaticClass());
        AnimationClip& clip = m_Clips.New("Cycle");
        AddPositionCurve(clip, "", {{0.0f, {0, 0, 0}}, {2.0f, {1, 0, 0}}});
        for (const auto& [time, function] : events)
            AddEvent(clip, time, function);
        // The component goes on the receiver's own game object, which is where its events find
        // their handlers. m_Animation follows the latest call, so a test that plays two states
        // keeps its own reference to the first component.
        m_Animation = &AddAnimation(*receiver.GetGameObjectPtr(), {&clip});
        AnimationState& state = *m_Animation->GetState("Cycle");
        state.SetWrapMode(wrapMode);
        m_Animation->Play(state, Animation::kStopAll);
        // Enabling measures from the engine's clock: the first update brings the state onto the
        // test's time line, which then starts at 0.
        m_Animation->UpdateAnimation(0.0);
        state.SetTime(0.0f);
        // The update at 0.0 can itself fire an event, for example one stored at time 0. Dropping
        // it here leaves only what the test's own steps fire.
        Fired().clear();
        CursorReceiver::s_State = &state;
        CursorReceiver::s_Animation = m_Animation;
        return state;
    }
    // Steps from the current time to the end in equal steps.
    void StepTo(double from, double to, double step)
    {
        // The start time gets no update of its own: 0 to 4 in steps of 0.5 makes eight updates, at
        // 0.5 up to 4.0. The margin of 1e-9 keeps the last step when the summed steps round to
        // slightly more than the end.
        for (double time = from + step; time <= to + 1e-9; time += step)
            m_Animation->UpdateAnimation(time);
    }

    // Owns the clips and deletes them when the fixture is destroyed. GoogleTest does that after
    // TearDown, so the clips are still there while the base class tears down.
    TestClips m_Clips;
    Animation* m_Animation = nullptr;
};

// The clip lasts 2 s, so 4 s hold two full cycles, and time 4.0 already is the start of a third,
// which adds the last Start. End and Start share the wrap point, yet each fires once there.
TEST_F(AnimationStateEventTest, InLoopModeTheEventAtTheStartFiresOncePerCycle)
{
    Played(AnimationState::kLoop, {{0.0f, "Start"}, {1.0f, "Middle"}, {2.0f, "End"}});
    StepTo(0.0, 4.0, 0.5);
    EXPECT_THAT(Fired(), ElementsAre("Start", "Middle", "End", "Start", "Middle", "End", "Start"));
}

// The time runs up to 2, back to 0 at 4 s and up to 2 again at 6 s. End at 2 s and Start at 4 s
// are touched by both the arriving and the leaving stretch but appear once per turn.
TEST_F(AnimationStateEventTest, InPingPongModeTheTurningPointEventsFireOncePerTurn)
{
    Played(AnimationState::kPingPong, {{0.0f, "Start"}, {1.0f, "Middle"}, {2.0f, "End"}});
    StepTo(0.0, 6.0, 0.5);
    EXPECT_THAT(Fired(), ElementsAre("Start", "Middle", "End", "Middle", "Start", "Middle", "End"));
}

TEST_F(AnimationStateEventTest, ClampedAndBackwardStatesFireTheirEventsInTimeOrder)
{
    AnimationState& state = Played(AnimationState::kClampForever, {{0.5f, "A"}, {1.5f, "B"}});
    StepTo(0.0, 3.0, 0.5);
    EXPECT_THAT(Fired(), ElementsAre("A", "B")) << "nothing fires again while the state is held at the end";
    Fired().clear();
    // Puts the state on the clip's end before it runs backward. From 2.0 at speed -1 it reaches
    // 1.5 at the update for 3.5 and 0.5 at the one for 4.5, so B comes before A.
    state.SetTime(2.0f);
    state.SetSpeed(-1.0f);
    StepTo(3.0, 5.0, 0.5);
    EXPECT_THAT(Fired(), ElementsAre("B", "A"));
}

// One step goes from 0 to 4.75, which is 0.75 into the third cycle. Firing every cycle passed
// would give A, B, A, B, A. The cursor instead runs once to the clip's end, giving A and B, and
// then from the start to 0.75, giving A; the cycle between is skipped.
TEST_F(AnimationStateEventTest, AStepOfMoreThanOneLoopFiresThePreviousCyclesEndAndTheCurrentCycle)
{
    Played(AnimationState::kLoop, {{0.5f, "A"}, {1.5f, "B"}});
    m_Animation->UpdateAnimation(4.75);
    EXPECT_THAT(Fired(), ElementsAre("A", "B", "A"));
}

TEST_F(AnimationStateEventTest, SpeedZeroSetInAnEventFreezesTheStateOnItAndItResumesWithoutFiringItAgain)
{
    AnimationState& state = Played(AnimationState::kLoop, {{0.5f, "Freeze"}, {1.0f, "A"}});
    // The step would end at 0.6, but the handler sets the speed to 0 at 0.5, so the rest of the
    // step is dropped and the time is put back onto the event.
    m_Animation->UpdateAnimation(0.6);
    EXPECT_THAT(Fired(), ElementsAre("Freeze"));
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorFrozen);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f) << "the state sits on the event";
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.5);
    m_Animation->UpdateAnimation(0.9);
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.5);
    state.SetSpeed(1.0f);
    // Even counting only the 0.6 s since the last update, the state goes from 0.5 to 1.1 and
    // passes A at 1.0. Freeze lies exactly where it starts from and must not count as passed
    // again.
    m_Animation->UpdateAnimation(1.5);
    EXPECT_THAT(Fired(), ElementsAre("Freeze", "A"));
}

TEST_F(AnimationStateEventTest, AnEventThatTurnsTheStateGoesBackWithoutFiringItselfAgain)
{
    AnimationState& state = Played(AnimationState::kClampForever, {{0.5f, "A"}, {1.0f, "Turn"}});
    // The turn at 1.0 ends the step there: the 0.2 s left are not played backward. The next update
    // covers 0.7 s, taking the state from 1.0 down to 0.3, past A at 0.5 but without a second
    // Turn.
    m_Animation->UpdateAnimation(1.2);
    EXPECT_THAT(Fired(), ElementsAre("A", "Turn"));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.0f);
    m_Animation->UpdateAnimation(1.9);
    EXPECT_THAT(Fired(), ElementsAre("A", "Turn", "A"));
}

TEST_F(AnimationStateEventTest, AHandlerThatRemovesTheClipOrStopsEverythingLeavesTheUpdateSound)
{
    for (const char* handler : {"RemovesClip", "Stops"})
    {
        SCOPED_TRACE(handler);
        Fired().clear();
        // Both events lie in the single step from 0 to 1.0, so A would fire too if the cursor went
        // on after a handler that ended its state.
        Played(AnimationState::kLoop, {{0.5f, handler}, {0.6f, "A"}});
        const size_t before = m_Animation->GetStates().size();
        m_Animation->UpdateAnimation(1.0);
        EXPECT_THAT(Fired(), ElementsAre(handler)) << "the handler stopped the state: nothing after it fires";
        m_Animation->UpdateAnimation(1.5);
        // RemoveClip takes one state away and Stop takes none. Adding that number to the remaining
        // count serves both handlers with one comparison and keeps the unsigned sizes from being
        // subtracted below zero.
        const size_t removed = std::string(handler) == "RemovesClip" ? 1 : 0;
        EXPECT_EQ(m_Animation->GetStates().size() + removed, before);
        EXPECT_FALSE(m_Animation->IsPlaying());
    }
}

TEST_F(AnimationStateEventTest, ABehavioursEnabledStateBindsThroughTheBehaviourBinding)
{
    RegisterBehaviourEnabledBinding();
    CorvaneBehaviour& receiver = AttachScript(CursorReceiver::CorvaneStaticClass());
    Transform& transform = *receiver.GetGameObjectPtr()->QueryTransform();
    const int32_t script = receiver.GetScriptInstanceID();

    const GenericBinding enabled = MakeGenericBinding("", 114, script, "m_Enabled", false);
    EXPECT_EQ(enabled.customType, BehaviourEnabledBinding::kCustomBindingType);
    BoundCurve enabledValue;
    ASSERT_EQ(ResolveBinding(enabled, transform, enabledValue), kBindFloatToBool);
    // Writing through the bound curve has to reach the component itself, so the value is checked
    // on the receiver as well as read back through the binding.
    SetBoundFloat(enabledValue, 0.0f);
    EXPECT_FALSE(receiver.GetEnabled());
    EXPECT_EQ(GetBoundFloat(enabledValue), 0.0f);

    EXPECT_EQ(ResolveBinding(MakeGenericBinding("", 114, 0, "m_Enabled", false), transform, enabledValue), -1)
        << "no script: no behaviour";

    // A second behaviour of the same script: the first in component order is the one bound.
    Kestrum::Component* second =
        AddComponent(*receiver.GetGameObjectPtr(), 114, &CursorReceiver::CorvaneStaticClass(), nullptr);
    ASSERT_NE(second, nullptr);
    // A fresh curve, so the target checked below can only come from this second resolve and not
    // from the earlier one.
    BoundCurve firstWins;
    ASSERT_EQ(ResolveBinding(enabled, transform, firstWins), kBindFloatToBool);
    EXPECT_EQ(firstWins.targetObject, &receiver);
}

TEST_F(AnimationStateEventTest, AComponentThatDisablesItselfInItsUpdateLeavesTheListAndTheOthersStillRun)
{
    TestClock clock;
    // The replacement clock is installed and updated once before anything is played, so both
    // states are enabled against it and not against the previous time manager.
    clock.Advance(0.0);
    AnimationState& first = Played(AnimationState::kLoop, {{0.1f, "Disables"}});
    Animation& disabling = *m_Animation;
    AnimationState& second = Played(AnimationState::kLoop, {{0.1f, "A"}});
    Animation& other = *m_Animation;
    // The second Played() call left this pointer on the other component. Disables has to switch
    // off the component it is fired from, in the middle of that component's update.
    CursorReceiver::s_Animation = &disabling;
    const double start = clock.Now();
    first.SetTime(0.0f);
    second.SetTime(0.0f);
    // Eight frames of 0.05 s make 0.4 s: enough to pass the events at 0.1, and well short of the 2
    // s loop, so neither event can come round a second time.
    for (int frame = 0; frame < 8; ++frame)
    {
        clock.Advance(0.05);
        GetAnimationManager()->Update();
    }
    EXPECT_THAT(Fired(), ElementsAre("Disables", "A")) << "each fired once; the disabled component was not run again";
    EXPECT_FALSE(disabling.GetManagerNode().IsInList());
    EXPECT_TRUE(other.GetManagerNode().IsInList());
    // Both states were set to 0 together, so the lead of the second shows that the disabled
    // component stopped advancing while the other went on.
    EXPECT_GT(second.GetTime(), first.GetTime());
    EXPECT_GT(clock.Now(), start);
}
}
