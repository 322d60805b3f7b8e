#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"

#include <cstdint>

class AnimationClip;

// The clips one controller (or one clip playable) evaluates, each with the tables that bind its
// curves to the controller's value array, and the sampling memory of those clips.
namespace halvorn
{
struct ClipMemory;
struct ClipOutput;

struct ClipSetClip
{
    // Null for an empty slot.
    AnimationClip* m_Clip;
    uint32_t m_BoundCurveCount;
    // Owned index tables (the integer table is the clip's own).
    ValueArrayBindingTables m_Tables;
};

struct ClipSetConstant
{
    uint32_t m_LayerCount;
    uint32_t m_ClipCount;
    ClipSetClip* m_Clips;
    // Per controller parameter, the value index of the clip curve that drives it, or -1.
    uint32_t m_ControllerValueCount;
    int32_t* m_ControllerValueIndices;
    // The union of every value the clips animate (null until the bindings are built).
    ValueArrayConstant* m_Values;
    // One mask per layer, null until the bindings are built.
    ValueArrayMask** m_LayerMasks;
    int32_t m_GravityWeightIndex;
    // -1 when made, 4 once the bindings are built; nothing reads it.
    int32_t m_BindingStage;
    // True when any clip of the set has motion curves.
    bool m_HasRootMotion;
};

struct ClipSetMemory
{
    uint32_t m_ClipCount;
    // Null for clips without a muscle clip.
    ClipMemory** m_ClipMemories;
    // Sized for the largest curve count of the clips.
    ClipOutput* m_Output;
};

// Empty clip slots, every controller value -1, null layer masks; a zero count leaves its table
// null. Null when the allocator cannot serve every part.
ClipSetConstant* CreateClipSetConstant(uint32_t clipCount, uint32_t layerCount, uint32_t controllerValueCount,
                                       memory::Allocator& allocator);
// Frees the layer masks, each clip's index tables, the tables, the value description and the record.
void DestroyClipSetConstant(ClipSetConstant* clipSet, memory::Allocator& allocator);

// A clip memory per clip with a muscle clip, for its bound curve count (useBoundCurveCount) or all
// its curves, and one output for the largest of them. Null when the allocator cannot serve it.
ClipSetMemory* CreateClipSetMemory(const ClipSetConstant& clipSet, bool useBoundCurveCount,
                                   memory::Allocator& allocator);
void DestroyClipSetMemory(ClipSetMemory* memory, memory::Allocator& allocator);
}
