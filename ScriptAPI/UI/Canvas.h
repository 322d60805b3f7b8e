#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Material;

// Where a root canvas draws: over the screen, in front of a camera, or as an object in the world.
enum class RenderMode : int32_t
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};
CORVANE_DECLARE_ENUM(RenderMode)

// Handlers run once per frame before the canvases render: script code rebuilds layouts and meshes
// there.
class WillRenderCanvases : public System::MulticastDelegate
{
    CORVANE_CLASS(WillRenderCanvases, System::MulticastDelegate)
};

// The twin of a canvas, and the static event the engine raises before it renders the canvases.
// Render mode, scale, camera and sorting are those of the root canvas unless a nested canvas
// overrides them; the engine decides.
class Canvas : public Behaviour
{
    CORVANE_CLASS(Canvas, Behaviour)
    RenderMode get_renderMode();
    bool get_isRootCanvas();
    Camera* get_worldCamera();
    void set_worldCamera(Camera* camera);
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    int32_t get_renderOrder();
    bool get_overrideSorting();
    void set_overrideSorting(bool value);
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    corvane::String* get_sortingLayerName();
    void set_sortingLayerName(corvane::String* value);
    Canvas* get_rootCanvas();
    // The built-in material UI elements draw with when they name none.
    static Material* GetDefaultCanvasMaterial();

    // A combination that is no WillRenderCanvases raises the invalid-cast exception and leaves the
    // event unchanged.
    static void add_willRenderCanvases(System::MulticastDelegate* handler);
    static void remove_willRenderCanvases(System::MulticastDelegate* handler);
    // Called by the engine by name: the handlers in the order they were added, or nothing.
    static void SendWillRenderCanvases();
    static void RefreshAllCanvases() { SendWillRenderCanvases(); }
    static void ForceUpdateCanvases() { RefreshAllCanvases(); }

    static WillRenderCanvases* s_WillRenderCanvases;
};
}
