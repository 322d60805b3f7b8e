#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Camera;
class Renderable;
struct RenderSurfaceBase;
class Texture;

// The cameras that take part in rendering, by instance ID: those with a target texture
// (off-screen) and those that draw to a display, each list in ascending depth, ties in the order
// the cameras were added. While a pass renders the lists are frozen: additions and removals wait
// until the pass ends, and every pass walks a copy of the IDs and resolves each camera again, so
// a camera destroyed by a script during the pass is skipped instead of touched.
//
// It also keeps the renderables the render loops draw at render-queue positions and the script
// behaviours that receive "OnRenderObject". Main thread only.
class CameraManager
{
public:
    CameraManager();

    // Inserts the camera by its depth into the list its target picks; deferred while rendering.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    bool IsRegistered(const Camera& camera) const;

    const dynamic_array<int32_t>& GetOffscreenCameras() const { return m_OffscreenCameras; }
    const dynamic_array<int32_t>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    size_t GetCameraCount() const { return m_OffscreenCameras.size() + m_OnscreenCameras.size(); }
    bool IsRendering() const { return m_Rendering; }

    // The camera being rendered or last rendered, or null once it no longer resolves.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    // The per-frame passes of the player's render step.
    void RenderOffscreenCameras();
    void RenderCameras(int32_t displayIndex);
    // A frame that does not render: bounds brought up to date, one-frame renderers cleared.
    void UpdateCameras();
    // The particle module's pre-render step and the renderer updates, before cameras render.
    static void PrepareRenderers();
    void ClearAllIntermediateRenderers();

    void OnScreenSizeChanged();
    void OnRenderSurfacesReleased(RenderSurfaceBase* surface, Texture* texture);
    void OnTargetTextureReleased(Texture* texture);

    // Renderables by render queue; equal queues keep the order they were added in.
    void AddRenderable(int32_t queue, Renderable* renderable);
    // Removes every entry of the renderable.
    void RemoveRenderable(Renderable* renderable);
    struct RenderableEntry
    {
        int32_t queue;
        Renderable* renderable;
    };
    const dynamic_array<RenderableEntry>& GetRenderables() const { return m_Renderables; }

    // Script behaviours whose class has "OnRenderObject", newest first.
    void AddRenderObjectBehaviour(int32_t behaviourInstanceID);
    void RemoveRenderObjectBehaviour(int32_t behaviourInstanceID);
    const dynamic_array<int32_t>& GetRenderObjectBehaviours() const { return m_RenderObjectBehaviours; }
    // Calls "OnRenderObject" once on every behaviour listed when the call starts that still lives;
    // behaviours added or removed meanwhile keep their place for the next call.
    void InvokeOnRenderObject();

private:
    void ApplyPendingChanges();
    void InsertByDepth(Camera& camera);

    dynamic_array<int32_t> m_OffscreenCameras;
    dynamic_array<int32_t> m_OnscreenCameras;
    dynamic_array<int32_t> m_PendingAdditions;
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<RenderableEntry> m_Renderables;
    dynamic_array<int32_t> m_RenderObjectBehaviours;
    int32_t m_CurrentCamera;
    bool m_Rendering;
};

// Null before CreateCameraManager and after DestroyCameraManager.
CameraManager* GetCameraManager();
// Made and destroyed with the graphics settings' class: the manager, and the player's render
// steps pointed at it.
void CreateCameraManager();
void DestroyCameraManager();

// Whether a display takes part in rendering: display 0 always; the platform layer reports the
// others (none, until it installs a query).
typedef bool DisplayActiveQuery(int32_t displayIndex);
void SetDisplayActiveQuery(DisplayActiveQuery* query);
bool IsDisplayActive(int32_t displayIndex);

// Whether nothing drawn to a display this frame before its overlays can be seen (an opaque overlay
// covers it); no display is, until the canvas installs a query.
typedef bool DisplayCoveredQuery(int32_t displayIndex);
void SetDisplayCoveredQuery(DisplayCoveredQuery* query);
bool IsDisplayCovered(int32_t displayIndex);

// Called with every camera before it renders (up to 64 functions).
typedef CallbackArray<Camera&> CameraPreRenderCallbacks;
CameraPreRenderCallbacks& GetCameraPreRenderCallbacks();
