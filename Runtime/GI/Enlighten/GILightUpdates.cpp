/*
 * Keeps the kit's lights in step with the scene's realtime lights. UpdateLights builds a fresh
 * list of hash and instance ID from the collected lights and compares it with the current one;
 * ApplyLightChanges then takes out the stale hashes and passes each new entry to SendLight.
 * SendLight converts the light to a spot, point or directional record and queues it on the
 * manager, which applies it when the command runs. The caller's current list carries the state
 * from one call to the next, and it is updated even when there is no manager.
 */
#include "Runtime/GI/Enlighten/GILightUpdates.h"

#include "Platform/Enlighten/KitMultithreadUpdateManager.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/GIObjectLookup.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr int32_t kBakeTypeRealtime = 4;
enum EngineLightType : int32_t
{
    kSpotType = 0,
    kDirectionalType = 1,
    kPointType = 2,
};

// Null for a light without a game object, so callers need a fallback of their own.
Transform* LightTransform(const Light& light)
{
    Kestrum::GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

gikit::Float4 LightPosition(const Light& light)
{
    Transform* transform = LightTransform(light);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : light.GetLightData().m_WorldPosition;
    return gikit::Float4{position.x, position.y, position.z, 1.0f};
}

// The record is copied into the command, so the light may change or go once it is queued.
template<typename Record>
void SubmitLightUpdate(gikit::MultithreadCpuUpdateManager& manager, const Record& record,
                       const gikit::LightUpdateArguments& arguments)
{
    manager.Submit([record, arguments](gikit::UpdateManager& worker) {
        // The cast holds only while the queue hands a command the same kind of manager it was
        // submitted to. The record's address points into the command itself, so it is good for
        // this call only.
        static_cast<gikit::MultithreadCpuUpdateManager&>(worker).UpdateLightOnWorker(
            arguments.guid, &record, arguments.first, arguments.second, arguments.directional, arguments.enabled);
    });
}
}

// 90 degrees gives 90 / 360 * 2 * pi, about 1.571 radians.
float SpotOuterAngle(float spotAngleDegrees)
{
    return spotAngleDegrees / 360.0f * 2.0f * std::numbers::pi_v<float>;
}

// Narrows the cone by scaling the tangent of its half angle, not the angle itself. For 90 degrees
// the half angle is pi / 4 with tangent 1, so the result is 2 * atan(0.71875), about 1.246 radians
// or 71.4 degrees.
float SpotInnerAngle(float spotAngleDegrees)
{
    const double halfAngle = double(spotAngleDegrees) * 0.5 / 360.0 * 2.0 * std::numbers::pi;
    return float(2.0 * std::atan(std::tan(halfAngle) * 0.71875));
}

gikit::Float4 GetLightDirection(const Light& light)
{
    if (light.GetLightData().m_Type == kPointType)
        return gikit::Float4{};
    Transform* transform = LightTransform(light);
    if (transform == nullptr)
        return gikit::Float4{0, 0, 1, 0};
    const Quaternionf q = transform->GetRotation();
    // The axis (0, 0, 1) turned by the quaternion, which must be of unit length. The identity
    // gives (0, 0, 1); a quarter turn about y gives (1, 0, 0).
    return gikit::Float4{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                         1.0f - 2.0f * (q.x * q.x + q.y * q.y), 0.0f};
}

gikit::Float4 GetLightLinearColour(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    const float scale = data.m_Intensity * light.GetBounceIntensity();
    // Scaled before the conversion, which is not linear, so swapping the two steps would change
    // the colour. Alpha is scaled but not converted.
    return gikit::Float4{GammaToLinearSpace(data.m_Color.r * scale), GammaToLinearSpace(data.m_Color.g * scale),
                         GammaToLinearSpace(data.m_Color.b * scale), data.m_Color.a * scale};
}

bool SendLight(const LightListEntry& entry, const Light* light, gikit::MultithreadCpuUpdateManager* manager,
               GILightFalloffTable& falloffTable)
{
    if (manager == nullptr || light == nullptr)
        return false;
    const SharedLightData& data = light->GetLightData();
    // Must come before the switch, whose default case takes whatever is left to be directional.
    if (data.m_Type != kSpotType && data.m_Type != kDirectionalType && data.m_Type != kPointType)
        return false;
    if (light->GetBounceIntensity() == 0.0f)
        return false;
    gikit::LightUpdateArguments arguments;
    arguments.guid = ToKitGuid(entry.key);
    arguments.directional = data.m_Type == kDirectionalType ? 1 : 0;
    switch (data.m_Type)
    {
    case kSpotType:
    {
        gikit::Spotlight record;
        record.position = LightPosition(*light);
        record.direction = GetLightDirection(*light);
        record.colour = GetLightLinearColour(*light);
        record.range = data.m_Range;
        record.outerAngle = SpotOuterAngle(data.m_SpotAngle);
        record.innerAngle = SpotInnerAngle(data.m_SpotAngle);
        record.falloffTable = falloffTable.Get();
        SubmitLightUpdate(*manager, record, arguments);
        break;
    }
    case kPointType:
    {
        gikit::PointLight record;
        record.position = LightPosition(*light);
        record.colour = GetLightLinearColour(*light);
        record.range = data.m_Range;
        record.falloffTable = falloffTable.Get();
        SubmitLightUpdate(*manager, record, arguments);
        break;
    }
    default:
    {
        gikit::DirectionalLight record;
        record.direction = GetLightDirection(*light);
        record.colour = GetLightLinearColour(*light);
        SubmitLightUpdate(*manager, record, arguments);
        break;
    }
    }
    return true;
}

void ApplyLightChanges(gikit::MultithreadCpuUpdateManager* manager, GILightList& currentLights,
                       const std::vector<LightListEntry>& added, const std::vector<LightListEntry>& removed,
                       GILightFalloffTable& falloffTable)
{
    for (const LightListEntry& entry : removed)
    {
        if (manager != nullptr)
            manager->RemoveLight(ToKitGuid(entry.key));
        // Erased with or without a manager, or the same entry would be reported as removed on the
        // next update.
        currentLights.Erase(entry.key);
    }
    for (const LightListEntry& entry : added)
    {
        currentLights.Append(entry);
        // The entry holds only an instance ID, so the light is looked up again; one that is gone
        // comes back null and SendLight turns it down.
        SendLight(entry, FindLight(entry.instanceID), manager, falloffTable);
    }
}

void UpdateLights(gikit::MultithreadCpuUpdateManager* manager, GILightList& currentLights,
                  GILightFalloffTable& falloffTable)
{
    std::vector<Light*> lights;
    CollectLights(lights, kBakeTypeRealtime, false);
    GILightList wanted;
    // Lights with equal hashes share one entry: sorting the list keeps a single element per key.
    for (Light* light : lights)
        wanted.Append(LightListEntry{ComputeLightHash(*light), light->GetInstanceID()});
    std::vector<LightListEntry> added;
    std::vector<LightListEntry> removed;
    // With current keys {A, B} and wanted keys {B, C}, A is removed, C is added and the result is
    // 2. Equal lists end the update here.
    if (Difference(currentLights, wanted, added, removed) == 0)
        return;
    ApplyLightChanges(manager, currentLights, added, removed, falloffTable);
}
