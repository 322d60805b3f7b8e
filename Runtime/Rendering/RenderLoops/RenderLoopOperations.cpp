/*
 * Prepares the fade and mirroring state of a draw and decides in which order render objects are
 * drawn. Both public comparisons go through one key-by-key function, so they agree on each shared
 * step and differ only in how they treat a tie. The flip sign goes into the device's built-in
 * values, while the fade also changes the caller's keyword mask.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cmath>
#include <cstring>

namespace
{
int WorldTransformParamsIndex()
{
    // While the index is negative each call searches again; a found index is kept for the rest of
    // the process.
    static int index = -1;
    if (index < 0)
        FindBuiltinVectorParam("kestrum_WorldTransformParams", &index);
    return index;
}

// Steps shared by both render-object orders; 1 when a goes first, -1 when b does, 0 when equal.
int CompareRenderObjectKeys(bool coarseDistance, const RenderObjectData& a, const RenderObjectData& b)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey ? 1 : -1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? 1 : -1;
    if (coarseDistance)
    {
        const uint32_t bucketA = CoarseDistanceBucket(a.sortDistance);
        const uint32_t bucketB = CoarseDistanceBucket(b.sortDistance);
        if (bucketA != bucketB)
            return bucketA < bucketB ? 1 : -1;
    }
    if (a.lightmapIndices != b.lightmapIndices)
        return a.lightmapIndices < b.lightmapIndices ? 1 : -1;
    // Larger keys go first, so a positive key comes ahead of an object with key 0.
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey ? 1 : -1;
    // Objects of different materials are never compared by distance, which keeps those of one
    // material next to each other.
    if (a.material != b.material)
    {
        const int32_t idA = a.material != nullptr ? a.material->GetInstanceID() : 0;
        const int32_t idB = b.material != nullptr ? b.material->GetInstanceID() : 0;
        if (idA != idB)
            return idA < idB ? 1 : -1;
        return 0;
    }
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance ? 1 : -1;
    return 0;
}
}

void ApplyLODFade(GfxDevice& device, ShaderKeywordMask& keywords, float fade)
{
    device.SetLODFade(std::fabs(fade));
    // The mask may still hold the previous object's choice, so both bits are cleared before one is
    // set.
    keywords.Disable(kKeywordLODFadePercentage);
    keywords.Disable(kKeywordLODFadeCrossfade);
    if (fade > 0.0f)
        keywords.Enable(kKeywordLODFadeCrossfade);
    else if (fade < 0.0f)
        keywords.Enable(kKeywordLODFadePercentage);
}

void SetRenderLoopFlipSign(GfxDevice& device, bool oddNegativeScale)
{
    const int index = WorldTransformParamsIndex();
    if (index < 0)
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Read, changed and written back so that x, y and z keep their values.
    Vector4f params = values.GetVectorParam(index);
    params.w = oddNegativeScale ? -1.0f : 1.0f;
    values.SetVectorParam(index, params);
}

uint32_t CoarseDistanceBucket(float distance)
{
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    // What stays is the sign and the upper seven exponent bits, so a bucket spans a factor of
    // four: 2.0 (0x40000000) up to just below 8.0 (0x41000000) gives 64. Negative distances give
    // 128 or more and sort behind positive ones.
    return bits >> 24;
}

bool CompareRenderObjects(bool coarseDistance, const RenderObjectData& a, const RenderObjectData& b)
{
    // Equal objects give false both ways round, as a strict sort order requires.
    return CompareRenderObjectKeys(coarseDistance, a, b) > 0;
}

bool CompareRenderObjectsWithOrder(bool coarseDistance, const RenderObjectData& a, const RenderObjectData& b)
{
    const int order = CompareRenderObjectKeys(coarseDistance, a, b);
    if (order != 0)
        return order > 0;
    return a.secondarySortOrder > b.secondarySortOrder;
}
