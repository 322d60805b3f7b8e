#include "ScriptAPI/UI/Canvas.h"

#include "ScriptAPI/Bindings/HandlerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"

namespace KestrumEngine
{
WillRenderCanvases* Canvas::s_WillRenderCanvases = nullptr;

RenderMode Canvas::get_renderMode()
{
    return static_cast<RenderMode>(KS_INTERNAL_CALL("KestrumEngine.Canvas::get_renderMode()", int32_t(Canvas*))(this));
}

bool Canvas::get_isRootCanvas()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_isRootCanvas()", bool(Canvas*))(this);
}

Camera* Canvas::get_worldCamera()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_worldCamera()", Camera * (Canvas*))(this);
}

void Canvas::set_worldCamera(Camera* camera)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_worldCamera(KestrumEngine.Camera)", void(Canvas*, Camera*))
    (this, camera);
}

float Canvas::get_scaleFactor()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_scaleFactor()", float(Canvas*))(this);
}

void Canvas::set_scaleFactor(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_scaleFactor(System.Single)", void(Canvas*, float))(this, value);
}

float Canvas::get_referencePixelsPerUnit()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_referencePixelsPerUnit()", float(Canvas*))(this);
}

void Canvas::set_referencePixelsPerUnit(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_referencePixelsPerUnit(System.Single)", void(Canvas*, float))
    (this, value);
}

bool Canvas::get_pixelPerfect()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_pixelPerfect()", bool(Canvas*))(this);
}

int32_t Canvas::get_renderOrder()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_renderOrder()", int32_t(Canvas*))(this);
}

bool Canvas::get_overrideSorting()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_overrideSorting()", bool(Canvas*))(this);
}

void Canvas::set_overrideSorting(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_overrideSorting(System.Boolean)", void(Canvas*, bool))(this, value);
}

int32_t Canvas::get_sortingOrder()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_sortingOrder()", int32_t(Canvas*))(this);
}

void Canvas::set_sortingOrder(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_sortingOrder(System.Int32)", void(Canvas*, int32_t))(this, value);
}

int32_t Canvas::get_sortingLayerID()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_sortingLayerID()", int32_t(Canvas*))(this);
}

void Canvas::set_sortingLayerID(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_sortingLayerID(System.Int32)", void(Canvas*, int32_t))(this, value);
}

corvane::String* Canvas::get_sortingLayerName()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_sortingLayerName()", corvane::String * (Canvas*))(this);
}

void Canvas::set_sortingLayerName(corvane::String* value)
{
    KS_INTERNAL_CALL("KestrumEngine.Canvas::set_sortingLayerName(System.String)", void(Canvas*, corvane::String*))
    (this, value);
}

Canvas* Canvas::get_rootCanvas()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::get_rootCanvas()", Canvas * (Canvas*))(this);
}

Material* Canvas::GetDefaultCanvasMaterial()
{
    return KS_INTERNAL_CALL("KestrumEngine.Canvas::GetDefaultCanvasMaterial()", Material * ())();
}

void Canvas::add_willRenderCanvases(System::MulticastDelegate* handler)
{
    AddHandler(s_WillRenderCanvases, handler);
}

void Canvas::remove_willRenderCanvases(System::MulticastDelegate* handler)
{
    RemoveHandler(s_WillRenderCanvases, handler);
}

void Canvas::SendWillRenderCanvases()
{
    // The chain is read once: handlers added while it runs take part from the next frame on.
    if (WillRenderCanvases* handlers = s_WillRenderCanvases)
        handlers->Invoke(nullptr);
}

CORVANE_DEFINE_ENUM(RenderMode, KestrumEngineAssembly, "KestrumEngine", "RenderMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(ScreenSpaceOverlay), CORVANE_ENUM_VALUE(ScreenSpaceCamera),
                    CORVANE_ENUM_VALUE(WorldSpace))
}

CORVANE_DEFINE_CLASS(KestrumEngine::WillRenderCanvases, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "WillRenderCanvases", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<KestrumEngine::Canvas>(), corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::Canvas, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Canvas",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_WillRenderCanvases, corvane::kFieldPrivate), CORVANE_METHOD(get_renderMode),
                     CORVANE_METHOD(get_isRootCanvas), CORVANE_METHOD(get_scaleFactor), CORVANE_METHOD(set_scaleFactor),
                     CORVANE_METHOD(get_referencePixelsPerUnit), CORVANE_METHOD(set_referencePixelsPerUnit),
                     CORVANE_METHOD(get_pixelPerfect), CORVANE_METHOD(get_renderOrder),
                     CORVANE_METHOD(get_worldCamera), CORVANE_METHOD(set_worldCamera),
                     CORVANE_METHOD(GetDefaultCanvasMaterial),
                     CORVANE_METHOD(get_overrideSorting), CORVANE_METHOD(set_overrideSorting),
                     CORVANE_METHOD(get_sortingOrder), CORVANE_METHOD(set_sortingOrder),
                     CORVANE_METHOD(get_sortingLayerID), CORVANE_METHOD(set_sortingLayerID),
                     CORVANE_METHOD(get_sortingLayerName), CORVANE_METHOD(set_sortingLayerName),
                     CORVANE_METHOD(get_rootCanvas), CORVANE_METHOD(add_willRenderCanvases),
                     CORVANE_METHOD(remove_willRenderCanvases), CORVANE_METHOD(SendWillRenderCanvases),
                     CORVANE_METHOD(RefreshAllCanvases))
