// Frames of state machines on test controllers: exit times, transition priorities, interruptions,
// triggers, jumps, selectors, and what a frame leaves in memory, output and the state playables.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/Animation/StateMachine/StateMachineEvaluation.h"
#include "Runtime/Animation/StateMachine/StatePlayables.h"
#include "Tests/Support/Animation/ControllerRun.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

namespace state_machine_evaluation_tests
{
using namespace halvorn;

// Calls EvaluateTransition directly, without a controller, so the outcome depends only on the exit
// time and the two state times of each row. All times are normalized: 1.0 is one full pass through
// the state.
TEST(StateMachineExitTimeTest, ExitTimesFireOnTheFrameTheStateTimePassesThem)
{
    const struct
    {
        float exitTime, previous, current;
        bool fired;
        // How far the state time ran beyond the exit point within the frame. With exit time 0.5
        // and a frame from 1.375 to 1.625 the point passed is 1.5, so 0.125 is left over.
        float overshoot;
    } cases[] = {// 1.0 fires where the time wraps past a whole number.
                 {1.0f, 0.75f, 1.0f, true, 0.0f},
                 {1.0f, 0.5f, 0.75f, false, 0.0f},
                 {1.0f, 1.75f, 2.0f, true, 0.0f},
                 {1.0f, 0.875f, 1.125f, true, 0.125f},
                 // 0.5 fires once in every loop.
                 {0.5f, 0.25f, 0.5f, true, 0.0f},
                 {0.5f, 0.5f, 0.75f, false, 0.0f},
                 {0.5f, 1.25f, 1.5f, true, 0.0f},
                 {0.5f, 1.375f, 1.625f, true, 0.125f},
                 {0.5f, 0.875f, 1.25f, false, 0.0f},
                 // Above 1 it fires once only.
                 {2.5f, 2.25f, 2.5f, true, 0.0f},
                 {2.5f, 1.25f, 1.5f, false, 0.0f},
                 {2.5f, 3.25f, 3.5f, false, 0.0f}};
    // Value-initialized, so it carries no conditions and the exit time alone decides. That is also
    // why null can stand in for the memory and the values in the calls below.
    TransitionConstant transition{};
    transition.m_HasExitTime = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.exitTime << " over " << c.previous << ".." << c.current);
        transition.m_ExitTime = c.exitTime;
        TransitionResult result{false, 0.0f};
        // The interval takes the current time before the previous one, the reverse of the column
        // order in the table.
        EvaluateTransition(transition, TransitionInterval{nullptr, c.current, c.previous}, result, {nullptr, nullptr});
        EXPECT_EQ(result.fired, c.fired);
        EXPECT_FLOAT_EQ(result.exitTimeOvershoot, c.overshoot);
    }
    // Neither exit time nor conditions: never.
    transition.m_HasExitTime = false;
    // Starts as fired, so the check below proves that the call writes false and doesn't merely
    // leave the result alone.
    TransitionResult result{true, 0.0f};
    EvaluateTransition(transition, TransitionInterval{nullptr, 0.5f, 0.25f}, result, {nullptr, nullptr});
    EXPECT_FALSE(result.fired);
}

// A one-second clip for every state, so that normalized time runs at one per second.
class StateMachineRunTest : public kestrum::test::SerializedFileTestBase
{
protected:
    // The base fixture is set up first, then the clips are filled by reading them in with a given
    // length.
    void SetUp() override
    {
        kestrum::test::SerializedFileTestBase::SetUp();
        ReadClipOfLength(*oneSecond, 1.0f);
        ReadClipOfLength(*threeSeconds, 3.0f);
    }
    // The order matters: SingleClipTree(0) means the one-second clip and SingleClipTree(1) the
    // three-second one. The pointers refer to the fixture's own members, so they hold only as long
    // as the fixture does.
    std::vector<AnimationClip*> Clips() { return {&*oneSecond, &*threeSeconds}; }

    kestrum::test::Produced<AnimationClip> oneSecond, threeSeconds;
};

// A state with a single motion, clip 0 of the list. Tests that need the three-second clip or
// several motion sets build their StatePlan by hand.
StatePlan ClipState(const char* name, std::vector<TransitionPlan> transitions = {})
{
    return StatePlan{name, {SingleClipTree(0)}, std::move(transitions)};
}

// A transition with one condition, that the flag is true. The destination is a state index or the
// result of SelectorDestination. With the default duration of 0 the change of state is over in the
// frame it fires, so tests that look at a running transition pass a longer one.
TransitionPlan When(uint32_t destination, const char* flag, float duration = 0.0f)
{
    TransitionPlan transition{destination, {{kConditionIf, flag}}};
    transition.duration = duration;
    return transition;
}

// Follows one change of state over two frames: the memory switches in the frame the exit time is
// passed, the playables only in the frame after.
TEST_F(StateMachineRunTest, AnExitTimeTransitionCompletesWithZeroDurationInTheFrameItFires)
{
    TransitionPlan atEnd{1};
    atEnd.hasExitTime = true;
    atEnd.exitTime = 1.0f;
    ControllerRun run({{}, {StateMachinePlan{{ClipState("A", {atEnd}), ClipState("B")}}}, {LayerPlan{0}}}, Clips());
    // Three steps of 0.25 bring the state to 0.75, still short of the exit time. The fourth step
    // runs from 0.75 to 1.0 and fires.
    for (int frame = 1; frame <= 3; ++frame)
    {
        ASSERT_TRUE(run.Frame(0.25f));
        EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 0u) << frame;
    }
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.75f);
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStateDuration, 1.0f);
    run.Frame(0.25f);
    const StateMachineMemory& memory = run.Memory(0);
    EXPECT_EQ(memory.m_CurrentStateIndex, 1u);
    EXPECT_EQ(memory.m_ExitStateIndex, 0u);
    // With no duration there is nothing left to fade, so the transition has already ended,
    // although this is the frame it began in.
    EXPECT_FALSE(memory.m_InTransition);
    // The memory already names B as current while B's playable still sits in the next slot. The
    // flag carries that debt into the following frame.
    EXPECT_TRUE(memory.m_StatePlayablesSwapPending);
    // The message sets still go by the slots of this frame: the current slot leaves A, the next
    // slot enters B.
    EXPECT_EQ(run.Output(0).m_CurrentMessageSet, kStateMessagesExit);
    EXPECT_EQ(run.Output(0).m_NextMessageSet, kStateMessagesEnter);
    // The next frame moves the new state's playable into the current slot and frees the old one.
    const size_t live = run.Playables().LiveCount();
    run.Frame(0.25f);
    EXPECT_FALSE(run.Memory(0).m_StatePlayablesSwapPending);
    ASSERT_NE(run.Leaf(0, 0, kCurrentStateSlot, 0), nullptr);
    EXPECT_EQ(run.Leaf(0, 0, kCurrentStateSlot, 0)->GetStateSettings().nameID, ControllerNameID("B"));
    EXPECT_EQ(run.Mixer(0, 0)->GetInput(kNextStateSlot), nullptr);
    // A state with one clip takes two playables, the one for the state and the clip leaf under it,
    // so dropping A lowers the count by two.
    EXPECT_EQ(run.Playables().LiveCount(), live - 2);
    EXPECT_EQ(run.Output(0).m_CurrentMessageSet, kStateMessagesUpdate);
}

// Both transitions wait for the same flag and become ready in the same frame. Their destinations
// differ, so the next state index tells which list was searched first.
TEST_F(StateMachineRunTest, AnyStateTransitionsWinOverTheCurrentStatesOwn)
{
    StateMachinePlan machine{{ClipState("A", {When(1, "Go", 0.5f)}), ClipState("B"), ClipState("C")},
                             {When(2, "Go", 0.5f)}};
    ControllerRun run({{{"Go", kBoolValueType}}, {machine}, {LayerPlan{0}}}, Clips());
    run.SetBool("Go", true);
    run.Frame(0.1f);
    EXPECT_TRUE(run.Memory(0).m_InTransition);
    EXPECT_EQ(run.Memory(0).m_NextStateIndex, 2u);
    // The any-state list belongs to no single state, which is stored as source -1.
    EXPECT_EQ(run.Memory(0).m_TransitionSourceStateIndex, -1);
}

// Each case starts a long transition from A to B, then raises exactly one other flag and looks
// whether that flag's transition takes over. Ten settings times four interrupters give forty
// separate runs.
TEST_F(StateMachineRunTest, InterruptionSourcesAndOrderDecideWhichListsMayCutARunningTransition)
{
    // These values index kFlags, kDestinations and the interrupts column, so all four must keep
    // the same order.
    enum Interrupter
    {
        kAny,
        kEarlierOfSource,
        kLaterOfSource,
        kOfDestination
    };
    const char* const kFlags[] = {"Any", "Earlier", "Later", "Next"};
    // None of these is 1, the destination of the running transition, so a changed next state index
    // can come only from an interruption.
    const uint32_t kDestinations[] = {2, 2, 3, 3};
    const struct
    {
        int32_t source;
        bool ordered;
        // In the order of Interrupter. Ordering shuts out transitions listed after the running one
        // in the source state. It leaves source 2 as it was, and with source 3 it also shuts out
        // the destination's list, whereas with source 4 that list still counts.
        bool interrupts[4];
    } cases[] = {{0, false, {false, false, false, false}}, {1, false, {true, true, true, false}},
                 {1, true, {true, true, false, false}},    {2, false, {true, false, false, true}},
                 {2, true, {true, false, false, true}},    {3, false, {true, true, true, true}},
                 {3, true, {true, true, false, false}},    {4, false, {true, true, true, true}},
                 {4, true, {true, true, false, true}},     {7, false, {false, false, false, false}}};
    for (const auto& c : cases)
        for (int who = kAny; who <= kOfDestination; ++who)
        {
            SCOPED_TRACE(testing::Message()
                         << "source " << c.source << (c.ordered ? " ordered" : "") << " by " << kFlags[who]);
            TransitionPlan running = When(1, "Go", 1.0f);
            running.interruptionSource = c.source;
            running.orderedInterruption = c.ordered;
            // The place of the running transition in A's list is what makes Earlier earlier and
            // Later later. Moving an entry would change what the ordered cases test.
            StateMachinePlan machine{{ClipState("A", {When(2, "Earlier", 0.5f), running, When(3, "Later", 0.5f)}),
                                      ClipState("B", {When(3, "Next", 0.5f)}), ClipState("C"), ClipState("D")},
                                     {When(2, "Any", 0.5f)}};
            ControllerRun run({{{"Go", kBoolValueType},
                                {"Any", kBoolValueType},
                                {"Earlier", kBoolValueType},
                                {"Later", kBoolValueType},
                                {"Next", kBoolValueType}},
                               {machine},
                               {LayerPlan{0}}},
                              Clips());
            run.SetBool("Go", true);
            run.Frame(0.1f);
            // Stops here if the transition didn't start, since the checks after it would then say
            // nothing about interruptions.
            ASSERT_EQ(run.Memory(0).m_NextStateIndex, 1u);
            // Go is lowered so that only the flag under test can fire something in the second
            // frame.
            run.SetBool("Go", false);
            run.SetBool(kFlags[who], true);
            // posesMade is a running total, so only the difference over the second frame shows
            // whether that frame captured a pose.
            const int posesBefore = run.Playables().posesMade;
            run.Frame(0.1f);
            const bool interrupted = c.interrupts[who];
            EXPECT_EQ(run.Output(0).m_Interrupted, interrupted);
            EXPECT_EQ(run.Memory(0).m_NextStateIndex, interrupted ? kDestinations[who] : 1u);
            EXPECT_EQ(run.Memory(0).m_InInterruptedTransition, interrupted);
            // The interrupted cross-fade is frozen into a captured pose on the current slot.
            EXPECT_EQ(run.Playables().posesMade - posesBefore, interrupted ? 1 : 0);
        }
}

// The same flag is tried twice, first with A at rest and then during the fade from A to B. Only
// the second try may lead back to A.
TEST_F(StateMachineRunTest, ASelfTransitionFiresOnlyWhileAnotherTransitionRuns)
{
    TransitionPlan running = When(1, "Go", 1.0f);
    // Source 1 lets transitions of the source state interrupt, and that is where Self is listed.
    running.interruptionSource = 1;
    StateMachinePlan machine{{ClipState("A", {When(0, "Self"), running}), ClipState("B")}};
    ControllerRun run({{{"Go", kBoolValueType}, {"Self", kBoolValueType}}, {machine}, {LayerPlan{0}}}, Clips());
    run.SetBool("Self", true);
    run.Frame(0.1f);
    EXPECT_FALSE(run.Memory(0).m_InTransition);
    run.SetBool("Self", false);
    run.SetBool("Go", true);
    run.Frame(0.1f);
    ASSERT_EQ(run.Memory(0).m_NextStateIndex, 1u);
    run.SetBool("Go", false);
    run.SetBool("Self", true);
    run.Frame(0.1f);
    EXPECT_TRUE(run.Output(0).m_Interrupted);
    // The next state is now A, the very state the interrupted transition was leaving.
    EXPECT_EQ(run.Memory(0).m_NextStateIndex, 0u);
}

// Two layers run two copies of one machine, and both copies wait for the same trigger. It must
// serve both in one frame and be gone by the next.
TEST_F(StateMachineRunTest, AConsumedTriggerStaysTrueForLaterMachinesOfTheFrameOnly)
{
    StateMachinePlan machine{{ClipState("A", {When(1, "Fire")}), ClipState("B", {When(0, "Fire")})}};
    ControllerRun run({{{"Fire", kTriggerValueType}}, {machine, machine}, {LayerPlan{0}, LayerPlan{1}}}, Clips());
    run.SetBool("Fire", true);
    run.Frame(0.1f);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 1u);
    // The first machine had already used the trigger when the second was evaluated. Were it
    // cleared at once, the second would still be in state 0.
    EXPECT_EQ(run.Memory(1).m_CurrentStateIndex, 1u);
    EXPECT_FALSE(run.GetBool("Fire"));
    // B leads back to A on the same trigger, so one that outlived its frame would show here as a
    // return to state 0.
    run.Frame(0.1f);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 1u);
    EXPECT_EQ(run.Memory(1).m_CurrentStateIndex, 1u);
}

// Play asks for a state by name, with an optional fade duration and start time. The requests
// follow one another in a single run, so each step depends on the state the earlier ones left.
TEST_F(StateMachineRunTest, JumpsWithoutDurationCompleteAtOnceAndUnknownStatesStayPending)
{
    ControllerRun run({{}, {StateMachinePlan{{ClipState("A"), ClipState("B")}}}, {LayerPlan{0}}}, Clips());
    run.Frame(0.1f);
    run.Play(0, "Nowhere");
    run.Frame(0.1f);
    // No state has this name, so the request neither moves the machine nor is dropped.
    EXPECT_TRUE(run.Memory(0).m_ActiveGotoState);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 0u);
    // Replaces the request still waiting: duration 0 for an immediate change, and a start halfway
    // through B.
    run.Play(0, "B", 0.0f, 0.5f);
    run.Frame(0.1f);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 1u);
    EXPECT_FALSE(run.Memory(0).m_InTransition || run.Memory(0).m_InDynamicTransition);
    // The jump frame starts the state at the requested time; its delta moves the frames after.
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.5f);
    run.Frame(0.1f);
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.6f);

    // A cross-fade jump blocks the transition search until it completes.
    run.Play(0, "A", 0.5f);
    run.Frame(0.1f);
    EXPECT_TRUE(run.Memory(0).m_InDynamicTransition);
    // The fade moves in the very frame of the jump, unlike one fired by a condition, which stays
    // at 0 in its first frame. 0.1 s of a one-second source is 0.1 normalized, and 0.1 of a
    // duration of 0.5 is 0.2.
    EXPECT_FLOAT_EQ(run.Memory(0).m_TransitionTime, 0.2f);
}

TEST_F(StateMachineRunTest, SelectorsLeadToStatesAndACircleOfSelectorsEndsInStateZero)
{
    // Selector 0 picks B if Left is set and otherwise falls through to its unconditional entry, C.
    // Selectors 1 and 2 lead only to each other, so a search that enters either one never reaches
    // a state.
    StateMachinePlan machine{
        {ClipState("A", {When(SelectorDestination(0), "Enter"), When(SelectorDestination(1), "Loop")}), ClipState("B"),
         ClipState("C")},
        {},
        {SelectorPlan{"Base.Sub", true, {{1, {{kConditionIf, "Left"}}}, {2, {}}}},
         SelectorPlan{"Base.Loop", false, {{SelectorDestination(2), {}}}},
         SelectorPlan{"Base.Back", true, {{SelectorDestination(1), {}}}}}};
    ControllerPlan plan{
        {{"Enter", kBoolValueType}, {"Loop", kBoolValueType}, {"Left", kBoolValueType}}, {machine}, {LayerPlan{0}}};
    {
        ControllerRun run(plan, Clips());
        run.SetBool("Enter", true);
        run.Frame(0.1f);
        // Left was never raised, so the first entry of the selector fails and the second leads to
        // state 2.
        EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 2u);
        EXPECT_EQ(run.Memory(0).m_TransitionType, 3u);
    }
    ControllerRun run(plan, Clips());
    run.SetBool("Loop", true);
    // Must exist before the frame runs, as the message about the circle is logged during it.
    kestrum::test::LogEntryRecorder log;
    run.Frame(0.1f);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 0u);
    // State 0 is also where the machine started, so the index above can't show that the circle was
    // noticed. The type, which differs from the 3 of the run above, and the log entry do.
    EXPECT_EQ(run.Memory(0).m_TransitionType, 7u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("circle"), std::string::npos);
}

// Runs one state for two frames and compares the settings that arrive at its clip leaf with those
// of the state.
TEST_F(StateMachineRunTest, StateSpeedMirrorAndCycleOffsetReachTheClipPlayables)
{
    const struct
    {
        const char* what;
        float speed;
        bool mirror;
        // Fed in through the float parameter Cycle. The value is limited to 0..1 on the way to the
        // clip, so 1.7 arrives as 1.0 and -0.2 as 0.0.
        float cycleParameter;
        // Two frames of 0.25 s on a one-second clip give 0.5, for speed -1 as well: the state time
        // runs forward and the sign reaches only the clip's own speed.
        float normalizedTime;
        float clipSpeed;
        float cycleOffset;
    } cases[] = {{"plain", 1.0f, false, 0.25f, 0.5f, 1.0f, 0.25f},
                 {"backwards still moves forward", -1.0f, false, 0.0f, 0.5f, -1.0f, 0.0f},
                 {"mirrored shifts half a cycle", 1.0f, true, 0.0f, 0.5f, 1.0f, 0.5f},
                 {"offset above 1 is 1", 1.0f, false, 1.7f, 0.5f, 1.0f, 1.0f},
                 {"offset below 0 is 0", 1.0f, false, -0.2f, 0.5f, 1.0f, 0.0f},
                 {"speed 0 freezes", 0.0f, false, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatePlan state = ClipState("A");
        state.speed = c.speed;
        state.mirror = c.mirror;
        state.cycleOffsetParameter = "Cycle";
        ControllerRun run({{{"Cycle", kFloatValueType}}, {StateMachinePlan{{state}}}, {LayerPlan{0}}}, Clips());
        run.SetFloat("Cycle", c.cycleParameter);
        run.Frame(0.25f);
        // The first frame enters the state. The second is needed for the leaf to carry the update
        // message set checked at the end.
        run.Frame(0.25f);
        EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, c.normalizedTime);
        // Tested in both directions: speed 0 must give an infinite duration and every other speed
        // a finite one.
        EXPECT_EQ(std::isinf(run.Memory(0).m_CurrentStateDuration), c.speed == 0.0f);
        const ClipPlayableDouble* clip = run.Leaf(0, 0, kCurrentStateSlot, 0);
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->GetStateSettings().speed, c.clipSpeed);
        EXPECT_EQ(clip->GetStateSettings().mirror, c.mirror);
        EXPECT_FLOAT_EQ(clip->GetStateSettings().cycleOffset, c.cycleOffset);
        EXPECT_FLOAT_EQ(clip->GetStateSettings().localTime, c.normalizedTime);
        EXPECT_EQ(clip->GetMessageSet(), kStateMessagesUpdate);
    }
}

// Two layers share one machine and differ in their motion set: the first plays the one-second
// clip, the synced one the three-second clip. Both need a common duration.
TEST_F(StateMachineRunTest, ASyncedLayerSharesTheStateDurationByItsTimingWeight)
{
    for (float weight : {1.0f, 0.5f, 0.0f})
    {
        SCOPED_TRACE(weight);
        StatePlan state{"A", {SingleClipTree(0), SingleClipTree(1)}};
        ControllerRun run(
            {{}, {StateMachinePlan{{state}, {}, {}, 0, 2}}, {LayerPlan{0}, LayerPlan{0, 1, weight, true}}}, Clips());
        run.Frame(0.1f);
        // One second on the owner, three on the synced layer.
        EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStateDuration, weight * 3.0f + (1.0f - weight) * 1.0f);
    }
}

// With neither a motion nor default values the state would have nothing to put out, so a pose
// playable takes the place of the clip leaf.
TEST_F(StateMachineRunTest, AStateWithoutMotionOrDefaultsKeepsThePoseThroughACapturePlayable)
{
    StatePlan empty{"Empty"};
    empty.writeDefaultValues = false;
    ControllerRun run({{}, {StateMachinePlan{{empty}}}, {LayerPlan{0}}}, Clips());
    run.Frame(0.1f);
    run.Frame(0.1f);
    Playable* state = run.Mixer(0, 0)->GetInput(kCurrentStateSlot);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->GetInputCount(), 1u);
    EXPECT_NE(dynamic_cast<PosePlayableDouble*>(state->GetInput(0)), nullptr);
    // Still one after two frames: the pose is captured once and kept, not taken anew each frame.
    EXPECT_EQ(run.Playables().posesMade, 1);
    EXPECT_EQ(run.Memory(0).m_MotionSetAutoWeightArray[0], 1.0f);
}

// Covers both outcomes of a lookup by instance ID: a replacement that exists is played, and an ID
// without a clip falls back to the original.
TEST_F(StateMachineRunTest, OverriddenClipsPlayTheirReplacementWhileItExists)
{
    kestrum::test::Produced<AnimationClip> replacement;
    ReadClipOfLength(*replacement, 2.0f);
    const struct
    {
        const char* what;
        int32_t replacementID;
        AnimationClip* plays;
    } cases[] = {{"live", replacement->GetInstanceID(), &*replacement}, {"gone", 987654321, &*oneSecond}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ControllerRun run({{}, {StateMachinePlan{{ClipState("A")}}}, {LayerPlan{0}}}, Clips());
        // Set before the first frame, so the leaf checked after that frame already reflects the
        // override.
        run.overrides = {ClipOverridePair{oneSecond->GetInstanceID(), PPtr<AnimationClip>(c.replacementID)}};
        run.Frame(0.1f);
        ASSERT_NE(run.Leaf(0, 0, kCurrentStateSlot, 0), nullptr);
        EXPECT_EQ(run.Leaf(0, 0, kCurrentStateSlot, 0)->GetClip(), c.plays);
    }
}

// A controller playable whose controller goes away when asked for its behaviours.
class VanishingSender final : public IStateMachineBehaviourSender
{
public:
    bool IsValid() const override { return valid; }
    // Answers true and turns invalid in the same call. A caller that takes the answer at face
    // value would go on with a sender that has just vanished, so it has to ask IsValid again.
    bool HasBehaviours() const override
    {
        valid = false;
        return true;
    }
    const dynamic_array<int32_t>& GetBehaviours() const override { return behaviours; }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override { return description; }

    // Mutable because the const HasBehaviours has to change it.
    mutable bool valid = true;
    dynamic_array<int32_t> behaviours;
    StateMachineBehaviourVectorDescription description;
};

// Entering selector 0 sends a state machine message, and the sender vanishes while that message is
// being handled. Frame has to report this by returning false.
TEST_F(StateMachineRunTest, AControllerDestroyedByAStateMachineMessageEndsTheUpdateAtOnce)
{
    StateMachinePlan machine{{ClipState("A", {When(SelectorDestination(0), "Enter")}), ClipState("B")},
                             {},
                             {SelectorPlan{"Base.Sub", true, {{1, {}}}}}};
    ControllerRun run({{{"Enter", kBoolValueType}}, {machine, machine}, {LayerPlan{0}, LayerPlan{1}}}, Clips());
    // The run keeps a pointer to the target, which was set up with a pointer to the sender, so
    // both have to live while frames run.
    VanishingSender sender;
    BehaviourMessageTarget target;
    InitBehaviourMessageTarget(target, &sender);
    run.behaviourTarget = &target;
    run.SetBool("Enter", true);
    EXPECT_FALSE(run.Frame(0.1f));
    // The first machine stopped in the middle of its transition; the second never ran.
    EXPECT_TRUE(run.Memory(0).m_InTransition);
    EXPECT_EQ(run.Memory(0).m_TransitionIndex, -1);
    EXPECT_EQ(run.Memory(1).m_CurrentStatePreviousTime, 0.0f);
}

TEST(StateBehaviourRangeTest, KeysAreFoundByStateAndLayerAndMissingOnesGiveNothing)
{
    // Ranges are entered in ascending order of key, by state ID first and then by layer.
    StateMachineBehaviourVectorDescription description;
    description.m_StateMachineBehaviourRanges.push_back({{5, 0}, {0, 1}});
    description.m_StateMachineBehaviourRanges.push_back({{7, -1}, {1, 1}});
    description.m_StateMachineBehaviourRanges.push_back({{7, 1}, {2, 2}});
    // The largest ID here as an unsigned number, though it would be negative if read as signed.
    // Finding it shows that IDs are treated as unsigned.
    description.m_StateMachineBehaviourRanges.push_back({{0x80000000u, 0}, {4, 1}});
    const struct
    {
        StateKey key;
        // A missing key gives 0 and 0. The range of {5, 0} also starts at 0, so the count is what
        // tells a hit from a miss.
        uint32_t start, count;
    } cases[] = {{{5, 0}, 0, 1}, {{7, 1}, 2, 2}, {{7, -1}, 1, 1},
                 {{7, 0}, 0, 0}, {{6, 0}, 0, 0}, {{0x80000000u, 0}, 4, 1}};
    for (const auto& c : cases)
    {
        const StateRange range = FindStateBehaviourRange(description, c.key);
        EXPECT_EQ(range.m_StartIndex, c.start) << c.key.m_StateID << "/" << c.key.m_LayerIndex;
        EXPECT_EQ(range.m_Count, c.count) << c.key.m_StateID << "/" << c.key.m_LayerIndex;
    }
    const int32_t entries[] = {1, 2, 4, 8, 16, 32, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetStateBehaviourMessageEntry(entries[i]), 21 + i);
    // Two bits at once name no single message, so there is no entry for them.
    EXPECT_EQ(GetStateBehaviourMessageEntry(3), -1);

    VanishingSender sender;
    sender.description = description;
    BehaviourMessageTarget target;
    InitBehaviourMessageTarget(target, &sender);
    EXPECT_FALSE(SendStateMachineMessage(target, 6, 0, kOnStateMachineEnter));
    // HasBehaviours would have turned the sender invalid. That it is still valid shows the send
    // gave up on state 6, which has no range, without asking.
    EXPECT_TRUE(IsBehaviourSenderValid(target));
}

// The same 0.1 s step is measured against the length of the source state or against plain seconds,
// and the share reached becomes the weight of the next slot.
TEST_F(StateMachineRunTest, ACrossFadeMovesByTheSourceDurationOrBySecondsAndWeighsBothSlots)
{
    const struct
    {
        const char* what;
        bool fixed;
        uint32_t sourceClip;
        // Progress as a share of the whole fade. With fixed seconds 0.1 of 0.5 s is 0.2, even
        // though the source clip lasts three seconds.
        float transitionTime;
    } cases[] = {// 0.1 s of a 1 s source is 0.1 of it: a fifth of a 0.5 cross-fade.
                 {"normalized over one second", false, 0, 0.2f},
                 // Of a 3 s source 0.1 s is a thirtieth.
                 {"normalized over three seconds", false, 1, 0.2f / 3.0f},
                 {"fixed seconds", true, 1, 0.2f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TransitionPlan fade = When(1, "Go", 0.5f);
        fade.fixedDuration = c.fixed;
        StateMachinePlan machine{{StatePlan{"A", {SingleClipTree(c.sourceClip)}, {fade}}, ClipState("B")}};
        ControllerRun run({{{"Go", kBoolValueType}}, {machine}, {LayerPlan{0}}}, Clips());
        run.SetBool("Go", true);
        // Only starts the fade. The progress measured further down comes entirely from the second
        // frame.
        run.Frame(0.1f);
        // The frame it fires it only starts.
        EXPECT_EQ(run.Memory(0).m_TransitionTime, 0.0f);
        EXPECT_EQ(run.Output(0).m_NextMessageSet, kStateMessagesEnter);
        ASSERT_NE(run.Leaf(0, 0, kNextStateSlot, 0), nullptr);
        EXPECT_EQ(run.Leaf(0, 0, kNextStateSlot, 0)->GetMessageSet(), kStateMessagesEnter);
        run.SetBool("Go", false);
        run.Frame(0.1f);
        const float w = c.transitionTime;
        EXPECT_NEAR(run.Memory(0).m_TransitionTime, w, 1e-5f);
        // The two slots always share a weight of 1: at 0.2 progress the source keeps 0.8.
        EXPECT_NEAR(Playable::GetInputWeight(run.Mixer(0, 0), kCurrentStateSlot), 1.0f - w, 1e-5f);
        EXPECT_NEAR(Playable::GetInputWeight(run.Mixer(0, 0), kNextStateSlot), w, 1e-5f);
        EXPECT_EQ(run.Output(0).m_NextMessageSet, kStateMessagesUpdate);
        EXPECT_EQ(run.Memory(0).m_MotionSetAutoWeightArray[0], 1.0f);
    }
}

// The fade is measured in source durations, and a state with speed 0 lasts infinitely long. Any
// step divided by that is 0, so the fade begins but never advances.
TEST_F(StateMachineRunTest, ACrossFadeOutOfAStoppedStateStandsStill)
{
    StatePlan stopped = ClipState("A", {When(1, "Go", 0.5f)});
    stopped.speed = 0.0f;
    ControllerRun run({{{"Go", kBoolValueType}}, {StateMachinePlan{{stopped, ClipState("B")}}}, {LayerPlan{0}}},
                      Clips());
    run.SetBool("Go", true);
    // The first frame fires the transition. The other three would each move it if the source had a
    // finite duration.
    for (int frame = 0; frame < 4; ++frame)
        run.Frame(0.1f);
    EXPECT_TRUE(std::isinf(run.Memory(0).m_CurrentStateDuration));
    EXPECT_TRUE(run.Memory(0).m_InTransition);
    EXPECT_EQ(run.Memory(0).m_TransitionTime, 0.0f);
    EXPECT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.0f);
}

// Every index field of a controller, so that a test can set one to anything.
std::vector<uint32_t*> ControllerIndexFields(ControllerConstant& c)
{
    // Points straight into the constant, so the list holds only while the constant stays in place.
    // The test below picks by position, so adding or reordering entries changes which fields its
    // fixed seed hits.
    std::vector<uint32_t*> fields;
    for (uint32_t l = 0; l < c.m_LayerCount; ++l)
    {
        fields.push_back(&c.m_LayerArray[l]->m_StateMachineIndex);
        fields.push_back(&c.m_LayerArray[l]->m_StateMachineMotionSetIndex);
    }
    for (uint32_t v = 0; v < c.m_Values->m_Count; ++v)
        fields.push_back(&c.m_Values->m_ValueArray[v].m_Index);
    for (uint32_t m = 0; m < c.m_StateMachineCount; ++m)
    {
        StateMachineConstant& machine = *c.m_StateMachineArray[m];
        fields.push_back(&machine.m_DefaultState);
        // Shared by the any-state list and the lists of the states, which hold the same type.
        // Selector entries have a type and destination field of their own and get a separate loop.
        auto addTransitions = [&](uint32_t count, OffsetPtr<OffsetPtr<TransitionConstant>>& list) {
            for (uint32_t t = 0; t < count; ++t)
                fields.push_back(&list[t]->m_DestinationState);
        };
        addTransitions(machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray);
        for (uint32_t s = 0; s < machine.m_SelectorStateConstantCount; ++s)
        {
            SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[s];
            for (uint32_t t = 0; t < selector.m_TransitionConstantCount; ++t)
                fields.push_back(&selector.m_TransitionConstantArray[t]->m_Destination);
        }
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            StateConstant& state = *machine.m_StateConstantArray[s];
            addTransitions(state.m_TransitionConstantCount, state.m_TransitionConstantArray);
            for (uint32_t i = 0; i < state.m_BlendTreeConstantIndexCount; ++i)
                fields.push_back(reinterpret_cast<uint32_t*>(&state.m_BlendTreeConstantIndexArray[i]));
            for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
            {
                BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[t];
                for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
                {
                    BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
                    fields.push_back(&node.m_ClipID);
                    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
                        fields.push_back(&node.m_ChildIndices[k]);
                }
            }
        }
    }
    return fields;
}

// Overwrites one random index per round. Validation must either refuse the controller with a
// single log entry or let through one that can be run.
TEST_F(StateMachineRunTest, ControllersWithAnyIndexChangedAreRefusedOrRunSafely)
{
    // The plan is broad on purpose: a blend of two clips, a second motion set, a selector, an
    // any-state transition and a synced layer, so that each kind of index field occurs.
    StatePlan move{"Move",
                   {Blend1dTree("Speed", {0, 1}, {0, 1}), SingleClipTree(1)},
                   {When(SelectorDestination(0), "Jump", 0.25f)}};
    StateMachinePlan machine{{StatePlan{"Idle", {SingleClipTree(0)}, {When(1, "Go", 0.25f)}}, move},
                             {When(0, "Reset", 0.25f)},
                             {SelectorPlan{"Base.Sub", true, {{1, {{kConditionIf, "Jump"}}}, {0, {}}}}},
                             0,
                             2};
    const ControllerPlan plan{{{"Speed", kFloatValueType, 0.5f},
                               {"Jump", kTriggerValueType},
                               {"Go", kBoolValueType},
                               {"Reset", kBoolValueType}},
                              {machine},
                              {LayerPlan{0}, LayerPlan{0, 1, 1.0f, true}}};
    // Small values that are valid for some fields and just out of range for others, then large
    // ones up to the signed and unsigned 32-bit limits.
    const uint32_t kValues[] = {0, 1, 2, 3, 5, 30000, 30001, 30002, 0x7fffffffu, 0xffffffffu};
    // The seed is fixed and the engine's sequence is set by the standard. Taking remainders
    // instead of using a distribution keeps the picks the same across standard libraries.
    std::mt19937 random(11);
    int refused = 0;
    for (int round = 0; round < 300; ++round)
    {
        const uint32_t value = kValues[random() % std::size(kValues)];
        size_t fieldIndex = 0;
        bool valid = false;
        // Created before the run, because validation happens while the run is being constructed.
        kestrum::test::LogEntryRecorder log;
        // The callback changes the finished constant and validates it before any frame. It fills
        // fieldIndex and valid by reference, so both are set once the constructor returns.
        ControllerRun run(plan, Clips(), [&](ControllerConstant& constant) {
            std::vector<uint32_t*> fields = ControllerIndexFields(constant);
            fieldIndex = random() % fields.size();
            *fields[fieldIndex] = value;
            // The 2 matches the number of clips handed to the run.
            valid = ValidateControllerConstant(constant, 2);
        });
        SCOPED_TRACE(testing::Message() << "field " << fieldIndex << " = " << value);
        if (!valid)
        {
            ++refused;
            EXPECT_EQ(log.Count(), 1);
            // A refused controller is never run, as its index may point outside its arrays.
            continue;
        }
        // What passes runs through jumps, transitions and selectors without reading past anything.
        for (const char* flag : {"Go", "Jump", "Reset", "Go"})
        {
            // The bools stay set from one pass to the next, so later passes run with several
            // transitions ready at once.
            run.SetBool(flag, true);
            for (int frame = 0; frame < 3; ++frame)
                run.Frame(0.2f);
        }
        // The machine has two states, so whatever path was taken has to end in state 0 or 1.
        EXPECT_LT(run.Memory(0).m_CurrentStateIndex, 2u);
    }
    // Without at least one refusal the loop would have shown nothing about the validation.
    EXPECT_GT(refused, 0);
}
}
