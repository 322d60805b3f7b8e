#include "Runtime/Rendering/Camera/CameraManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Camera/Camera.h"

#include <algorithm>

namespace
{
CameraManager* s_CameraManager = nullptr;

bool RemoveFrom(dynamic_array<Camera*>& cameras, const Camera& camera)
{
    auto found = std::find(cameras.begin(), cameras.end(), &camera);
    if (found == cameras.end())
        return false;
    cameras.erase(found);
    return true;
}
}

CameraManager::CameraManager()
    : m_OffscreenCameras(MemoryLabel::Renderer),
      m_OnscreenCameras(MemoryLabel::Renderer),
      m_CurrentCamera(nullptr)
{
}

void CameraManager::AddCamera(Camera& camera)
{
    RemoveCamera(camera);
    dynamic_array<Camera*>& cameras = camera.HasOffscreenTarget() ? m_OffscreenCameras : m_OnscreenCameras;
    const float depth = camera.GetDepth();
    auto place =
        std::upper_bound(cameras.begin(), cameras.end(), depth, [](float d, Camera* c) { return d < c->GetDepth(); });
    *cameras.insert_uninitialized(static_cast<size_t>(place - cameras.begin()), 1) = &camera;
}

void CameraManager::RemoveCamera(Camera& camera)
{
    if (!RemoveFrom(m_OffscreenCameras, camera))
        RemoveFrom(m_OnscreenCameras, camera);
    if (m_CurrentCamera == &camera)
        m_CurrentCamera = nullptr;
}

bool CameraManager::IsRegistered(const Camera& camera) const
{
    return std::find(m_OffscreenCameras.begin(), m_OffscreenCameras.end(), &camera) != m_OffscreenCameras.end() ||
           std::find(m_OnscreenCameras.begin(), m_OnscreenCameras.end(), &camera) != m_OnscreenCameras.end();
}

void CameraManager::ForgetRenderSurface(RenderSurfaceBase* surface, Texture* texture)
{
    ForEachCamera([&](Camera& camera) { camera.OnRenderSurfacesReleased(surface, texture); });
}

void CameraManager::ForgetRenderTexture(Texture* texture)
{
    ForEachCamera([&](Camera& camera) { camera.OnTargetTextureReleased(texture); });
}

template<class Function>
void CameraManager::ForEachCamera(Function function)
{
    // A camera that drops its target moves between the lists: the walk goes over a copy.
    dynamic_array<Camera*> cameras(MemoryLabel::TempAlloc);
    cameras.assign(m_OffscreenCameras.begin(), m_OffscreenCameras.end());
    for (Camera* camera : m_OnscreenCameras)
        cameras.push_back(camera);
    for (Camera* camera : cameras)
        function(*camera);
}

CameraManager* GetCameraManager()
{
    return s_CameraManager;
}

void CreateCameraManager()
{
    if (s_CameraManager == nullptr)
        s_CameraManager = KS_NEW(CameraManager, MemoryLabel::Renderer)();
}

void DestroyCameraManager()
{
    KS_DELETE(s_CameraManager, MemoryLabel::Renderer);
    s_CameraManager = nullptr;
}
