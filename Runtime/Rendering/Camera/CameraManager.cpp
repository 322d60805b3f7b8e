/*
 * Keeps the enabled cameras as instance IDs in two depth-ordered lists, off-screen and on-screen,
 * and renders them when the player loop calls in through its hooks. Scripts run during those
 * renders and may add, remove or destroy cameras. The render loops therefore walk copies and
 * resolve each ID again, while additions and removals wait in the pending lists until
 * ApplyPendingChanges. Creating and destroying the manager also installs and removes the hooks,
 * light culling and render loops that work with it.
 */
#include "Runtime/Rendering/Camera/CameraManager.h"

#include "Runtime/CoreServices/Lifecycle/GraphicsCleanupCallbacks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/ScriptBehaviourRendering.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/LightCulling.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Rendering/Lighting/ForwardLightSelection.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Skybox/Skybox.h"

#include <algorithm>

namespace
{
CameraManager* s_CameraManager = nullptr;
// While these queries are null, display 0 alone counts as active and no display counts as covered.
DisplayActiveQuery* s_DisplayActiveQuery = nullptr;
DisplayCoveredQuery* s_DisplayCoveredQuery = nullptr;

// The result tells whether the ID was listed, which lets callers try the on-screen list only after
// the off-screen one had no match.
bool RemoveID(dynamic_array<int32_t>& ids, int32_t id)
{
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end())
        return false;
    ids.erase(found);
    return true;
}

bool Contains(const dynamic_array<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Camera* ResolveCamera(int32_t id)
{
    return Camera::FindLiving(id);
}

// A camera script may disable or destroy the camera inside Cull: it renders only while it still
// resolves and is enabled. A camera of a stereo display culls and renders once per eye.
void CullAndRender(int32_t cameraID, uint32_t renderFlags)
{
    CullingOutput results;
    Camera* camera = ResolveCamera(cameraID);
    if (camera == nullptr || !camera->GetEnabled())
        return;
    if (camera->IsStereoEnabled())
    {
        camera->RenderStereo();
        return;
    }
    camera->Cull(results);
    camera = ResolveCamera(cameraID);
    if (camera != nullptr && camera->GetEnabled())
        camera->Render(results, Camera::kRenderFlagSetRenderTarget | renderFlags);
    // The results live on this stack frame, so culling jobs must be finished before it ends, even
    // if the camera vanished and nothing was drawn. The early returns above need no wait, since
    // nothing was culled into the results by then.
    WaitForCullingJobs(results);
}

void RenderOffscreenCamerasStep()
{
    if (s_CameraManager != nullptr)
        s_CameraManager->RenderOffscreenCameras();
}

void RenderDisplayCamerasStep(int32_t displayIndex)
{
    if (s_CameraManager != nullptr)
        s_CameraManager->RenderCameras(displayIndex);
}

// What the render loops ask of the camera they draw for.
void ClearCamera(Camera& camera)
{
    camera.Clear();
}

void RenderCameraSkyboxIfNeeded(Camera& camera)
{
    camera.RenderSkybox();
}

void RunCameraImageFilters(Camera& camera, Texture*, bool afterOpaque)
{
    camera.RenderImageFilters(afterOpaque);
}

void UpdateCamerasStep()
{
    if (s_CameraManager != nullptr)
        s_CameraManager->UpdateCameras();
}
}

CameraManager::CameraManager()
    : m_OffscreenCameras(MemoryLabel::Renderer),
      m_OnscreenCameras(MemoryLabel::Renderer),
      m_PendingAdditions(MemoryLabel::Renderer),
      m_PendingRemovals(MemoryLabel::Renderer),
      m_Renderables(MemoryLabel::Renderer),
      m_RenderObjectBehaviours(MemoryLabel::Renderer),
      m_CurrentCamera(0),
      m_Rendering(false)
{
}

// Also moves a camera that is already registered: its old entries are dropped and it is inserted
// again by its present depth and target.
void CameraManager::AddCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    if (m_Rendering)
    {
        // Adding cancels a removal queued in the same render. The camera's old list entry survives
        // until ApplyPendingChanges, which comes back through this method and puts it in its new
        // place.
        RemoveID(m_PendingRemovals, id);
        if (!Contains(m_PendingAdditions, id))
            m_PendingAdditions.push_back(id);
        return;
    }
    RemoveID(m_OffscreenCameras, id);
    RemoveID(m_OnscreenCameras, id);
    RemoveID(m_PendingAdditions, id);
    RemoveID(m_PendingRemovals, id);
    InsertByDepth(camera);
}

// Expects that the camera is in neither list, because it does not look for duplicates.
void CameraManager::InsertByDepth(Camera& camera)
{
    dynamic_array<int32_t>& cameras = camera.HasOffscreenTarget() ? m_OffscreenCameras : m_OnscreenCameras;
    const float depth = camera.GetDepth();
    size_t place = cameras.size();
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        const Camera* other = ResolveCamera(cameras[i]);
        // The strict comparison puts a camera after others of equal depth: adding depth 1 to 0, 1,
        // 1, 2 gives place 3. IDs that no longer resolve are passed over.
        if (other != nullptr && other->GetDepth() > depth)
        {
            place = i;
            break;
        }
    }
    *cameras.insert_uninitialized(place, 1) = camera.GetInstanceID();
}

void CameraManager::RemoveCamera(Camera& camera)
{
    const int32_t id = camera.GetInstanceID();
    // Older queue entries go first, so an ID is never queued both ways and the latest call
    // decides.
    RemoveID(m_PendingAdditions, id);
    RemoveID(m_PendingRemovals, id);
    if (m_Rendering)
        m_PendingRemovals.push_back(id);
    else if (!RemoveID(m_OffscreenCameras, id))
        RemoveID(m_OnscreenCameras, id);
    // Falls back to the first on-screen camera. During a render the removed camera is still
    // listed, so the test against its own ID keeps it from being chosen again.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_OnscreenCameras.empty() || m_OnscreenCameras[0] == id ? 0 : m_OnscreenCameras[0];
}

bool CameraManager::IsRegistered(const Camera& camera) const
{
    const int32_t id = camera.GetInstanceID();
    // A queued removal outweighs the lists, so the answer already reflects the state after
    // ApplyPendingChanges.
    if (Contains(m_PendingRemovals, id))
        return false;
    return Contains(m_OffscreenCameras, id) || Contains(m_OnscreenCameras, id) || Contains(m_PendingAdditions, id);
}

Camera* CameraManager::GetCurrentCamera() const
{
    // The ID may outlive its camera, in which case this gives null.
    return m_CurrentCamera != 0 ? ResolveCamera(m_CurrentCamera) : nullptr;
}

void CameraManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

// Must run with m_Rendering already false, or AddCamera would only queue the cameras again.
void CameraManager::ApplyPendingChanges()
{
    // Copied and cleared up front because AddCamera edits both pending lists itself, which would
    // disturb a loop over them.
    const dynamic_array<int32_t> removals(m_PendingRemovals);
    const dynamic_array<int32_t> additions(m_PendingAdditions);
    m_PendingRemovals.clear();
    m_PendingAdditions.clear();
    for (int32_t id : removals)
    {
        if (!RemoveID(m_OffscreenCameras, id))
            RemoveID(m_OnscreenCameras, id);
    }
    for (int32_t id : additions)
    {
        // A camera destroyed while it waited no longer resolves and is dropped here.
        if (Camera* camera = ResolveCamera(id))
            AddCamera(*camera);
    }
}

void CameraManager::RenderOffscreenCameras()
{
    m_Rendering = true;
    const dynamic_array<int32_t> cameras(m_OffscreenCameras);
    for (int32_t id : cameras)
    {
        // An earlier camera's scripts may have destroyed this one; then no camera is current and
        // CullAndRender returns at once.
        m_CurrentCamera = ResolveCamera(id) != nullptr ? id : 0;
        CullAndRender(id, 0);
    }
    m_Rendering = false;
    ApplyPendingChanges();
    // Realtime reflection probes render after the off-screen cameras.
    if (ReflectionProbeManager* probes = GetReflectionProbeManager())
        UpdateReflectionProbes(*probes);
}

void CameraManager::RenderCameras(int32_t displayIndex)
{
    m_Rendering = true;
    SceneRendererList* scene = GetRendererScene();
    const dynamic_array<int32_t> cameras(m_OnscreenCameras);
    // Culling and the cameras' callbacks still run under a cover: scripts and other cameras may
    // rely on them; only the pixels are saved.
    const uint32_t renderFlags =
        !cameras.empty() && IsDisplayCovered(displayIndex) ? uint32_t(Camera::kRenderFlagOutputHidden) : 0u;
    for (int32_t id : cameras)
    {
        const Camera* camera = ResolveCamera(id);
        // Tested for each camera just before its turn, since scripts of the cameras before it may
        // have changed its display or destroyed it.
        if (camera == nullptr || camera->GetTargetDisplay() != displayIndex || !IsDisplayActive(displayIndex))
            continue;
        // Renderers removed while this camera renders stay in the table until it is done.
        if (scene != nullptr)
            scene->SetSceneLocked(true);
        m_CurrentCamera = id;
        CullAndRender(id, renderFlags);
        if (scene != nullptr)
        {
            scene->SetSceneLocked(false);
            // The scene can still be locked by someone else after this lock is given up; the
            // removals then have to wait.
            if (!scene->IsLocked())
                scene->ApplyPendingRemovals();
        }
    }
    m_Rendering = false;
    ApplyPendingChanges();
}

// Does the upkeep of a step without drawing: it applies waiting bounds changes and drops the
// cameras' intermediate renderers so that they do not pile up.
void CameraManager::UpdateCameras()
{
    if (SceneRendererList* scene = GetRendererScene())
        scene->ApplyPendingBoundsUpdates();
    for (const dynamic_array<int32_t>* list : {&m_OffscreenCameras, &m_OnscreenCameras})
    {
        const dynamic_array<int32_t> cameras(*list);
        for (int32_t id : cameras)
            if (Camera* camera = ResolveCamera(id))
                camera->ClearIntermediateRenderers(0);
    }
}

void CameraManager::PrepareRenderers()
{
    // Without an installed step this does nothing.
    if (PlayerLoopHooks::Step update = GetPlayerLoopHooks().renderersUpdate)
        update();
}

void CameraManager::ClearAllIntermediateRenderers()
{
    if (SceneRendererList* scene = GetRendererScene())
        scene->ClearIntermediateRenderers();
    // Covers the intermediate renderers held per camera; as a side effect it also applies pending
    // bounds updates.
    UpdateCameras();
}

void CameraManager::OnScreenSizeChanged()
{
    const dynamic_array<int32_t> cameras(m_OnscreenCameras);
    for (int32_t id : cameras)
        if (Camera* camera = ResolveCamera(id))
            camera->OnScreenSizeChanged();
}

// Walks both lists, because an on-screen camera may refer to a released surface too.
void CameraManager::OnRenderSurfacesReleased(RenderSurfaceBase* surface, Texture* texture)
{
    for (const dynamic_array<int32_t>* list : {&m_OffscreenCameras, &m_OnscreenCameras})
    {
        const dynamic_array<int32_t> cameras(*list);
        for (int32_t id : cameras)
            if (Camera* camera = ResolveCamera(id))
                camera->OnRenderSurfacesReleased(surface, texture);
    }
}

void CameraManager::OnTargetTextureReleased(Texture* texture)
{
    // Only the off-screen list matters here, since InsertByDepth files cameras by
    // HasOffscreenTarget.
    const dynamic_array<int32_t> cameras(m_OffscreenCameras);
    for (int32_t id : cameras)
        if (Camera* camera = ResolveCamera(id))
            camera->OnTargetTextureReleased(texture);
}

// Keeps the entries sorted by queue, with equal queues in the order they were added: 2000 added to
// 1000, 2000, 2000, 3000 lands at index 3. The list stores a plain pointer, so RemoveRenderable
// has to be called before the renderable is destroyed.
void CameraManager::AddRenderable(int32_t queue, Renderable* renderable)
{
    auto place = std::upper_bound(m_Renderables.begin(), m_Renderables.end(), queue,
                                  [](int32_t q, const RenderableEntry& entry) { return q < entry.queue; });
    *m_Renderables.insert_uninitialized(static_cast<size_t>(place - m_Renderables.begin()), 1) =
        RenderableEntry{queue, renderable};
}

// Drops every entry of the renderable, whatever its queue.
void CameraManager::RemoveRenderable(Renderable* renderable)
{
    m_Renderables.erase(std::remove_if(m_Renderables.begin(), m_Renderables.end(),
                                       [&](const RenderableEntry& entry) { return entry.renderable == renderable; }),
                        m_Renderables.end());
}

void CameraManager::AddRenderObjectBehaviour(int32_t behaviourInstanceID)
{
    // New behaviours go to the front, away from the end where InvokeOnRenderObject puts those it
    // has visited. A repeated registration changes nothing.
    if (!Contains(m_RenderObjectBehaviours, behaviourInstanceID))
        *m_RenderObjectBehaviours.insert_uninitialized(0, 1) = behaviourInstanceID;
}

void CameraManager::RemoveRenderObjectBehaviour(int32_t behaviourInstanceID)
{
    RemoveID(m_RenderObjectBehaviours, behaviourInstanceID);
}

void CameraManager::InvokeOnRenderObject()
{
    // Each listed behaviour moves to the end before its call, so a behaviour that registers or
    // unregisters others during the call is never visited twice and never lost.
    const dynamic_array<int32_t> behaviours(m_RenderObjectBehaviours);
    // With 7 and 8 listed, visiting 7 gives 8, 7 and visiting 8 restores 7, 8. If 7 registers 9
    // during its call, the list ends as 9, 7, 8, and 9 is first called in the next round because
    // the loop walks the copy.
    for (int32_t id : behaviours)
    {
        // Not found means that an earlier call unregistered this behaviour, so it is skipped.
        if (!RemoveID(m_RenderObjectBehaviours, id))
            continue;
        // Listed again before the call, so that a behaviour unregistering itself inside the call
        // really is removed.
        m_RenderObjectBehaviours.push_back(id);
        CallOnRenderObject(id);
    }
}

CameraManager* GetCameraManager()
{
    return s_CameraManager;
}

// A second call does nothing while a manager exists, so hooks and callbacks are not installed
// twice.
void CreateCameraManager()
{
    if (s_CameraManager != nullptr)
        return;
    s_CameraManager = KS_NEW(CameraManager, MemoryLabel::Renderer)();
    HaloManager::Create();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.renderOffscreenCameras = &RenderOffscreenCamerasStep;
    hooks.renderDisplayCameras = &RenderDisplayCamerasStep;
    hooks.updateCamerasWithoutRendering = &UpdateCamerasStep;
    InstallRenderObjectHooks();
    // The render loops reach the camera through this table of functions instead of calling its
    // methods directly.
    RenderLoopCameraCalls calls;
    calls.clear = &ClearCamera;
    calls.renderSkyboxIfNeeded = &RenderCameraSkyboxIfNeeded;
    calls.runImageFilters = &RunCameraImageFilters;
    SetRenderLoopCameraCalls(calls);
    GetGraphicsCleanupCallbacks().Register(&ReleaseSkyboxBuffers);
    InstallLightCulling();
    InstallForwardLightSelection();
    InstallDeferredShadingRenderLoop();
    InstallLightPrePassRenderLoop();
}

// Undoes CreateCameraManager. The hooks go first, so the player loop has no way into a manager
// that is being taken down, and the manager itself is deleted last.
void DestroyCameraManager()
{
    if (s_CameraManager == nullptr)
        return;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.renderOffscreenCameras = nullptr;
    hooks.renderDisplayCameras = nullptr;
    hooks.updateCamerasWithoutRendering = nullptr;
    RemoveRenderObjectHooks();
    SetRenderLoopCameraCalls(RenderLoopCameraCalls());
    RemoveLightCulling();
    RemoveForwardLightSelection();
    RemoveDeferredShadingRenderLoop();
    RemoveLightPrePassRenderLoop();
    // The sky's buffers go with the cameras that drew them; a later manager registers again.
    GetGraphicsCleanupCallbacks().Unregister(&ReleaseSkyboxBuffers);
    // Called by hand because the callback that would have freed the buffers has just been
    // unregistered.
    ReleaseSkyboxBuffers();
    HaloManager::Destroy();
    KS_DELETE(s_CameraManager, MemoryLabel::Renderer);
    s_CameraManager = nullptr;
}

void SetDisplayActiveQuery(DisplayActiveQuery* query)
{
    s_DisplayActiveQuery = query;
}

bool IsDisplayActive(int32_t displayIndex)
{
    if (displayIndex == 0)
        return true;
    // A display other than 0 needs a query that confirms it; without one, RenderCameras skips its
    // cameras.
    return s_DisplayActiveQuery != nullptr && s_DisplayActiveQuery(displayIndex);
}

CameraPreRenderCallbacks& GetCameraPreRenderCallbacks()
{
    // Created on the first call and independent of the manager, so registered callbacks survive
    // DestroyCameraManager.
    static CameraPreRenderCallbacks callbacks;
    return callbacks;
}

void SetDisplayCoveredQuery(DisplayCoveredQuery* query)
{
    s_DisplayCoveredQuery = query;
}

bool IsDisplayCovered(int32_t displayIndex)
{
    // With no query installed the answer is false, so cameras render without the hidden-output
    // flag.
    return s_DisplayCoveredQuery != nullptr && s_DisplayCoveredQuery(displayIndex);
}
