#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

class Camera;
class Texture;
struct RenderSurfaceBase;

// The cameras that take part in rendering: those with a target texture (off-screen) and those that
// draw to a display, each list in ascending depth, ties in the order the cameras were added.
class CameraManager
{
public:
    CameraManager();

    // Inserts the camera by its depth into the list its target picks.
    void AddCamera(Camera& camera);
    // Nothing when the camera is in neither list.
    void RemoveCamera(Camera& camera);
    bool IsRegistered(const Camera& camera) const;

    const dynamic_array<Camera*>& GetOffscreenCameras() const { return m_OffscreenCameras; }
    const dynamic_array<Camera*>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    size_t GetCameraCount() const { return m_OffscreenCameras.size() + m_OnscreenCameras.size(); }

    // Every camera lets go of a render texture's surface as it is destroyed, and of the texture at
    // its clean-up.
    void ForgetRenderSurface(RenderSurfaceBase* surface, Texture* texture);
    void ForgetRenderTexture(Texture* texture);

    // The camera being rendered, or null.
    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }

private:
    template<class Function>
    void ForEachCamera(Function function);

    dynamic_array<Camera*> m_OffscreenCameras;
    dynamic_array<Camera*> m_OnscreenCameras;
    Camera* m_CurrentCamera;
};

// Null before CreateCameraManager and after DestroyCameraManager.
CameraManager* GetCameraManager();
void CreateCameraManager();
void DestroyCameraManager();
