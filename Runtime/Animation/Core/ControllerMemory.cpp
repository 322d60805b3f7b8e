/*
 * Builds, frees and flattens what one controller instance keeps at run time, sized from the
 * read-only constant. The memory and the workspace are filled step by step, and a count is raised
 * only once the arrays it covers exist, so a failure midway can hand the half-built record to the
 * ordinary destroy function and return null. The memory can also be flattened into one buffer and
 * restored from it; the workspace and the input have no such form.
 */
#include "Runtime/Animation/Core/ControllerMemory.h"

#include "Runtime/Animation/Core/BlobFlattening.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"

#include <algorithm>
#include <new>

namespace halvorn
{
namespace
{
// The empty braces start counts at 0 and raw pointers at null, which the destroy functions depend
// on when creation stops early.
template<class T>
T* NewControllerRecord(memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(T), 8);
    return record != nullptr ? new (record) T{} : nullptr;
}

// count zeroed elements, null for 0; false when the allocator fails.
template<class T>
bool AllocateControllerArray(T*& array, uint64_t count, uint64_t alignment, memory::Allocator& allocator)
{
    // Cleared before anything can fail, so the caller's pointer is null, not stale, on both early
    // returns.
    array = nullptr;
    if (count == 0)
        return true;
    void* elements = allocator.Allocate(sizeof(T) * count, alignment);
    if (elements == nullptr)
        return false;
    // Zeroed raw pointer entries read as null, so slots a creation loop did not reach can be told
    // from filled ones.
    memset(elements, 0, sizeof(T) * count);
    array = static_cast<T*>(elements);
    return true;
}

// Sizes the trigger reset bytes: parameters of type float, bool and trigger give 2. A null
// description gives 0.
uint32_t CountBoolSlots(const ValueArrayConstant* description)
{
    uint32_t count = 0;
    for (uint32_t i = 0; description != nullptr && i < description->m_Count; ++i)
    {
        const uint32_t type = description->m_ValueArray[i].m_Type;
        count += type == kBoolValueType || type == kTriggerValueType ? 1 : 0;
    }
    return count;
}
}

ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerMemory* memory = NewControllerRecord<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    OffsetPtr<StateMachineMemory>* machines = nullptr;
    float* weights = nullptr;
    bool complete = AllocateControllerArray(machines, constant.m_StateMachineCount, 8, allocator);
    memory->m_StateMachineMemory = machines;
    // Stays 0 on failure, because the destroy loop indexes the array up to this count.
    memory->m_StateMachineCount = complete ? constant.m_StateMachineCount : 0;
    complete = complete && AllocateControllerArray(weights, constant.m_LayerCount, 4, allocator);
    memory->m_LayerWeights = weights;
    memory->m_LayerCount = complete ? constant.m_LayerCount : 0;
    if (complete)
    {
        // A controller without parameters still gets a value array, built from an empty
        // description, so a null result here means failure alone.
        const ValueArrayConstant noParameters{};
        const ValueArrayConstant* description = constant.m_Values.Get();
        ValueArray* values = CreateValueArray(description != nullptr ? *description : noParameters, allocator);
        memory->m_Values = values;
        complete = values != nullptr;
        if (complete && !constant.m_DefaultValues.IsNull())
            CopyValueArray(*constant.m_DefaultValues, *values);
    }
    for (uint32_t i = 0; complete && i < memory->m_LayerCount; ++i)
        weights[i] = constant.m_LayerArray[i]->m_DefaultWeight;
    // Stops at the first machine that cannot be created; the machines made before it are released
    // through the destroy call below.
    for (uint32_t i = 0; complete && i < memory->m_StateMachineCount; ++i)
    {
        machines[i] = CreateStateMachineMemory(*constant.m_StateMachineArray[i], allocator);
        complete = !machines[i].IsNull();
    }
    if (complete)
        return memory;
    DestroyControllerMemory(memory, allocator);
    return nullptr;
}

// Frees the contents first, then the arrays that point at them, then the record, since each step
// reads its pointers from the next. This is for a memory made piece by piece by
// CreateControllerMemory; a restored one is a single allocation and must not come through here.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    allocator.Deallocate(memory);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewControllerRecord<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    // One weight array serves every machine, so it takes the largest set count: machines with 1, 3
    // and 2 motion sets need 3 floats.
    uint32_t largestMotionSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        largestMotionSets = std::max(largestMotionSets, constant.m_StateMachineArray[i]->m_MotionSetCount);
    bool complete = AllocateControllerArray(workspace->m_StateMachineWorkspace, machines, 8, allocator) &&
                    AllocateControllerArray(workspace->m_StateMachineOutput, machines, 8, allocator);
    // Set only when both arrays exist, because the destroy loop indexes the two together. If the
    // second allocation failed, the count stays 0 and the first array is still freed.
    if (complete)
        workspace->m_StateMachineCount = machines;
    complete = complete && AllocateControllerArray(workspace->m_MotionSetWeights, largestMotionSets, 4, allocator);
    workspace->m_MotionSetWeightCount = complete ? largestMotionSets : 0;
    for (uint32_t i = 0; complete && i < machines; ++i)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[i];
        // The output and the workspace of a machine share this node capacity, so the largest tree
        // of any of its states sizes both.
        const uint32_t capacity = GetLargestBlendTreeNodeCount(machine);
        workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(machine, capacity, allocator);
        workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(machine, capacity, allocator);
        // Tested after both results are stored, so if one creation fails the other is still
        // reachable for the destroy call.
        complete = workspace->m_StateMachineOutput[i] != nullptr && workspace->m_StateMachineWorkspace[i] != nullptr;
    }
    complete = complete && AllocateControllerArray(workspace->m_TriggerResets, CountBoolSlots(constant.m_Values.Get()),
                                                   1, allocator);
    if (complete)
        return workspace;
    DestroyControllerWorkspace(workspace, allocator);
    return nullptr;
}

// After a failed creation the last slots visited may be null, and they are passed on as they are.
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], allocator);
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], allocator);
    }
    allocator.Deallocate(workspace->m_MotionSetWeights);
    allocator.Deallocate(workspace->m_TriggerResets);
    allocator.Deallocate(workspace->m_StateMachineWorkspace);
    allocator.Deallocate(workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace);
}

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerInput* input = NewControllerRecord<ControllerInput>(allocator);
    if (input == nullptr)
        return nullptr;
    // The record starts zeroed, so normal speed has to be set explicitly.
    input->m_Speed = 1.0f;
    if (!AllocateControllerArray(input->m_GotoStateInfos, constant.m_LayerCount, 8, allocator))
    {
        // The array is the only other allocation, so freeing the record undoes everything.
        allocator.Deallocate(input);
        return nullptr;
    }
    input->m_LayerCount = constant.m_LayerCount;
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_GotoStateInfos);
    allocator.Deallocate(input);
}

// Writes the fields in the order ControllerMemory declares them, because the buffer is later used
// as that struct. A field added, moved or removed there needs the same change here.
void FlattenControllerMemory(BlobWriter& writer, const ControllerMemory& memory)
{
    writer.PushBlock(sizeof(ControllerMemory), &memory, 8);
    writer.WriteValue(memory.m_StateMachineCount);
    memory::FlattenOffsetArray(writer, memory.m_StateMachineMemory, memory.m_StateMachineCount, 8,
                               [](BlobWriter& w, const OffsetPtr<StateMachineMemory>& machine) {
                                   // The pointer slot is written even for a null machine, which
                                   // keeps the later slots in place; only the pointed-at record is
                                   // conditional.
                                   w.TransferOffsetPointer(!machine.IsNull(), 8);
                                   if (!machine.IsNull())
                                       FlattenStateMachineMemory(w, *machine);
                               });
    writer.WriteValue(memory.m_LayerCount);
    memory::FlattenValueArray(writer, memory.m_LayerWeights, memory.m_LayerCount, 4);
    writer.AlignPosition(8);
    writer.TransferOffsetPointer(!memory.m_Values.IsNull(), 8);
    if (!memory.m_Values.IsNull())
        WriteValueArray(writer, *memory.m_Values);
    writer.WriteValue(memory.m_FirstEval);
    writer.WriteValue(memory.m_InPlayback);
    writer.PopBlock();
}

// Expects bytes laid out by FlattenControllerMemory for this same struct.
ControllerMemory* RestoreControllerMemory(const dynamic_array<uint8_t>& flattened, memory::Allocator& allocator)
{
    return memory::CopyFlattenedBlob<ControllerMemory>(flattened, allocator);
}
}
