#pragma once

#include <cstdint>

class GfxDevice;
struct RenderObjectData;
struct ShaderKeywordMask;

// Operations every render loop runs before an object's draw, and the render-object orders.

// Lightmap indices from this value up mean "not lightmapped".
constexpr uint16_t kFirstUnlightmappedIndex = 0xFFFE;
constexpr int kKeywordLODFadePercentage = 29;
constexpr int kKeywordLODFadeCrossfade = 30;

// The device's LOD-fade value becomes |fade|; a positive fade selects the cross-fade keyword, a
// negative one the percentage keyword, 0 neither.
void ApplyLODFade(GfxDevice& device, ShaderKeywordMask& keywords, float fade);
// "kestrum_WorldTransformParams".w = -1 for mirrored objects, +1 otherwise.
void SetRenderLoopFlipSign(GfxDevice& device, bool oddNegativeScale);

// The top 8 bits of a float's bit pattern: a coarse distance bucket.
uint32_t CoarseDistanceBucket(float distance);

// Sorting key, queue, coarse distance (when asked), lightmaps, static batch (descending), then
// material or distance (descending).
bool CompareRenderObjects(bool coarseDistance, const RenderObjectData& a, const RenderObjectData& b);
// As above, then descending secondary sort order for objects of one material at one distance.
bool CompareRenderObjectsWithOrder(bool coarseDistance, const RenderObjectData& a, const RenderObjectData& b);
