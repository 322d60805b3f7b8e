#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstddef>
#include <cstdint>

struct RenderObjectData;
namespace Vellumor
{
class Pass;
}

// One pass of one object to draw in the forward loop.
struct ForwardPassItem
{
    static constexpr uint32_t kPassIndexMask = 0xFF;
    static constexpr int kLightModeShift = 8;
    static constexpr uint32_t kLightModeMask = 0xFFFF;
    static constexpr uint32_t kFirstPassBit = 1u << 24;
    static constexpr uint32_t kSeveralPassesBit = 1u << 25;

    Vellumor::Pass* pass;
    int32_t objectIndex;
    // Bits 0-7 pass index, 8-23 light mode, 24 first drawable pass, 25 several drawable passes.
    uint32_t key;

    uint32_t GetPassIndex() const { return key & kPassIndexMask; }
    int32_t GetLightMode() const { return static_cast<int32_t>((key >> kLightModeShift) & kLightModeMask); }
};
static_assert(sizeof(ForwardPassItem) == 16);

// The opaque order: sorting key, queue, first pass, coarse distance (when asked), lightmaps, static
// batch, shader, material, pass, nearest first, secondary order, list order.
bool CompareForwardOpaqueItems(const RenderObjectData* objects, bool opaqueSortFlag, const ForwardPassItem& a,
                               const ForwardPassItem& b);
// The transparent order: sorting key, queue, farthest first, secondary order, material slot, first
// pass, coarse distance (when asked), lightmaps, static batch, shader, material, pass, list order.
bool CompareForwardTransparentItems(const RenderObjectData* objects, bool coarseFlag, const ForwardPassItem& a,
                                    const ForwardPassItem& b);

// Start the parallel sort of the items; readers wait for the fence.
void SortForwardOpaqueItems(const RenderObjectData* objects, bool opaqueSortFlag, ForwardPassItem* items, size_t count,
                            JobFence& fence);
void SortForwardTransparentItems(const RenderObjectData* objects, bool coarseFlag, ForwardPassItem* items, size_t count,
                                 JobFence& fence);
