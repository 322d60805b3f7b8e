/*
 * Supplies an object's light record, through the installed selection function or, without one, as
 * an ambient-only record. The function pointer is shared by the whole program, so installing
 * another changes the result for later callers.
 */
#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"

#include <cstring>

namespace
{
ForwardLightsForObjectsFunction* s_ForwardLightsFunction = nullptr;
}

void SetForwardLightsForObjectsFunction(ForwardLightsForObjectsFunction* function)
{
    s_ForwardLightsFunction = function;
}

void ForwardLightsForObjects(dynamic_array<uint8_t>& lightData, const ForwardLightPair* lights, int32_t lightCount,
                             const ActiveLights& activeLights, const VisibleNode& node, const ForwardLightFlags& flags)
{
    if (s_ForwardLightsFunction != nullptr)
        s_ForwardLightsFunction(lightData, lights, lightCount, activeLights, node, flags);
    else
        AppendAmbientOnlyLightRecord(lightData, flags.ambientSH);
}

void AppendAmbientOnlyLightRecord(dynamic_array<uint8_t>& lightData, const SphericalHarmonicsL2& ambientSH)
{
    ForwardLightsBlock block;
    block.sh = ambientSH;
    block.mainLight = nullptr;
    // With both counts at zero no light pointers follow, so the block alone is the complete
    // record.
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;
    // The old size is the new record's offset, so it is read before the resize; data() is read
    // after it, because growing may move the buffer.
    const size_t at = lightData.size();
    lightData.resize_uninitialized(at + sizeof(block));
    std::memcpy(lightData.data() + at, &block, sizeof(block));
}
