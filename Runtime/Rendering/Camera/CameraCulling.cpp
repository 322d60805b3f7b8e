/*
 * Turns a camera's state into culling parameters and runs the scene cull with them. Cull and
 * CullStandalone differ only in their flags and meet in CustomCull, which refuses nested calls,
 * checks the camera and sends the pre-cull event. CullAfterPreCull then fills the parameters,
 * updates the culling groups, prepares shadow data and culls the scene, in that order, because
 * each later step reads what FillCullingParameters wrote. The LOD results stay in the camera, and
 * the parameters point at them.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Camera/CameraEvents.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <cmath>

namespace
{
constexpr float kMinimumAxisLength = 0.00001f;

RendererList ListOf(const IntermediateRendererList& list)
{
    return RendererList{list.GetNodes(), list.GetBounds(), static_cast<int32_t>(list.GetCount())};
}
}

void Camera::Cull(CullingOutput& results)
{
    const uint32_t occlusion = m_OcclusionCulling ? static_cast<uint32_t>(kCullFlagOcclusion) : 0u;
    CustomCull(CameraCullingCall{this, kCullFlagLightsAndShadows | occlusion}, results);
}

// The force flag lets an inactive or disabled camera cull, as an explicit render such as a cubemap
// face needs. The validity check in CustomCull still applies.
void Camera::CullStandalone(CullingOutput& results)
{
    const uint32_t occlusion = m_OcclusionCulling ? static_cast<uint32_t>(kCullFlagOcclusion) : 0u;
    CustomCull(CameraCullingCall{this, kCullFlagLightsAndShadows | kCullFlagForce | occlusion}, results);
}

void Camera::CustomCull(const CameraCullingCall& call, CullingOutput& results)
{
    if (m_IsCulling)
    {
        ErrorString("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // A handler of the event may destroy the camera, so the work goes on through the returned
    // pointer and stops when it is null; this must not be used after the call.
    Camera* self = SendCameraEvent(GetInstanceID(), kOnPreCull, &CoreScriptingClasses::fireOnPreCull);
    if (self != nullptr)
        self->CullAfterPreCull(call.flags, results);
}

void Camera::CullAfterPreCull(uint32_t flags, CullingOutput& results)
{
    if (!(IsActive() && GetEnabled()) && (flags & kCullFlagForce) == 0)
        return;
    // While the flag is set, a nested CustomCull on this camera logs an error and returns without
    // touching its results. Any new return added before the reset below would block the camera's
    // later culls.
    m_IsCulling = true;
    FillCullingParameters(flags, results);
    UpdateCullingGroups(results.parameters, this, results.mainFence);
    results.hasShadowCullData = (flags & kCullFlagLightsAndShadows) != 0;
    if (results.hasShadowCullData)
        PrepareShadowCullData(*this, results.parameters.position, results.replacementShader, results.replacementTagID,
                              &results.parameters, results.shadowCullData);
    CullScene(results.parameters, this, results);
    m_IsCulling = false;
}

void Camera::FillCullingParameters(uint32_t flags, CullingOutput& results)
{
    CullingParameters& p = results.parameters;
    // A record culled before (a cubemap face) keeps only its custom cull callback.
    CustomCullFunction* const customCull = p.customCull;
    void* const customCullUserData = p.customCullUserData;
    // The reset clears lists, planes and LOD pointers from an earlier cull, so nothing stale
    // remains where a step below is skipped, such as the scene lists when there is no scene.
    p = CullingParameters();
    p.customCull = customCull;
    p.customCullUserData = customCullUserData;
    results.culled = false;

    p.cullingMask = m_CullingMask.m_Bits;
    p.position = GetPosition();
    Plane planes[kFrustumPlaneCount];
    float farPlaneOffset = 0.0f;
    CalculateCullingPlanes(GetWorldToClipMatrix(), planes, farPlaneOffset, false, m_FarClip);
    SetCullingPlanes(p, planes, kFrustumPlaneCount);
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kCameraLayerCount, p.layerCullDistances);
        p.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        // A distance of 0 means the far plane; the others bound their layer by a plane parallel to it.
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kCameraLayerCount, p.layerCullDistances);
        p.layerCullMode = kLayerCullPlanar;
        p.layerFarCullNormal = planes[kPlaneFar].normal;
        p.layerFarCullOffset = farPlaneOffset;
    }

    if (SceneRendererList* scene = GetRendererScene())
    {
        // Has to run before the lists are taken, or culling would test renderers against outdated
        // bounds.
        scene->ApplyPendingBoundsUpdates();
        p.renderers[kStaticRendererList] =
            RendererList{scene->GetNodes(), scene->GetNodeBounds(), scene->GetStaticNodeCount()};
        p.renderers[kDynamicRendererList] =
            RendererList{scene->GetDynamicNodes(), scene->GetDynamicNodeBounds(), scene->GetDynamicNodeCount()};
        p.renderers[2] = ListOf(scene->GetIntermediateRenderers());
    }
    p.renderers[3] = ListOf(*m_IntermediateRenderers);
    AllocateCullOutputLists(results, p);

    dynamic_array<LODGroupManager*> managers(MemoryLabel::TempAlloc);
    GetLODGroupManagers(this, managers);
    LODParameters lod;
    lod.orthographic = m_Orthographic;
    lod.cameraPosition = p.position;
    lod.fieldOfView = GetFieldOfView();
    lod.orthographicSize = m_OrthographicSize;
    const TimeManager* time = GetTimeManagerIfAny();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // The new slots hold no defined values, so the loop must write each one. A null manager gets
    // default data instead of being skipped, which keeps the indices of m_LODData in step with the
    // manager list.
    m_LODData.resize_uninitialized(managers.size());
    for (size_t i = 0; i < managers.size(); ++i)
    {
        if (managers[i] == nullptr)
        {
            m_LODData[i] = LODCullingData();
            continue;
        }
        m_LODData[i] = managers[i]->CalculateLODs(lod, this, deltaTime);
        // Cameras that stopped culling (disabled, or rendering no more) give their selections back.
        managers[i]->RemoveStaleCameraData();
    }
    // The parameters borrow the camera's own array: the pointer holds only while the camera lives
    // and until its next FillCullingParameters, which may resize the array.
    p.lodData = m_LODData.data();
    p.lodDataCount = static_cast<int32_t>(m_LODData.size());

    // The scene's occlusion data is not used on this host: culling tests the planes only.
    p.occlusionEnabled = false;
    p.cullLights = (flags & kCullFlagLightsAndShadows) != 0;
    p.renderingPath = GetRenderingPath();
    p.forwardPath = p.renderingPath == kRenderPathForward;
}

// A point is inside a plane when dot(normal, point) + distance is not negative. farPlaneOffset is
// the distance of a plane parallel to the far one through the camera, so adding a layer's cull
// distance gives that layer's plane. With the camera at (0, 0, -10) and back (0, 0, -1), along is
// 10 and the offset -10; a far distance of 1000 gives 990, keeping z up to 990, and a layer
// distance of 50 gives 40.
void Camera::CalculateCullingPlanes(const Matrix4x4f& viewProjection, Plane planes[6], float& farPlaneOffset,
                                    bool rebuildNearAndFar, float farDistance)
{
    ExtractProjectionPlanes(viewProjection, planes);
    if (!m_ImplicitWorldToCamera && !rebuildNearAndFar)
    {
        // The same offset is recovered from the extracted far plane: a distance of 990 less a far
        // distance of 1000 is again -10.
        farPlaneOffset = planes[kPlaneFar].distance - farDistance;
        return;
    }
    // Near and far from the transform: the extracted ones lose precision with large far planes.
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = GetPosition();
    Vector3f back(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    const float length = Magnitude(back);
    // The axis is normalized because scale in the matrix would stretch the plane distances; one
    // too short to divide by becomes zero.
    back = length > kMinimumAxisLength ? back / length : Vector3f(0, 0, 0);
    const float along = Dot(position, back);
    planes[kPlaneNear] = Plane{-back, along - m_NearClip};
    farPlaneOffset = -along;
    planes[kPlaneFar] = Plane{back, farPlaneOffset + farDistance};
}
