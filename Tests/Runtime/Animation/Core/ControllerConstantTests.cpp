// Conditions, state lookup and the checks a controller passes before it runs.

#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Tests/Support/Animation/ControllerBuilder.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace controller_constant_tests
{
using namespace halvorn;

TEST(ControllerConditionTest, ModesHoldOnlyForTheParameterTypesTheyFit)
{
    // The tested conditions read these default values: F 0.5, I 2, B set and T not set. The single
    // state and layer just complete the plan.
    BuiltController controller({{{"F", kFloatValueType, 0.5f},
                                 {"I", kIntValueType, 2.0f},
                                 {"B", kBoolValueType, 1.0f},
                                 {"T", kTriggerValueType, 0.0f}},
                                {StateMachinePlan{{StatePlan{"Idle"}}}},
                                {LayerPlan{0}}});
    const ValueArrayConstant& description = *controller.Get().m_Values;
    const ValueArray& values = *controller.Get().m_DefaultValues;
    const struct
    {
        // Never, exit time and the unknown mode 8 do not hold even on a bool that is set.
        uint32_t mode;
        // The type must fit the mode: If and IfNot take bools and triggers, Greater and Less take
        // floats and ints, Equals and NotEqual take ints. A misfit is false and not the opposite
        // of its partner: on F, 0.5 equals 0.5 and differs from 0, yet both rows expect false. An
        // unknown parameter is false as well.
        const char* parameter;
        // A float for ints too. I = 2 must be less than 2.5, which would fail if the threshold
        // were first cut down to 2.
        float threshold;
        bool holds;
    } cases[] = {{kConditionNever, "B", 0, false},
                 {kConditionExitTime, "B", 0, false},
                 {8, "B", 0, false},
                 {kConditionIf, "Missing", 0, false},
                 {kConditionIf, "B", 0, true},
                 {kConditionIfNot, "B", 0, false},
                 {kConditionIf, "T", 0, false},
                 {kConditionIfNot, "T", 0, true},
                 {kConditionGreater, "B", 0, false},
                 {kConditionGreater, "F", 0.25f, true},
                 {kConditionLess, "F", 0.25f, false},
                 {kConditionEquals, "F", 0.5f, false},
                 {kConditionNotEqual, "F", 0.0f, false},
                 {kConditionEquals, "I", 2.0f, true},
                 {kConditionNotEqual, "I", 2.0f, false},
                 {kConditionGreater, "I", 1.5f, true},
                 {kConditionLess, "I", 2.5f, true},
                 {kConditionIf, "I", 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << c.parameter);
        // The parameter is named by its ID, which is looked up in the description; the value
        // itself comes from the value array.
        const ConditionConstant condition{c.mode, ControllerNameID(c.parameter), c.threshold, 0.0f};
        EXPECT_EQ(EvaluateCondition(condition, description, values), c.holds);
    }
}

TEST(ControllerConstantTest, StatesAreFoundByFullPathPathOrNameAndTreesByMotionSet)
{
    // A tree for motion set 0 and an empty entry for set 1.
    StatePlan walk{"Walk", {SingleClipTree(0), {}}};
    // Both layers run machine 0, the second with motion set 1, hence the two motion sets in the
    // machine's plan.
    BuiltController controller(
        {{},
         {StateMachinePlan{{StatePlan{"Idle", {SingleClipTree(0), SingleClipTree(0)}}, walk}, {}, {}, 0, 2}},
         {LayerPlan{0}, LayerPlan{0, 1}}});
    const StateMachineConstant& machine = controller.Machine(0);
    // The plain name, the path with its machine and the full path with its layer each lead to
    // index 1. An ID that fits none of them gives -1.
    EXPECT_EQ(FindStateIndex(machine, ControllerNameID("Walk")), 1);
    EXPECT_EQ(FindStateIndex(machine, ControllerNameID("Base.Walk")), 1);
    EXPECT_EQ(FindStateIndex(machine, ControllerNameID("Layer.Base.Walk")), 1);
    EXPECT_EQ(FindStateIndex(machine, ControllerNameID("Run")), -1);
    EXPECT_NE(GetStateBlendTree(controller.State(0, 1), 0), nullptr);
    EXPECT_EQ(GetStateBlendTree(controller.State(0, 1), 1), nullptr);
    // Set 7 lies past the two motion sets and gives null like a missing tree, so callers have one
    // case to handle.
    EXPECT_EQ(GetStateBlendTree(controller.State(0, 1), 7), nullptr);
    // An empty motion set does not make the controller invalid. The second argument is the number
    // of clips: the trees use clip 0, so 1 is enough.
    EXPECT_TRUE(ValidateControllerConstant(controller.Get(), 1));
}

// A valid controller with two layers on one machine, selectors and a 1D tree, and a way to break it.
ControllerPlan ValidControllerPlan()
{
    // Becomes three nodes: node 0 blends, and nodes 1 and 2 are the leaves for clips 0 and 1. The
    // corruption table addresses them by these positions.
    StatePlan move{"Move", {Blend1dTree("Speed", {0, 1}, {0, 1})}};
    // Leads to selector 0 and not straight to a state, so both kinds of destination are present.
    move.transitions = {TransitionPlan{SelectorDestination(0), {{kConditionIf, "Jump"}}}};
    // The counts here set the limits the table steps over: two states, one selector, default state
    // 0 and two motion sets.
    StateMachinePlan machine{{StatePlan{"Idle", {SingleClipTree(0)}, {TransitionPlan{1}}}, move},
                             {TransitionPlan{0, {{kConditionIf, "Reset"}}}},
                             {SelectorPlan{"Base.Sub", true, {{0, {}}}}},
                             0,
                             2};
    // The order matters to the table: Jump is parameter 1 and Reset parameter 2. Triggers share
    // the bool storage, Jump in slot 0 and Reset in slot 1, so moving Jump to slot 1 collides with
    // Reset.
    return {{{"Speed", kFloatValueType}, {"Jump", kTriggerValueType}, {"Reset", kBoolValueType}},
            {machine},
            {LayerPlan{0}, LayerPlan{0, 1}}};
}

TEST(ControllerConstantTest, CorruptedControllersAreRefusedNamingTheFirstBadField)
{
    const struct
    {
        const char* what;
        // Changes one field of a freshly built controller in place, leaving the rest valid.
        std::function<void(ControllerConstant&)> corrupt;
        // Part of the message that has to be logged, with the bad value or index where the row
        // gives one.
        const char* field;
    } cases[] = {
        {"layer machine", [](ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineIndex = 3; },
         "m_StateMachineIndex"},
        {"shared motion set", [](ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineMotionSetIndex = 0; },
         "m_StateMachineMotionSetIndex"},
        {"default state", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 2; },
         "m_DefaultState"},
        {"destination",
         [](ControllerConstant& c) {
             // The states are 0 and 1, so 2 is the first destination that names none.
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 2;
         },
         "destination 2"},
        {"selector destination",
         [](ControllerConstant& c) {
             // Selector destinations start at 30000, so selector 1 is 30001. The machine has just
             // selector 0.
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_TransitionConstantArray[0]->m_DestinationState =
                 SelectorDestination(1);
         },
         "destination 30001"},
        {"tree index",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantIndexArray[0] = 4;
         },
         "m_BlendTreeConstantIndexArray entry 0"},
        {"index count",
         [](ControllerConstant& c) {
             // A state needs one index per motion set, and the machine has two.
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantIndexCount = 1;
         },
         "m_BlendTreeConstantIndexArray has 1"},
        {"child before parent",
         [](ControllerConstant& c) {
             // Makes the root its own child. Children must come after their parent, which is what
             // lets a walk down the tree end.
             c.m_StateMachineArray[0]
                 ->m_StateConstantArray[1]
                 ->m_BlendTreeConstantArray[0]
                 ->m_NodeArray[0]
                 ->m_ChildIndices[1] = 0;
         },
         "child 1 is node 0"},
        {"clip",
         [](ControllerConstant& c) {
             // Node 2 is the second leaf. Two clips are passed to the check, so valid IDs are 0
             // and 1.
             c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[2]->m_ClipID =
                 5;
         },
         "m_ClipID 5"},
        {"thresholds",
         [](ControllerConstant& c) {
             // The node has two children and needs a threshold for each.
             c.m_StateMachineArray[0]
                 ->m_StateConstantArray[1]
                 ->m_BlendTreeConstantArray[0]
                 ->m_NodeArray[0]
                 ->m_Blend1dData->m_ChildThresholdCount = 1;
         },
         "m_Blend1dData"},
        {"trigger slot past the bools", [](ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Index = 5; },
         "lacks slot 5"},
        {"trigger on a bool's slot", [](ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Index = 1; },
         "parameters 1 and 2 one slot"},
        {"default values", [](ControllerConstant& c) { c.m_DefaultValues->m_BoolCount = 1; }, "m_DefaultValues"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each row because the corruption edits the controller itself.
        BuiltController controller(ValidControllerPlan());
        // Shows the controller is accepted beforehand, so the later refusal can come from nothing
        // but the corrupted field.
        ASSERT_TRUE(ValidateControllerConstant(controller.Get(), 2));
        c.corrupt(controller.Get());
        // Created after the first check and the corruption, so that it collects just what the
        // second check logs.
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(ValidateControllerConstant(controller.Get(), 2));
        // One message, because the check stops at the first bad field and does not list what
        // follows from it.
        ASSERT_EQ(log.Count(), 1);
        const std::string message = log.Entries()[0].message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
}

TEST(ControllerConstantTest, TheOldLayerFieldNamesReadIntoTheCurrentOnes)
{
    // Fills the global registry and therefore has to run before the lookups.
    RegisterControllerConstantRenames();
    for (const char* field : {"m_LayerCount", "m_LayerArray"})
    {
        const FieldRenameRegistry::OldNameSet* old = GetFieldRenameRegistry().Find("ControllerConstant", field);
        // Stops the test before the pointer is used below.
        ASSERT_NE(old, nullptr) << field;
        EXPECT_EQ(old->size(), 1u) << field;
    }
    // The state's path ID was once its plain ID.
    const FieldRenameRegistry::OldNameSet* path = GetFieldRenameRegistry().Find("StateConstant", "m_PathID");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->count("m_ID"), 1u);
}

TEST(ControllerConstantTest, RunTimeRecordsReleaseTheirArraysOnly)
{
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Raw memory from the allocator; the assignment that follows gives every field a value, so
    // releasing the state meets no stray pointers or counts.
    auto* state = static_cast<StateConstant*>(allocator.Allocate(sizeof(StateConstant), 8));
    *state = StateConstant{};
    state->m_TransitionConstantCount = 1;
    state->m_TransitionConstantArray =
        static_cast<OffsetPtr<TransitionConstant>*>(allocator.Allocate(sizeof(OffsetPtr<TransitionConstant>), 8));
    TransitionConstant kept{};
    // Points at a local on the stack. Releasing the transition along with the array would hand the
    // allocator memory it never gave out.
    state->m_TransitionConstantArray[0] = &kept;
    DestroyStateConstant(state, allocator);
    // Null is accepted by all three release functions and does nothing.
    DestroyStateConstant(nullptr, allocator);
    DestroyStateMachineConstant(nullptr, allocator);
    DestroyControllerConstant(nullptr, allocator);
    // The transition it pointed at is still the caller's; leak checks show any array left over.
    EXPECT_EQ(kept.m_DestinationState, 0u);
}
}
