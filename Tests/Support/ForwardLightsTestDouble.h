#pragma once

#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// Stands where per-object light selection will be: every object gets the ambient probe of its
// flags and no lights. Installed while it lives; keeps the flags of every call in order.
class ForwardLightsTestDouble
{
public:
    ForwardLightsTestDouble();
    ~ForwardLightsTestDouble();
    ForwardLightsTestDouble(const ForwardLightsTestDouble&) = delete;
    ForwardLightsTestDouble& operator=(const ForwardLightsTestDouble&) = delete;

    struct Call
    {
        uint8_t flags;
        int32_t pixelLightCount;
        int32_t lightCount;
        float firstAmbientCoefficient;
    };
    const std::vector<Call>& GetCalls() const { return m_Calls; }

private:
    static void Select(dynamic_array<uint8_t>& lightData, const ForwardLightPair* lights, int32_t lightCount,
                       const ActiveLights& activeLights, const VisibleNode& node, const ForwardLightFlags& flags);

    std::vector<Call> m_Calls;
};
}
