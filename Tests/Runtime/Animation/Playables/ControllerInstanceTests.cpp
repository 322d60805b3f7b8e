// A running controller without its playable: parameter requests and their codes, layer and state
// requests with their warnings, and state machine updates with triggers and layer weights.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Playables/ControllerInstance.h"
#include "Runtime/Animation/Playables/ControllerParameters.h"
#include "Runtime/Animation/Playables/ControllerStateQueries.h"
#include "Tests/Support/Animation/ControllerRun.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace controller_instance_tests
{
using namespace halvorn;
using Status = ControllerParameterStatus;

// A controller run through the instance routines, with the test doubles for the state playables.
class InstanceRun
{
public:
    // adjust gets the built constant before the instance is created from it, so a test can put in
    // indices that the plan itself would not produce. Without it the constant is used as built.
    InstanceRun(const ControllerPlan& plan, std::vector<AnimationClip*> clips,
                const std::function<void(ControllerConstant&)>& adjust = {})
        : controller(plan),
          m_Clips(std::move(clips)),
          m_Allocator(MemoryLabel::Animation)
    {
        if (adjust)
            adjust(controller.Get());
        const ControllerConstant& constant = controller.Get();
        // The result is kept rather than checked, since a constructor cannot use ASSERT_TRUE; a
        // test that depends on it looks at created.
        created = CreateControllerInstance(instance, constant, m_Allocator);
        for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
        {
            std::vector<Playable*>& made =
                m_Playables.MakeMotionSetMixers(constant.m_StateMachineArray[i]->m_MotionSetCount);
            // Takes the last m_MotionSetCount entries of the returned list, which are the mixers
            // for this machine, and copies them into a table of its own. A machine with two motion
            // sets gets a table of two.
            m_Tables.emplace_back(made.end() - constant.m_StateMachineArray[i]->m_MotionSetCount, made.end());
        }
        // Runs after the loop above so that the pointers are taken from finished tables. The
        // entries are in state machine order, not layer order.
        for (std::vector<Playable*>& table : m_Tables)
            m_TablePointers.push_back(table.data());
    }
    // The destructor body runs before the members are destroyed, so the allocator and the
    // controller are both still there for the release.
    ~InstanceRun() { ReleaseControllerInstance(instance, m_Allocator); }

    // Runs one update of the state machines, with no playable or animator involved, and passes on
    // its result. The clip list and the mixer tables are the same in each frame; just the time
    // step differs.
    bool Frame(float deltaTime)
    {
        ControllerUpdate update;
        update.deltaTime = deltaTime;
        update.clips = ControllerClipList{m_Clips.data(), static_cast<uint32_t>(m_Clips.size())};
        update.motionSetMixers = m_TablePointers.data();
        update.playables = &m_Playables;
        return UpdateControllerStateMachines(instance, update);
    }
    // The index is that of the state machine, not of the layer. In ThreeLayerController, layer 2
    // plays machine 1, so its memory is Memory(1).
    StateMachineMemory& Memory(uint32_t machine) { return *instance.memory->m_StateMachineMemory[machine]; }

    // Declared before instance, which is created from its constant, so it is also destroyed after
    // it.
    BuiltController controller;
    ControllerInstance instance;
    bool created = false;

private:
    std::vector<AnimationClip*> m_Clips;
    memory::HalvornAllocator m_Allocator;
    StatePlayableAllocatorDouble m_Playables;
    std::vector<std::vector<Playable*>> m_Tables;
    std::vector<Playable* const*> m_TablePointers;
};

// Supplies a clip of one second as clip 0. With a state speed of 1, normalised time then equals
// the seconds played, which is why the tests can compare times directly with the frame steps.
class ControllerInstanceTest : public kestrum::test::SerializedFileTestBase
{
protected:
    void SetUp() override
    {
        kestrum::test::SerializedFileTestBase::SetUp();
        ReadClipOfLength(*oneSecond, 1.0f);
    }
    // The pointer refers to a member of the fixture, so it stays valid for the whole test body.
    std::vector<AnimationClip*> Clips() { return {&*oneSecond}; }

    kestrum::test::Produced<AnimationClip> oneSecond;
};

StatePlan PlayingState(const char* name, std::vector<TransitionPlan> transitions = {})
{
    return StatePlan{name, {SingleClipTree(0)}, std::move(transitions)};
}

// A transition with a single condition and no duration of its own; the other fields keep the
// plan's defaults.
TransitionPlan WhenSet(uint32_t destination, const char* parameter)
{
    return TransitionPlan{destination, {{kConditionIf, parameter}}};
}

uint32_t Id(const char* name)
{
    return ControllerNameID(name);
}

// The order matters: it gives the parameter indices, Speed 0, Count 1, Grounded 2 and Jump 3,
// which the curve tables and the edits to m_ValueArray below rely on. The third field is the start
// value, so Count starts at 3 and Grounded at true.
ControllerPlan ParameterController()
{
    return ControllerPlan{{{"Speed", kFloatValueType, 0.5f},
                           {"Count", kIntValueType, 3.0f},
                           {"Grounded", kBoolValueType, 1.0f},
                           {"Jump", kTriggerValueType}},
                          {StateMachinePlan{{PlayingState("Idle")}}},
                          {LayerPlan{0}}};
}

TEST_F(ControllerInstanceTest, ParameterRequestsAnswerWithTheirCodeAndFailedReadsGiveZero)
{
    InstanceRun run(ParameterController(), Clips());
    ASSERT_TRUE(run.created);
    ControllerInstance& instance = run.instance;
    // The start values differ from what the reads should give, so a read that writes nothing would
    // be noticed.
    float f = -1.0f;
    int32_t i = -1;
    bool b = true;
    const struct
    {
        const char* what;
        std::function<Status()> request;
        Status expected;
    } cases[] = {
        {"float read", [&] { return GetControllerFloat(instance, Id("Speed"), f); }, Status::kDone},
        {"float write", [&] { return SetControllerFloat(instance, Id("Speed"), 2.0f); }, Status::kDone},
        {"int write", [&] { return SetControllerInteger(instance, Id("Count"), 7); }, Status::kDone},
        {"bool write", [&] { return SetControllerBool(instance, Id("Grounded"), false); }, Status::kDone},
        {"trigger as bool", [&] { return SetControllerBool(instance, Id("Jump"), true); }, Status::kDone},
        {"float on an int", [&] { return SetControllerFloat(instance, Id("Count"), 1.0f); }, Status::kTypeMismatch},
        {"int on a bool", [&] { return SetControllerInteger(instance, Id("Grounded"), 1); }, Status::kTypeMismatch},
        {"bool on a float", [&] { return SetControllerBool(instance, Id("Speed"), true); }, Status::kTypeMismatch},
        {"missing", [&] { return SetControllerFloat(instance, Id("Nothing"), 1.0f); }, Status::kMissing},
    };
    // The requests run in table order and their writes stay. The checks after the loop read back
    // the 2.0 and the 7 written here, and show that the later mismatched requests did not replace
    // them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.request(), c.expected);
    }
    EXPECT_EQ(GetControllerFloat(instance, Id("Speed"), f), Status::kDone);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(GetControllerInteger(instance, Id("Count"), i), Status::kDone);
    EXPECT_EQ(i, 7);
    // A trigger reads as a bool. It is still set because no update has run that could consume it.
    EXPECT_EQ(GetControllerBool(instance, Id("Jump"), b), Status::kDone);
    EXPECT_TRUE(b);
    EXPECT_EQ(GetControllerBool(instance, Id("Grounded"), b), Status::kDone);
    EXPECT_FALSE(b);

    // Failed reads write zero.
    f = 9.0f;
    EXPECT_EQ(GetControllerFloat(instance, Id("Count"), f), Status::kTypeMismatch);
    EXPECT_EQ(f, 0.0f);
    i = 9;
    EXPECT_EQ(GetControllerInteger(instance, Id("Nothing"), i), Status::kMissing);
    EXPECT_EQ(i, 0);
    // The mismatched write changed nothing.
    EXPECT_EQ(instance.memory->m_Values->m_IntValues[0], 7);

    // An instance that was never created from a controller answers kNotValid instead of reaching
    // into missing memory, and a read still clears its output: b goes from true to false.
    ControllerInstance empty;
    b = true;
    EXPECT_EQ(SetControllerFloat(empty, Id("Speed"), 1.0f), Status::kNotValid);
    EXPECT_EQ(GetControllerBool(empty, Id("Grounded"), b), Status::kNotValid);
    EXPECT_FALSE(b);
}

TEST_F(ControllerInstanceTest, ACurveDrivenParameterRefusesWritesAndTakesTheEvaluatedValue)
{
    InstanceRun run(ParameterController(), Clips());
    ControllerInstance& instance = run.instance;
    // Speed (parameter 0) follows float 1 of the animator's values.
    const int32_t curves[] = {1, -1, -1, -1};
    // The instance now refers to a local array with one entry for each parameter. An entry of -1
    // means that no curve drives it.
    instance.parameterCurves = curves;
    instance.parameterCurveCount = 4;
    // Refused because entry 0 is not -1. The read that follows still works and gives the start
    // value 0.5, so the write left no trace.
    EXPECT_EQ(SetControllerFloat(instance, Id("Speed"), 2.0f), Status::kDrivenByCurve);
    float f = 0.0f;
    EXPECT_EQ(GetControllerFloat(instance, Id("Speed"), f), Status::kDone);
    EXPECT_EQ(f, 0.5f);
    // Count has the entry -1, so it stays open to writes while Speed is driven.
    EXPECT_EQ(SetControllerInteger(instance, Id("Count"), 4), Status::kDone);

    float evaluatedFloats[] = {0.0f, 0.75f};
    ValueArray evaluated{};
    evaluated.m_FloatCount = 2;
    evaluated.m_FloatValues = evaluatedFloats;
    // Entry 0 of the curves is 1, so Speed takes evaluatedFloats[1], which is 0.75. The 0.0 in
    // front of it tells a wrong index apart from the right one.
    CopyParameterCurveValues(evaluated, instance);
    EXPECT_EQ(GetControllerFloat(instance, Id("Speed"), f), Status::kDone);
    EXPECT_EQ(f, 0.75f);

    // A curve index past the evaluated values is left alone.
    const int32_t beyond[] = {5, -1, -1, -1};
    instance.parameterCurves = beyond;
    // Index 5 is past the 2 evaluated floats, so nothing is copied and Speed keeps the 0.75 from
    // the copy before.
    CopyParameterCurveValues(evaluated, instance);
    EXPECT_EQ(instance.memory->m_Values->m_FloatValues[0], 0.75f);
    // The arrays are declared after run and so are gone before its destructor releases the
    // instance; the pointer must not outlive them.
    instance.parameterCurves = nullptr;
}

TEST_F(ControllerInstanceTest, AParameterIndexPastItsKindFromTheFileIsRefusedNotWritten)
{
    InstanceRun run(ParameterController(), Clips(), [](ControllerConstant& constant) {
        // Speed is the one float parameter, so its valid index is 0. The name and the type still
        // match; the index alone makes the requests fail.
        constant.m_Values->m_ValueArray[0].m_Index = 5;
        constant.m_Values->m_ValueArray[2].m_Index = 9;
    });
    float f = 1.0f;
    EXPECT_EQ(SetControllerFloat(run.instance, Id("Speed"), 2.0f), Status::kMissing);
    EXPECT_EQ(GetControllerFloat(run.instance, Id("Speed"), f), Status::kMissing);
    // A read refused for its index also writes zero, in place of the 1.0 that f held.
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(SetControllerBool(run.instance, Id("Grounded"), true), Status::kMissing);
    // The start value is unchanged, so the refused write did not land in the valid slot either.
    EXPECT_EQ(run.instance.memory->m_Values->m_FloatValues[0], 0.5f);
}

TEST_F(ControllerInstanceTest, AConsumedTriggerIsFalseAfterTheUpdateAndAnUnusedOneStaysSet)
{
    // Jump is the condition for leaving Idle, while Wave is used by no transition. The update may
    // therefore consume the first but has no reason to clear the second.
    ControllerPlan plan{{{"Jump", kTriggerValueType}, {"Wave", kTriggerValueType}},
                        {StateMachinePlan{{PlayingState("Idle", {WhenSet(1, "Jump")}), PlayingState("Air")}}},
                        {LayerPlan{0}}};
    InstanceRun run(plan, Clips());
    SetControllerBool(run.instance, Id("Jump"), true);
    SetControllerBool(run.instance, Id("Wave"), true);
    ASSERT_TRUE(run.Frame(0.1f));
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 1u);
    // Each starts as the opposite of the expected answer, so the checks depend on the reads having
    // written.
    bool jump = true, wave = false;
    GetControllerBool(run.instance, Id("Jump"), jump);
    GetControllerBool(run.instance, Id("Wave"), wave);
    EXPECT_FALSE(jump);
    EXPECT_TRUE(wave);
}

TEST_F(ControllerInstanceTest, LayerZeroMixesAtOneAndOtherLayersAtStateWeightTimesLayerWeight)
{
    StateMachinePlan machine{{PlayingState("Idle")}};
    // Layer 0 is given the weight 0.25 on purpose: the result of 1 shows that its own weight is
    // ignored.
    ControllerPlan plan{{}, {machine, machine}, {LayerPlan{0, 0, 0.25f}, LayerPlan{1, 0, 0.5f}}};
    InstanceRun run(plan, Clips());
    // Before any update no state plays on layer 1.
    EXPECT_EQ(GetControllerLayerMixerWeight(run.instance, 0), 1.0f);
    // With no state playing, the state weight is 0, and 0 times 0.5 is 0.
    EXPECT_EQ(GetControllerLayerMixerWeight(run.instance, 1), 0.0f);
    run.Frame(0.1f);
    EXPECT_EQ(GetControllerLayerMixerWeight(run.instance, 0), 1.0f);
    // The state now plays at full weight, so the product is 1 times 0.5.
    EXPECT_EQ(GetControllerLayerMixerWeight(run.instance, 1), 0.5f);
    // There are two layers, so index 2 is past the end and gives 0.
    EXPECT_EQ(GetControllerLayerMixerWeight(run.instance, 2), 0.0f);
}

// Three layers: 0 and 2 own state machines, 1 is synchronised to 0.
ControllerPlan ThreeLayerController()
{
    StateMachinePlan base{{PlayingState("Idle"), PlayingState("Run")}};
    // One motion set for layer 0 and one for layer 1, which plays the same machine through motion
    // set 1. That non-zero motion set is what makes layer 1 a synchronised layer.
    base.motionSetCount = 2;
    StateMachinePlan upper{{PlayingState("Wave")}};
    return ControllerPlan{{}, {base, upper}, {LayerPlan{0}, LayerPlan{0, 1}, LayerPlan{1}}};
}

TEST_F(ControllerInstanceTest, LayerAndStateRequestsThatCannotBeMetWarnAndFail)
{
    InstanceRun run(ThreeLayerController(), Clips(), [](ControllerConstant& constant) {
        // "Wave" is left only on the synchronised layer: layer 2 plays the base machine too.
        constant.m_LayerArray[1]->m_StateMachineIndex = 1;
        // The motion set indices are untouched, so layer 1 still counts as synchronised although
        // it now points to the machine with "Wave". The search with layer -1 must pass over it,
        // which is why "Wave" is not found below.
        constant.m_LayerArray[2]->m_StateMachineIndex = 0;
    });
    const struct
    {
        int32_t layer;
        const char* state;
        const char* warning;
    } cases[] = {
        {5, "Idle", "Invalid Layer Index '5'"},
        {-2, "Idle", "Invalid Layer Index '-2'"},
        {-1, "Nowhere", "Animator.GotoState: State could not be found"},
        {-1, "Wave", "Animator.GotoState: State could not be found"},
        {1, "Idle", "Calling Animator.GotoState on Synchronize layer"},
    };
    // Layer -1 asks for a search, whereas -2 is simply invalid. In the last case layer 1 plays a
    // machine without "Idle", yet the warning is about the synchronised layer, so that check comes
    // before the state is looked up.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.warning);
        // A new recorder for each case, so the count of 1 covers that case alone.
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(GotoControllerState(run.instance, c.layer, Id(c.state), 0.0f));
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, c.warning);
    }
    kestrum::test::LogEntryRecorder log;
    AnimatorStateInfo info{};
    // Index 3 is the first one past the three layers. This and the two queries after it warn once
    // each, which makes the count of 3.
    EXPECT_FALSE(GetControllerStateInfo(run.instance, 3, ControllerStateSlot::kCurrent, info));
    EXPECT_FALSE(ControllerHasState(run.instance, 3, Id("Idle")));
    EXPECT_FALSE(IsControllerLayerInTransition(run.instance, 3));
    EXPECT_EQ(log.Count(), 3);
    EXPECT_EQ(log.Entries()[0].message, "Invalid Layer Index '3'");
}

TEST_F(ControllerInstanceTest, LayersWithoutAUsableStateMachineRefuseGotoSilentlyOrWithAWarning)
{
    // Two unusable indices with different outcomes: 0xffffffff on layer 0 fails without a word,
    // while 7, past the two machines there are, fails with a warning.
    InstanceRun run(ThreeLayerController(), Clips(), [](ControllerConstant& constant) {
        constant.m_LayerArray[0]->m_StateMachineIndex = 0xffffffffu;
        constant.m_LayerArray[2]->m_StateMachineIndex = 7;
    });
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(GotoControllerState(run.instance, 0, Id("Idle"), 0.0f));
    EXPECT_EQ(log.Count(), 0);
    EXPECT_FALSE(GotoControllerState(run.instance, 2, Id("Wave"), 0.0f));
    // The silent request above added nothing, so this entry belongs to the request on layer 2.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Animator.GotoState: Cannot find statemachine");
}

TEST_F(ControllerInstanceTest, GotoWithLayerMinusOneFindsTheFirstOwningLayerWithTheState)
{
    InstanceRun run(ThreeLayerController(), Clips());
    // Layer 0 has just Idle and Run and layer 1 is synchronised, so the search ends at layer 2.
    EXPECT_TRUE(GotoControllerState(run.instance, -1, Id("Wave"), 0.25f));
    EXPECT_TRUE(run.Memory(1).m_ActiveGotoState);
    EXPECT_FALSE(run.Memory(0).m_ActiveGotoState);
    // The request is stored by layer, here 2, while the active flag is kept by state machine, here
    // 1. Mixing up the two indices would read another layer's request.
    EXPECT_EQ(run.instance.input->m_GotoStateInfos[2].m_StateID, Id("Wave"));
    EXPECT_EQ(run.instance.input->m_GotoStateInfos[2].m_NormalizedTime, 0.25f);
    // Id 0 is layer 0.
    EXPECT_TRUE(GotoControllerState(run.instance, -1, 0, 0.5f));
    // The request with state ID 0 named neither a layer nor a state and still became active on
    // machine 0.
    EXPECT_TRUE(run.Memory(0).m_ActiveGotoState);
    EXPECT_TRUE(ControllerHasState(run.instance, 0, Id("Run")));
    // Run belongs to machine 0 and layer 2 plays machine 1: the question is put to the given
    // layer, with no search through the others.
    EXPECT_FALSE(ControllerHasState(run.instance, 2, Id("Run")));
}

TEST_F(ControllerInstanceTest, PlayingTheCurrentStateAtMinusInfinityKeepsItAndAtZeroRestartsIt)
{
    InstanceRun run(ThreeLayerController(), Clips());
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    for (int frame = 0; frame < 3; ++frame)
        run.Frame(0.25f);
    // Three frames of 0.25 on a clip of one second.
    ASSERT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.75f);
    EXPECT_TRUE(GotoControllerState(run.instance, 0, Id("Idle"), minusInfinity));
    // The request succeeds but starts nothing, since Idle already plays. The next frame therefore
    // simply continues: 0.75 plus 0.125 is 0.875.
    EXPECT_FALSE(run.Memory(0).m_ActiveGotoState);
    run.Frame(0.125f);
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.875f);

    EXPECT_TRUE(GotoControllerState(run.instance, 0, Id("Idle"), 0.0f));
    run.Frame(0.125f);
    // Time 0 is a real request even for the state that is playing. The frame that carries it out
    // lands on the requested time and does not add its own 0.125.
    EXPECT_FLOAT_EQ(run.Memory(0).m_CurrentStatePreviousTime, 0.0f);

    // Another state at minus infinity starts at 0.
    EXPECT_TRUE(GotoControllerState(run.instance, 0, Id("Run"), minusInfinity));
    // The infinity is replaced when the request is stored, so it never gets into the state's time.
    EXPECT_EQ(run.instance.input->m_GotoStateInfos[0].m_NormalizedTime, 0.0f);
    run.Frame(0.125f);
    EXPECT_EQ(run.Memory(0).m_CurrentStateIndex, 1u);
}

TEST_F(ControllerInstanceTest, StateInfoTellsTheCurrentStateAndTheNextOnlyDuringATransition)
{
    // With a duration of 0.5 the transition is still under way after the single frame run below.
    // Go is a bool, so unlike a trigger it is not consumed.
    StatePlan idle = PlayingState("Idle", {TransitionPlan{1, {{kConditionIf, "Go"}}, 0.5f}});
    idle.tag = "Calm";
    idle.speed = 2.0f;
    StatePlan run = PlayingState("Run");
    run.loop = false;
    ControllerPlan plan{{{"Go", kBoolValueType}}, {StateMachinePlan{{idle, run}}}, {LayerPlan{0}}};
    InstanceRun controller(plan, Clips());
    controller.Frame(0.125f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(GetControllerStateInfo(controller.instance, 0, ControllerStateSlot::kCurrent, info));
    const StateConstant& state = controller.controller.State(0, 0);
    EXPECT_EQ(info.ownNameHash, static_cast<int32_t>(state.m_NameID));
    EXPECT_EQ(info.pathHash, static_cast<int32_t>(state.m_PathID));
    EXPECT_EQ(info.fullPathHash, static_cast<int32_t>(state.m_FullPathID));
    // A frame of 0.125 at speed 2 covers 0.25 of the clip. The length is likewise divided by the
    // speed: 1 second over 2 gives the 0.5 checked next.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_EQ(info.speed, 2.0f);
    EXPECT_EQ(info.speedFactor, 1.0f);
    // The tag is compared by its name ID, in the same way as the state names.
    EXPECT_EQ(info.tagNameHash, static_cast<int32_t>(Id("Calm")));
    EXPECT_EQ(info.loop, 1);
    EXPECT_FALSE(GetControllerStateInfo(controller.instance, 0, ControllerStateSlot::kNext, info));
    // info still held Idle's values from the successful request above, so the 0 shows that a
    // failed request clears it.
    EXPECT_EQ(info.fullPathHash, 0);
    EXPECT_FALSE(IsControllerLayerInTransition(controller.instance, 0));

    SetControllerBool(controller.instance, Id("Go"), true);
    controller.Frame(0.125f);
    // The frame that sees Go set already counts as part of the transition.
    EXPECT_TRUE(IsControllerLayerInTransition(controller.instance, 0));
    ASSERT_TRUE(GetControllerStateInfo(controller.instance, 0, ControllerStateSlot::kNext, info));
    EXPECT_EQ(info.fullPathHash, static_cast<int32_t>(controller.controller.State(0, 1).m_FullPathID));
    // Idle loops and Run does not, so 0 confirms that the answer describes the state being
    // entered.
    EXPECT_EQ(info.loop, 0);
}
}
