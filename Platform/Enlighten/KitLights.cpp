/*
 * Converts a host light record into the solver's common layout, choosing the record type by the
 * integer at its start. Values a kind does not have become zero or null.
 */
#include "Platform/Enlighten/KitLights.h"

#include <cstring>

namespace gikit
{
bool ReadLightRecord(const void* record, SolverLight& light)
{
    if (record == nullptr)
        return false;
    int32_t kind = 0;
    // The kind can be read before the type is known because each record begins with it.
    std::memcpy(&kind, record, sizeof(kind));
    switch (kind)
    {
    case kSpotlightKind:
    {
        const auto& spot = *static_cast<const Spotlight*>(record);
        // Only the table's pointer is copied, so the table must outlive the solver's light.
        light = SolverLight{kSpotlightKind, spot.position,   spot.direction,   spot.colour,
                            spot.range,     spot.outerAngle, spot.falloffTable};
        return true;
    }
    case kPointLightKind:
    {
        const auto& point = *static_cast<const PointLight*>(record);
        light =
            SolverLight{kPointLightKind, point.position, Float4{}, point.colour, point.range, 0, point.falloffTable};
        return true;
    }
    case kDirectionalLightKind:
    {
        const auto& directional = *static_cast<const DirectionalLight*>(record);
        light = SolverLight{kDirectionalLightKind, Float4{}, directional.direction, directional.colour, 0, 0, nullptr};
        return true;
    }
    default: return false;
    }
}
}
