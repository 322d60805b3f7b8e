/*
 * Finds the lights that matter to one camera and turns them into the active and shadowed lights of
 * a cull. CullLightsForCamera first refreshes the lights' render data, then gathers directional
 * lights directly and spot and point lights through jobs it waits for, and copies the
 * visible-light list into the active lights in the same order. The group counts cut that array
 * into consecutive ranges, from which the shadow steps pick their lights. CullScene gets here
 * through the function pointer that InstallLightCulling stores.
 */
#include "Runtime/Rendering/Culling/LightCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Culling/CameraCullingData.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/LocalLightCulling.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Lighting/VisibleLights.h"
#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>

namespace
{
constexpr int32_t kLightBakedOnly = 2;

// Copies one visible light into the flat record the later steps read. The record takes the
// lightData pointer without adding a reference, so the visible-light list has to outlive it. A
// light without data counts as having no shadows, and shadowedLightIndex starts at -1, meaning no
// shadowed light yet.
ActiveLight MakeActiveLight(const VisibleLight& visible)
{
    ActiveLight light;
    light.lightData = visible.lightData;
    light.isBaked = visible.bakeState == kLightBakedOnly ? 1 : 0;
    light.cullingMask = static_cast<int32_t>(visible.cullingMask);
    light.worldBounds = visible.bounds;
    light.sphereCenter = Vector3f(visible.positionAndRange.x, visible.positionAndRange.y, visible.positionAndRange.z);
    light.sphereRadius = visible.positionAndRange.w;
    light.renderMode = visible.renderMode;
    // The fade doubles as the base importance, so a light fading out at the edge of the view also
    // ranks lower.
    light.importanceBase = visible.fade;
    light.hasShadows = visible.lightData != nullptr && visible.lightData->m_Shadows.m_Type != 0;
    light.castsShadowsInView = visible.shadowVisible != 0;
    light.shadowedLightIndex = -1;
    light.bakeState = visible.bakeState;
    light.lightType = visible.type;
    light.hasCookie = visible.hasCookie != 0;
    light.offScreen = visible.offScreen != 0;
    light.fade = visible.fade;
    std::copy(visible.screenRect, visible.screenRect + 4, light.screenRect);
    return light;
}
}

// Only the culling mask comes from the parameters; the view, clip distances and shadow volumes
// come from the shadow data, so that data must be filled before the call.
void MakeCameraCullingData(const CullingParameters& parameters, const ShadowCullData& shadow, CameraCullingData& camera)
{
    camera.cullingMask = parameters.cullingMask;
    camera.nearClip = shadow.nearClip;
    camera.farClip = shadow.farClip;
    camera.viewProjection = shadow.worldToClip;
    camera.position = shadow.position;
    camera.forward = shadow.viewDirection;
    camera.nearPlaneDistance = shadow.nearClip;
    camera.shadowDistance = shadow.shadowDistance;
    camera.shadowCullingSphereCenter = shadow.shadowCullCenter;
    camera.shadowCullingSphereRadius = shadow.shadowCullRadius;
    camera.useShadowCullingSphere = shadow.useSphereCulling != 0 ? 1 : 0;
    std::copy(shadow.shadowCullPlanes, shadow.shadowCullPlanes + kFrustumPlaneCount, camera.shadowCasterPlanes);
    camera.shadowCasterPlaneCount = kFrustumPlaneCount;
}

// Lights without a game object or transform are skipped and keep the transform they had.
void UpdateLightTransforms()
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return;
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        Light& light = *node.GetData();
        const Kestrum::GameObject* gameObject = light.GetGameObjectPtr();
        const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        Matrix4x4f worldToLocal;
        worldToLocal.SetTRInverse(position, rotation);
        const SharedLightData& current = light.GetLightData();
        // The tolerance is zero, so the smallest move counts as a change. Skipping unchanged
        // lights avoids splitting shared records for nothing.
        if (current.m_WorldPosition == position && CompareApproximately(current.m_WorldToLocal, worldToLocal, 0.0f))
            continue;
        // A record that rendering still holds keeps the old transform.
        light.UnshareLightData();
        // The data is fetched again because unsharing can give the light a new record, and current
        // may still refer to the old one.
        light.GetLightData().SetTransform(*transform);
    }
}

void CullLightsForCamera(const CullingParameters& parameters, CullingOutput& output)
{
    ActiveLights& active = output.activeLights;
    VisibleLightList& list = output.visibleLights;
    list.Clear();
    UpdateLightTransforms();

    dynamic_array<Light*> directional(MemoryLabel::TempAlloc);
    dynamic_array<Light*> local(MemoryLabel::TempAlloc);
    dynamic_array<Vector4f> spheres(MemoryLabel::TempAlloc);
    dynamic_array<int32_t> shadowFlags(MemoryLabel::TempAlloc);
    SortLightsForCulling(directional, local, spheres, shadowFlags, parameters.cullingMask);
    AddDirectionalVisibleLights(directional.data(), static_cast<int32_t>(directional.size()), list);
    // Spot and point lights need the camera's view to be placed on screen.
    if (output.hasShadowCullData && !local.empty())
    {
        CameraCullingData camera;
        MakeCameraCullingData(parameters, output.shadowCullData, camera);
        LocalLightCullingResults results;
        JobFence fence;
        const JobFence none;
        // The jobs read the camera, the arrays and the results, which are all locals here, so the
        // fence must be synced before this block ends.
        ScheduleLocalLightCulling(fence, none, parameters, camera, local.data(), spheres.data(),
                                  static_cast<int32_t>(local.size()), results);
        SyncFence(fence);
        AddLocalVisibleLights(camera, local.data(), spheres.data(), results, list);
    }

    // Lights are appended, so the array must arrive empty; CullLights clears it before the call.
    active.lights.reserve(list.lights.size());
    for (const VisibleLight& visible : list.lights)
        active.lights.push_back(MakeActiveLight(visible));
    active.groupCounts[kLightGroupDirectional] = static_cast<int32_t>(list.directionalCount);
    active.groupCounts[kLightGroupSpotOnScreen] = static_cast<int32_t>(list.onScreenSpotCount);
    active.groupCounts[kLightGroupPointOnScreen] = static_cast<int32_t>(list.onScreenPointCount);
    active.groupCounts[kLightGroupSpotOffScreen] = static_cast<int32_t>(list.offScreenSpotCount);
    active.groupCounts[kLightGroupPointOffScreen] = static_cast<int32_t>(list.offScreenPointCount);
    active.hasMainDirectionalLight = list.hasMainLight != 0;
    active.hasDirectionalShadows = list.directionalShadows != 0;

    // Shadow casters: the visible directional lights' first, waited for; then the spot and point
    // lights on screen when the quality level has shadows.
    const int32_t directionalEnd = active.groupCounts[kLightGroupDirectional];
    // The count of lights added is also the end of their range, as CullLights has emptied the
    // shadowed lights beforehand.
    const int directionalShadowed = AddShadowedLights(output, 0, directionalEnd);
    CullShadowCastersWithOcclusion(directionalShadowed, parameters, output);
    WaitForShadowedLights(output);
    const QualitySettings* quality = GetQualitySettingsIfAny();
    if (quality != nullptr && quality->GetCurrent().shadows != 0 && parameters.renderingPath != 0)
    {
        const int32_t first = static_cast<int32_t>(output.shadowedLights.size());
        // With 2 directional lights, 3 spots and 4 points on screen, the range is 2 to 9, end
        // excluded. Off-screen lights lie behind it and get no shadow casters.
        const int32_t localEnd =
            directionalEnd + active.groupCounts[kLightGroupSpotOnScreen] + active.groupCounts[kLightGroupPointOnScreen];
        // The start index was taken before this call, so only the entries added here are culled
        // and the directional ones are not done twice.
        if (AddShadowedLights(output, directionalEnd, localEnd) > 0)
            CullShadowCasters(first, static_cast<int32_t>(output.shadowedLights.size()), output);
    }
}

void InstallLightCulling()
{
    SetLightCullingFunction(&CullLightsForCamera);
}

// Culls that start after this find no function in CullLights and end up with no active lights.
void RemoveLightCulling()
{
    SetLightCullingFunction(nullptr);
}
