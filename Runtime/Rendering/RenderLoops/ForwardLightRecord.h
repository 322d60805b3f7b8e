#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

#include <cstddef>
#include <cstdint>

struct ActiveLight;
struct ActiveLights;
struct ForwardLightPair;
struct VisibleNode;

// What the forward loop tells the lighting code about one object.
struct ForwardLightFlags
{
    enum : uint8_t
    {
        kLightmapped = 1,
        kVertexLit = 2,
        kNoAddPass = 4,
        kProbesTetrahedralized = 8,
        kProbesPresent = 16,
    };
    uint8_t flags = 0;
    int32_t pixelLightCount = 0;
    SphericalHarmonicsL2 ambientSH;
};

// The lights of one object as the lighting code chose them, followed in the light-data buffer by
// addLightCount + vertexLightCount light pointers (add lights first).
struct ForwardLightsBlock
{
    // Compared as one 108-byte block.
    SphericalHarmonicsL2 sh;
    const ActiveLight* mainLight;
    int32_t addLightCount;
    int32_t vertexLightCount;
    float lastAddLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    size_t GetSize() const
    {
        return sizeof(ForwardLightsBlock) +
               sizeof(ActiveLight*) * static_cast<size_t>(addLightCount + vertexLightCount);
    }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(const ActiveLight*) == 0);

// Appends one object's light record to the buffer (at an offset aligned for the record).
typedef void ForwardLightsForObjectsFunction(dynamic_array<uint8_t>& lightData, const ForwardLightPair* lights,
                                             int32_t lightCount, const ActiveLights& activeLights,
                                             const VisibleNode& node, const ForwardLightFlags& flags);

// The per-object light selection is installed by the lighting code; until it is, every object is
// lit by the ambient probe of the flags alone (no main, add or vertex lights).
void SetForwardLightsForObjectsFunction(ForwardLightsForObjectsFunction* function);
void ForwardLightsForObjects(dynamic_array<uint8_t>& lightData, const ForwardLightPair* lights, int32_t lightCount,
                             const ActiveLights& activeLights, const VisibleNode& node, const ForwardLightFlags& flags);
// Appends a record with the given ambient coefficients and no lights.
void AppendAmbientOnlyLightRecord(dynamic_array<uint8_t>& lightData, const SphericalHarmonicsL2& ambientSH);
