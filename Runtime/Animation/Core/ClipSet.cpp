/*
 * Builds and frees the two records of a clip set: the constant part with its tables, and the
 * sampling memory with one entry per clip slot. Each creator value-initialises its record and
 * stores the counts before the tables exist, so a failed allocation can hand the half-built record
 * to the matching destroy function. CreateClipSetMemory reads the clips through the constant part,
 * so the slots must be filled before it runs. The memory keeps its own clip count and can later be
 * freed without the set.
 */
#include "Runtime/Animation/Core/ClipSet.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/RecordAllocation.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace halvorn
{
namespace clipset
{
// count zeroed elements (null for 0); false when the allocator cannot serve them.
template<class T>
bool AllocateZeroed(memory::Allocator& allocator, T*& field, uint32_t count, uint64_t alignment)
{
    // Cleared before anything can fail, so after a false return the destroy functions find null
    // here and skip the elements.
    field = nullptr;
    if (count == 0)
        return true;
    // The product is taken in 64 bits: 0x20000000 pointers of 8 bytes need 4 GiB, which would wrap
    // to 0 in 32 bits.
    void* elements = allocator.Allocate(uint64_t(count) * sizeof(T), alignment);
    if (elements == nullptr)
        return false;
    memset(elements, 0, uint64_t(count) * sizeof(T));
    field = static_cast<T*>(elements);
    return true;
}

void FreeTables(const ValueArrayBindingTables& tables, memory::Allocator& allocator)
{
    for (const int16_t* table :
         {tables.m_PositionIndices, tables.m_QuaternionIndices, tables.m_EulerIndices, tables.m_RotationOrders,
          tables.m_ScaleIndices, tables.m_FloatIndices, tables.m_IntIndices})
        allocator.Deallocate(const_cast<int16_t*>(table));
}
}

ClipSetConstant* CreateClipSetConstant(uint32_t clipCount, uint32_t layerCount, uint32_t controllerValueCount,
                                       memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipSetConstant), 8);
    if (memory == nullptr)
        return nullptr;
    ClipSetConstant* clipSet = new (memory) ClipSetConstant{};
    clipSet->m_LayerCount = layerCount;
    clipSet->m_ClipCount = clipCount;
    clipSet->m_ControllerValueCount = controllerValueCount;
    clipSet->m_GravityWeightIndex = -1;
    clipSet->m_BindingStage = -1;
    // The first failure ends the chain, and the tables after it stay null from the
    // value-initialisation above.
    if (!clipset::AllocateZeroed(allocator, clipSet->m_Clips, clipCount, 8) ||
        !clipset::AllocateZeroed(allocator, clipSet->m_ControllerValueIndices, controllerValueCount, 4) ||
        !clipset::AllocateZeroed(allocator, clipSet->m_LayerMasks, layerCount, 8))
    {
        DestroyClipSetConstant(clipSet, allocator);
        return nullptr;
    }
    // Zeroed entries would read as value index 0, a real value, so "not driven" has to be written
    // as -1.
    std::fill_n(clipSet->m_ControllerValueIndices, controllerValueCount, -1);
    return clipSet;
}

void DestroyClipSetConstant(ClipSetConstant* clipSet, memory::Allocator& allocator)
{
    if (clipSet == nullptr)
        return;
    // The count is set before the table is allocated, so after a failed creation the table can be
    // null while the count is not.
    for (uint32_t layer = 0; clipSet->m_LayerMasks != nullptr && layer < clipSet->m_LayerCount; ++layer)
        DestroyValueArrayMask(clipSet->m_LayerMasks[layer], allocator);
    // The index tables are reached through m_Clips, so they go before that array is freed.
    for (uint32_t i = 0; clipSet->m_Clips != nullptr && i < clipSet->m_ClipCount; ++i)
        clipset::FreeTables(clipSet->m_Clips[i].m_Tables, allocator);
    allocator.Deallocate(clipSet->m_Clips);
    allocator.Deallocate(clipSet->m_ControllerValueIndices);
    allocator.Deallocate(clipSet->m_LayerMasks);
    DestroyValueArrayConstant(clipSet->m_Values, allocator);
    allocator.Deallocate(clipSet);
}

ClipSetMemory* CreateClipSetMemory(const ClipSetConstant& clipSet, bool useBoundCurveCount,
                                   memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipSetMemory), 8);
    if (memory == nullptr)
        return nullptr;
    ClipSetMemory* clipMemory = new (memory) ClipSetMemory{};
    clipMemory->m_ClipCount = clipSet.m_ClipCount;
    if (!clipset::AllocateZeroed(allocator, clipMemory->m_ClipMemories, clipSet.m_ClipCount, 8))
    {
        DestroyClipSetMemory(clipMemory, allocator);
        return nullptr;
    }
    uint32_t largest = 0;
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
    {
        const ClipSetClip& entry = clipSet.m_Clips[i];
        // An empty slot, or a clip without curve data, keeps its zeroed null entry and adds
        // nothing to the output size.
        const ClipMuscleConstant* muscleClip = entry.m_Clip != nullptr ? entry.m_Clip->GetMuscleClip() : nullptr;
        if (muscleClip == nullptr || muscleClip->m_Clip.IsNull())
            continue;
        const Clip& clip = *muscleClip->m_Clip;
        const uint32_t all = GetClipCurveCount(clip);
        // With S = 10, D = 5 and C = 20, varying is 15 and all is 35: a bound count of 8 becomes
        // 15, 22 stays 22 and 50 becomes 35.
        const uint32_t varying = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
        // A bound count always keeps the streamed and dense curves, which are sampled as a whole.
        const uint32_t count = useBoundCurveCount ? std::clamp(entry.m_BoundCurveCount, varying, all) : all;
        clipMemory->m_ClipMemories[i] = CreateClipMemory(clip, static_cast<int32_t>(count), allocator);
        if (clipMemory->m_ClipMemories[i] == nullptr)
        {
            DestroyClipSetMemory(clipMemory, allocator);
            return nullptr;
        }
        // One output serves all the clips in turn, so it must hold the largest count; evaluating
        // the next clip into it overwrites the values of the one before.
        largest = std::max(largest, count);
    }
    clipMemory->m_Output = memory::CreateRecordWithArray(allocator, &ClipOutput::m_Values, largest, 4);
    if (clipMemory->m_Output == nullptr)
    {
        DestroyClipSetMemory(clipMemory, allocator);
        return nullptr;
    }
    return clipMemory;
}

void DestroyClipSetMemory(ClipSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // After a failure part way through creation, the entries from the failed clip onward are still
    // null.
    for (uint32_t i = 0; memory->m_ClipMemories != nullptr && i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemories[i], allocator);
    allocator.Deallocate(memory->m_ClipMemories);
    DestroyClipOutput(memory->m_Output, allocator);
    allocator.Deallocate(memory);
}
}
