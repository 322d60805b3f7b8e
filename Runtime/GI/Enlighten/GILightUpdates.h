#pragma once

#include "Platform/Enlighten/KitLights.h"
#include "Runtime/GI/Enlighten/KeyedList.h"

#include <vector>

class GILightFalloffTable;
class Light;

namespace gikit
{
class MultithreadCpuUpdateManager;
}

// The kit knows a light by the hash of what it sees of it, so a changed light is removed under its
// old hash and sent under its new one; there is no update in place.
using GILightList = KeyedList<LightListEntry>;

// Brings the kit's lights in line with the scene's realtime lights; the current list follows.
void UpdateLights(gikit::MultithreadCpuUpdateManager* manager, GILightList& currentLights,
                  GILightFalloffTable& falloffTable);
// Removals first, then additions. An added light that could not be sent stays current, so it is
// sent again only once its hash changes.
void ApplyLightChanges(gikit::MultithreadCpuUpdateManager* manager, GILightList& currentLights,
                       const std::vector<LightListEntry>& added, const std::vector<LightListEntry>& removed,
                       GILightFalloffTable& falloffTable);
// Converts and queues one light; false for no manager, an area light or a bounce intensity of 0.
bool SendLight(const LightListEntry& entry, const Light* light, gikit::MultithreadCpuUpdateManager* manager,
               GILightFalloffTable& falloffTable);

// The transform's forward axis (zero for point lights).
gikit::Float4 GetLightDirection(const Light& light);
// Colour x intensity x bounce intensity, red, green and blue converted to linear space.
gikit::Float4 GetLightLinearColour(const Light& light);
// The full cone in radians, and the inner cone the kit fades from.
float SpotOuterAngle(float spotAngleDegrees);
float SpotInnerAngle(float spotAngleDegrees);
