/*
 * Allocates, frees and serializes the records one state machine needs at run time. The creators
 * return a complete record or null, releasing whatever they had already obtained when a later
 * allocation fails. The workspace is nested: it owns a blend tree set, which owns three pointer
 * tables with one blend tree input, output and memory per motion set. Teardown runs from the
 * innermost records outward, with the same allocator that made them, because the outer records
 * hold the pointers to the inner ones.
 */
#include "Runtime/Animation/Core/StateMachineRecords.h"

#include "Runtime/Animation/Core/BlobFlattening.h"
#include "Runtime/Animation/Core/RecordAllocation.h"

#include <algorithm>
#include <new>

namespace halvorn
{
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = memory::CreateRecordWithArray(
        allocator, &StateMachineMemory::m_MotionSetAutoWeightArray, constant.m_MotionSetCount, 4);
    if (memory == nullptr)
        return nullptr;
    // Assigns the fields whose start value can differ from zero. The times, flags, next and exit
    // state and auto weights are not touched, so they depend on the helper handing back a cleared
    // record.
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    // Index 0 would name a real transition, so having none is stored as -1.
    memory->m_TransitionIndex = -1;
    memory->m_TransitionSourceStateIndex = -1;
    memory->m_TransitionType = 1;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, memory, &StateMachineMemory::m_MotionSetAutoWeightArray);
}

void FlattenStateMachineMemory(BlobWriter& writer, const StateMachineMemory& memory)
{
    // The writes up to PopBlock follow the declaration order of StateMachineMemory. The loops pass
    // copies, so the writer cannot tell from a value which field it came from; a field added or
    // moved in the struct must be added or moved here at the same place.
    writer.PushBlock(sizeof(StateMachineMemory), &memory, 8);
    writer.WriteValue(memory.m_MotionSetCount);
    memory::FlattenValueArray(writer, memory.m_MotionSetAutoWeightArray, memory.m_MotionSetCount, 4);
    for (uint32_t value : {memory.m_CurrentStateIndex, memory.m_NextStateIndex, memory.m_ExitStateIndex})
        writer.WriteValue(value);
    for (int32_t value : {memory.m_TransitionIndex, memory.m_TransitionSourceStateIndex})
        writer.WriteValue(value);
    writer.WriteValue(memory.m_TransitionType);
    for (float value :
         {memory.m_CurrentStatePreviousTime, memory.m_NextStatePreviousTime, memory.m_CurrentStateDuration,
          memory.m_NextStateDuration, memory.m_ExitStateDuration, memory.m_CurrentStateSpeedModifier,
          memory.m_NextStateSpeedModifier, memory.m_ExitStateSpeedModifier, memory.m_TransitionStartTime,
          memory.m_TransitionTime, memory.m_TransitionDuration, memory.m_TransitionOffset})
        writer.WriteValue(value);
    for (bool flag : {memory.m_InInterruptedTransition, memory.m_InTransition, memory.m_InDynamicTransition,
                      memory.m_ActiveGotoState, memory.m_FixedTransition})
        writer.WriteValue(flag);
    writer.PopBlock();
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant&, uint32_t, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(StateMachineOutput), 8);
    if (record == nullptr)
        return nullptr;
    // The initializers go by position: no foot IK, no messages for the current or next state, no
    // playables with a count of 0, not interrupted. Reordering the struct's fields changes what
    // they mean.
    return new (record) StateMachineOutput{false, kStateMessagesNone, kStateMessagesNone, nullptr, 0, false};
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    // Releases the record alone; the playables it points to are not freed here.
    allocator.Deallocate(output);
}

namespace
{
template<class T>
bool AllocateRecordPointers(OffsetPtr<T*>& field, uint32_t count, memory::Allocator& allocator)
{
    if (count == 0)
        return true;
    // The product is taken in 64 bits. With 8-byte pointers, 536870912 entries need 4294967296
    // bytes, which would wrap to 0 in 32 bits.
    void* table = allocator.Allocate(sizeof(T*) * uint64_t{count}, 8);
    if (table == nullptr)
        return false;
    field = static_cast<T**>(table);
    // Entries start null so that teardown after a partial failure finds null, not uninitialized
    // pointers.
    std::fill(field.Get(), field.Get() + count, nullptr);
    return true;
}
}

BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCapacity,
                                                   uint32_t leafCapacity, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(BlendTreeWorkspaceSet), 8);
    if (record == nullptr)
        return nullptr;
    BlendTreeWorkspaceSet* set = new (record) BlendTreeWorkspaceSet{};
    // Set before the tables are allocated, because the destroy function loops up to this count
    // when creation fails halfway.
    set->m_MotionSetCount = motionSetCount;
    bool complete = AllocateRecordPointers(set->m_Inputs, motionSetCount, allocator) &&
                    AllocateRecordPointers(set->m_Outputs, motionSetCount, allocator) &&
                    AllocateRecordPointers(set->m_Memories, motionSetCount, allocator);
    // All three results are stored before they are checked, so a record made in a failing round is
    // still reachable for cleanup. With 0 motion sets the tables stay null and the empty set
    // counts as complete.
    for (uint32_t i = 0; complete && i < motionSetCount; ++i)
    {
        set->m_Inputs[i] = CreateBlendTreeInput(allocator);
        set->m_Outputs[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        set->m_Memories[i] = CreateBlendTreeMemory(nodeCapacity, allocator);
        complete = set->m_Inputs[i] != nullptr && set->m_Outputs[i] != nullptr && set->m_Memories[i] != nullptr;
    }
    if (complete)
        return set;
    DestroyBlendTreeWorkspaceSet(set, allocator);
    return nullptr;
}

void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->m_MotionSetCount; ++i)
    {
        // A table can be null when its own allocation failed, so each is tested before it is
        // indexed.
        if (!set->m_Inputs.IsNull())
            DestroyBlendTreeInput(set->m_Inputs[i], allocator);
        if (!set->m_Outputs.IsNull())
            DestroyBlendTreeOutput(set->m_Outputs[i], allocator);
        if (!set->m_Memories.IsNull())
            DestroyBlendTreeMemory(set->m_Memories[i], allocator);
    }
    allocator.Deallocate(set->m_Inputs.Get());
    allocator.Deallocate(set->m_Outputs.Get());
    allocator.Deallocate(set->m_Memories.Get());
    allocator.Deallocate(set);
}

uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    // One node capacity serves the scratch of all motion sets, so it must fit the biggest tree:
    // trees of 3, 7 and 5 nodes give 7. States without a tree for a set are skipped.
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        for (uint32_t set = 0; set < constant.m_MotionSetCount; ++set)
            if (const BlendTreeConstant* tree = GetStateBlendTree(state, set))
                largest = std::max(largest, tree->m_NodeCount);
    }
    return largest;
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(StateMachineWorkspace), 8);
    if (record == nullptr)
        return nullptr;
    StateMachineWorkspace* workspace = new (record) StateMachineWorkspace{};
    workspace->m_BlendTrees = CreateBlendTreeWorkspaceSet(
        constant.m_MotionSetCount, GetLargestBlendTreeNodeCount(constant), leafCapacity, allocator);
    if (workspace->m_BlendTrees != nullptr)
        return workspace;
    // The set creator has already cleaned up after itself, so the workspace record is all that is
    // left to free.
    allocator.Deallocate(workspace);
    return nullptr;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaceSet(workspace->m_BlendTrees, allocator);
    allocator.Deallocate(workspace);
}
}
