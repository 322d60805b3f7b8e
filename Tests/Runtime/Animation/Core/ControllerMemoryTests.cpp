// Per-instance controller records: their start values, what is left null, and the flattened form.

#include "Runtime/Animation/Core/ControllerMemory.h"
#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include "Tests/Support/Animation/AnimationBlob.h"
#include "Tests/Support/Animation/ControllerBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace controller_memory_tests
{
using namespace halvorn;

// Checks the per-instance records built from a controller: their start values, the arrays that
// stay null, and the byte form that can be moved and read in place. This plan feeds the tests that
// need several machines, layers and value kinds, and the builder turns it into a controller.
// Memory, workspace and input are each created from that controller through the fixture's
// allocator and handed back to the same allocator. The last test changes a memory before
// flattening it, so that a lost field shows as a start value.
ControllerPlan TwoMachinePlan()
{
    // The trailing 1 and 2 of the first machine come back as its start state and its motion set
    // count. The second machine leaves them out, so it starts in state 0.
    return {{{"Speed", kFloatValueType, 0.25f},
             {"Jump", kTriggerValueType},
             {"Grounded", kBoolValueType, 1.0f},
             {"Mode", kIntValueType, 3.0f}},
            {StateMachinePlan{
                 {StatePlan{"Idle", {SingleClipTree(0)}}, StatePlan{"Run", {SingleClipTree(0)}}}, {}, {}, 1, 2},
             StateMachinePlan{{StatePlan{"Wave", {SingleClipTree(0)}}}}},
            {LayerPlan{0, 0, 1.0f}, LayerPlan{0, 1, 0.5f}, LayerPlan{1, 0, 0.75f}}};
}

class ControllerMemoryTest : public testing::Test
{
protected:
    // Each test gets its own fixture, so a record must be destroyed inside the test that created
    // it, with this allocator.
    memory::HalvornAllocator allocator{MemoryLabel::Animation};
};

TEST_F(ControllerMemoryTest, NewMemoriesStartInTheDefaultStatesWithDefaultsAndLayerWeights)
{
    BuiltController controller(TwoMachinePlan());
    ControllerMemory* memory = CreateControllerMemory(controller.Get(), allocator);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->m_StateMachineCount, 2u);
    ASSERT_EQ(memory->m_LayerCount, 3u);
    EXPECT_EQ(memory->m_LayerWeights[1], 0.5f);
    EXPECT_EQ(memory->m_LayerWeights[2], 0.75f);
    EXPECT_EQ(memory->m_Values->m_FloatValues[0], 0.25f);
    // Values are indexed within their kind, not by their place in the plan. The trigger Jump takes
    // bool slot 0, so Grounded sits in slot 1, while Mode, fourth in the plan, is int slot 0.
    EXPECT_TRUE(memory->m_Values->m_BoolValues[1]);
    EXPECT_EQ(memory->m_Values->m_IntValues[0], 3);
    EXPECT_EQ(memory->m_FirstEval, 0u);
    const StateMachineMemory& first = *memory->m_StateMachineMemory[0];
    EXPECT_EQ(first.m_CurrentStateIndex, 1u);
    // State 0 and transition 0 are valid indices, so "no transition" has to be -1.
    EXPECT_EQ(first.m_TransitionIndex, -1);
    EXPECT_EQ(first.m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(first.m_TransitionType, 1u);
    ASSERT_EQ(first.m_MotionSetCount, 2u);
    EXPECT_EQ(first.m_MotionSetAutoWeightArray[1], 0.0f);
    EXPECT_EQ(first.m_CurrentStatePreviousTime + first.m_CurrentStateDuration + first.m_TransitionTime, 0.0f);
    EXPECT_FALSE(first.m_InTransition || first.m_StatePlayablesSwapPending);
    DestroyControllerMemory(memory, allocator);
}

TEST_F(ControllerMemoryTest, ControllersWithoutLayersOrBoolsLeaveThoseArraysNull)
{
    // One float, one state without a blend tree and no layers: nothing here needs a layer array or
    // a trigger array.
    BuiltController empty({{{"Speed", kFloatValueType}}, {StateMachinePlan{{StatePlan{"Idle"}}}}, {}});
    ControllerMemory* memory = CreateControllerMemory(empty.Get(), allocator);
    ControllerWorkspace* workspace = CreateControllerWorkspace(empty.Get(), allocator);
    ControllerInput* input = CreateControllerInput(empty.Get(), allocator);
    ASSERT_TRUE(memory != nullptr && workspace != nullptr && input != nullptr);
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_EQ(input->m_GotoStateInfos, nullptr);
    EXPECT_EQ(input->m_Speed, 1.0f);
    EXPECT_EQ(workspace->m_TriggerResets, nullptr);
    // The count is 1 even without layers, because the machine itself still has a motion set.
    EXPECT_EQ(workspace->m_MotionSetWeightCount, 1u);
    DestroyControllerInput(input, allocator);
    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerMemory(memory, allocator);

    BuiltController full(TwoMachinePlan());
    workspace = CreateControllerWorkspace(full.Get(), allocator);
    input = CreateControllerInput(full.Get(), allocator);
    ASSERT_NE(workspace->m_TriggerResets, nullptr);
    EXPECT_EQ(workspace->m_TriggerResets[0] + workspace->m_TriggerResets[1], 0);
    // The machines have different motion set counts, and the result is the larger one, 2, not a
    // sum over both.
    EXPECT_EQ(workspace->m_MotionSetWeightCount, 2u);
    EXPECT_EQ(workspace->m_StateMachineWorkspace[0]->m_BlendTrees->m_MotionSetCount, 2u);
    EXPECT_EQ(workspace->m_StateMachineOutput[1]->m_CurrentMessageSet, 128);
    ASSERT_NE(input->m_GotoStateInfos, nullptr);
    // Goto requests are held per layer, so index 2 is the last valid one for three layers.
    EXPECT_EQ(input->m_GotoStateInfos[2].m_StateID, 0u);
    DestroyControllerInput(input, allocator);
    DestroyControllerWorkspace(workspace, allocator);
}

TEST_F(ControllerMemoryTest, AFlattenedMemoryRestoredElsewhereKeepsEveryFieldButTheSwapFlag)
{
    BuiltController controller(TwoMachinePlan());
    ControllerMemory* memory = CreateControllerMemory(controller.Get(), allocator);
    StateMachineMemory& machine = *memory->m_StateMachineMemory[0];
    // Most values set here differ from the start values, so a field that was skipped when
    // flattening cannot pass by chance.
    machine.m_NextStateIndex = 1;
    machine.m_TransitionIndex = 2;
    machine.m_TransitionSourceStateIndex = -1;
    machine.m_TransitionType = 3;
    machine.m_NextStatePreviousTime = 0.75f;
    machine.m_ExitStateSpeedModifier = 2.5f;
    machine.m_TransitionOffset = 0.125f;
    machine.m_FixedTransition = true;
    machine.m_ActiveGotoState = true;
    machine.m_StatePlayablesSwapPending = true;
    machine.m_MotionSetAutoWeightArray[1] = 0.4f;
    memory->m_FirstEval = 2;
    memory->m_LayerWeights[2] = 0.3f;
    memory->m_Values->m_IntValues[0] = -7;

    dynamic_array<uint8_t> bytes;
    // The bytes are later read through a plain cast, so they must have the layout of the platform
    // running the test.
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    FlattenControllerMemory(writer, *memory);
    // Restored into a larger block at an offset, as a recorded frame lands anywhere.
    dynamic_array<uint8_t> shifted;
    // The 48 bytes in front stay uninitialized. References inside the record must therefore be
    // relative to their own position; one counted from the block's start would land 48 bytes
    // short.
    shifted.resize_uninitialized(bytes.size() + 48);
    memcpy(shifted.data() + 48, bytes.data(), bytes.size());
    AnimationBlob<uint8_t> block(shifted);
    const ControllerMemory& restored = *reinterpret_cast<const ControllerMemory*>(block.Bytes() + 48);

    EXPECT_EQ(restored.m_StateMachineCount, 2u);
    EXPECT_EQ(restored.m_FirstEval, 2u);
    EXPECT_EQ(restored.m_LayerWeights[2], 0.3f);
    EXPECT_EQ(restored.m_Values->m_IntValues[0], -7);
    EXPECT_EQ(restored.m_Values->m_FloatValues[0], 0.25f);
    const StateMachineMemory& back = *restored.m_StateMachineMemory[0];
    EXPECT_EQ(back.m_NextStateIndex, 1u);
    EXPECT_EQ(back.m_TransitionIndex, 2);
    EXPECT_EQ(back.m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(back.m_TransitionType, 3u);
    EXPECT_EQ(back.m_NextStatePreviousTime, 0.75f);
    EXPECT_EQ(back.m_ExitStateSpeedModifier, 2.5f);
    EXPECT_EQ(back.m_TransitionOffset, 0.125f);
    EXPECT_TRUE(back.m_FixedTransition && back.m_ActiveGotoState);
    // The flag was set to true above, so false here shows that flattening drops it instead of
    // carrying it over.
    EXPECT_FALSE(back.m_StatePlayablesSwapPending);
    EXPECT_EQ(back.m_MotionSetAutoWeightArray[1], 0.4f);
    EXPECT_EQ(restored.m_StateMachineMemory[1]->m_CurrentStateIndex, 0u);
    // The auto weights follow their state machine memory at once.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(back.m_MotionSetAutoWeightArray.Get()),
              reinterpret_cast<const uint8_t*>(&back) + sizeof(StateMachineMemory));

    ControllerMemory* copy = RestoreControllerMemory(bytes, allocator);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_StateMachineMemory[0]->m_TransitionType, 3u);
    // The restored copy is a single block with its arrays inside, so one Deallocate releases it.
    // The created memory goes through DestroyControllerMemory instead.
    allocator.Deallocate(copy);
    DestroyControllerMemory(memory, allocator);
}
}
