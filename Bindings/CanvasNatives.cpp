/*
 * Forwards script calls on canvases, canvas groups and canvas renderers to the engine objects
 * behind them. Apart from the default material lookup, a native takes the script wrapper as self,
 * resolves it with RequireNativeObject and calls one method on the result. Arguments that may be
 * null go through OptionalNativeObject instead, and results that are engine objects go back as
 * wrappers. No state is kept here, so the natives have no order among themselves beyond what the
 * engine objects ask for. The table near the end ties script method names to these functions, and
 * GetCanvasNatives hands it out.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasRenderer.h"

#include <cstdint>
#include <string>

// The natives of the script API's Canvas, CanvasGroup and CanvasRenderer.
namespace
{
using UI::Canvas;
using UI::CanvasGroup;
using UI::CanvasRenderer;

// Turns an optional wrapper argument into an engine pointer; a null wrapper gives a null pointer
// instead of an error. The cast to T is not checked at run time, so T must be the type that the
// script method declares for that parameter. Receivers do not come through here: they use
// RequireNativeObject.
template<class T>
T* OptionalNativeObject(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<T*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

// Sorting orders are stored in 16 bits: values outside are clamped, with a warning, so that a top
// canvas never wraps to the bottom.
int16_t ClampSortingOrder(int32_t order)
{
    // Both ends are inclusive: 32767 is returned unchanged and without a warning, while 32768 goes
    // on to the clamp.
    if (order >= INT16_MIN && order <= INT16_MAX)
        return static_cast<int16_t>(order);
    // Only values out of range get this far, so one comparison picks the end: -40000 gives -32768
    // and 40000 gives 32767.
    const int16_t clamped = order < INT16_MIN ? INT16_MIN : INT16_MAX;
    WarningStringF("Canvas sorting order %d is outside -32768..32767; %d is used", order, clamped);
    return clamped;
}

int32_t Canvas_get_renderMode(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetRenderMode();
}

bool Canvas_get_isRootCanvas(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->IsRootCanvas();
}

ScriptingObjectPtr Canvas_get_worldCamera(ScriptingObjectPtr self)
{
    const int32_t camera = RequireNativeObject<Canvas>(self)->GetCameraInstanceID();
    // The canvas refers to its camera by instance ID, with 0 for no camera. That case returns null
    // directly, without a wrapper lookup.
    return camera != 0 ? GetScriptingWrapperForInstanceID(camera) : nullptr;
}

void Canvas_set_worldCamera(ScriptingObjectPtr self, ScriptingObjectPtr camera)
{
    Canvas* canvas = RequireNativeObject<Canvas>(self);
    // The camera is handed over as an instance ID, not as a pointer. Testing the engine pointer
    // and not just the wrapper means that a wrapper with no engine object behind it stores 0, the
    // same as passing null.
    canvas->SetWorldCamera(OptionalNativeObject<Object>(camera) != nullptr ? ScriptingObjectGetInstanceID(camera) : 0);
}

float Canvas_get_scaleFactor(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetScaleFactor();
}

void Canvas_set_scaleFactor(ScriptingObjectPtr self, float value)
{
    RequireNativeObject<Canvas>(self)->SetScaleFactor(value);
}

float Canvas_get_referencePixelsPerUnit(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetReferencePixelsPerUnit();
}

void Canvas_set_referencePixelsPerUnit(ScriptingObjectPtr self, float value)
{
    RequireNativeObject<Canvas>(self)->SetReferencePixelsPerUnit(value);
}

bool Canvas_get_pixelPerfect(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetPixelPerfect();
}

int32_t Canvas_get_renderOrder(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetRenderOrder();
}

bool Canvas_get_overrideSorting(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetOverrideSorting();
}

void Canvas_set_overrideSorting(ScriptingObjectPtr self, bool value)
{
    RequireNativeObject<Canvas>(self)->SetOverrideSorting(value);
}

int32_t Canvas_get_sortingOrder(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetSortingOrder();
}

void Canvas_set_sortingOrder(ScriptingObjectPtr self, int32_t value)
{
    Canvas* canvas = RequireNativeObject<Canvas>(self);
    // The script's value has 32 bits and has to be clamped before it is stored. Plain narrowing
    // would turn 70000 into 4464 and sort the canvas far too low; the clamp gives 32767.
    canvas->SetSortingOrder(ClampSortingOrder(value));
}

int32_t Canvas_get_sortingLayerID(ScriptingObjectPtr self)
{
    return RequireNativeObject<Canvas>(self)->GetSortingLayerID();
}

void Canvas_set_sortingLayerID(ScriptingObjectPtr self, int32_t value)
{
    RequireNativeObject<Canvas>(self)->SetSortingLayerID(value);
}

ScriptingStringPtr Canvas_get_sortingLayerName(ScriptingObjectPtr self)
{
    // The local string keeps the characters alive while the script string is made from them. The
    // length is passed along, so it need not be found from a terminator.
    const CoreString name = RequireNativeObject<Canvas>(self)->GetSortingLayerName();
    return ScriptingStringNewLength(name.c_str(), name.size());
}

void Canvas_set_sortingLayerName(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Canvas* canvas = RequireNativeObject<Canvas>(self);
    // This local owns the UTF-8 bytes and is destroyed on return, so the pointer given to
    // SetSortingLayerName is good only for the length of that call.
    const std::string utf8 = ScriptingStringToStdString(name);
    canvas->SetSortingLayerName(utf8.c_str());
}

ScriptingObjectPtr Canvas_get_rootCanvas(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<Canvas>(self)->GetRootCanvas());
}

// Takes no self, because the material comes from a free function and belongs to no particular
// canvas. The parameter list must stay empty to match a static script method.
ScriptingObjectPtr Canvas_GetDefaultCanvasMaterial()
{
    return GetScriptingWrapper(GetDefaultCanvasMaterial());
}

float CanvasGroup_get_alpha(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasGroup>(self)->GetAlpha();
}

void CanvasGroup_set_alpha(ScriptingObjectPtr self, float value)
{
    RequireNativeObject<CanvasGroup>(self)->SetAlpha(value);
}

bool CanvasGroup_get_interactable(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasGroup>(self)->GetInteractable();
}

void CanvasGroup_set_interactable(ScriptingObjectPtr self, bool value)
{
    RequireNativeObject<CanvasGroup>(self)->SetInteractable(value);
}

bool CanvasGroup_get_blocksRaycasts(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasGroup>(self)->GetBlocksRaycasts();
}

void CanvasGroup_set_blocksRaycasts(ScriptingObjectPtr self, bool value)
{
    RequireNativeObject<CanvasGroup>(self)->SetBlocksRaycasts(value);
}

bool CanvasGroup_get_ignoreParentGroups(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasGroup>(self)->GetIgnoreParentGroups();
}

// Colours travel by pointer in the INTERNAL_CALL natives. The pointer is dereferenced without a
// test, so the caller must pass the address of a real colour.
void CanvasRenderer_INTERNAL_CALL_SetColor(ScriptingObjectPtr self, const ColorRGBAf* colour)
{
    RequireNativeObject<CanvasRenderer>(self)->SetColor(*colour);
}

// The result is written through the caller's pointer instead of being returned. The caller
// provides the storage, which has to be valid for the whole call.
void CanvasRenderer_INTERNAL_CALL_GetColor(ScriptingObjectPtr self, ColorRGBAf* colour)
{
    *colour = RequireNativeObject<CanvasRenderer>(self)->GetColor();
}

void CanvasRenderer_INTERNAL_CALL_EnableRectClipping(ScriptingObjectPtr self, const Rectf* rect)
{
    // The vector carries the origin and the size, not two corners: a rectangle at (10, 20) that is
    // 100 wide and 50 high arrives as (10, 20, 100, 50). Code that reads it must add the size to
    // the origin to get the far corner.
    RequireNativeObject<CanvasRenderer>(self)->EnableRectClipping(
        Vector4f(rect->x, rect->y, rect->width, rect->height));
}

void CanvasRenderer_DisableRectClipping(ScriptingObjectPtr self)
{
    RequireNativeObject<CanvasRenderer>(self)->DisableRectClipping();
}

void CanvasRenderer_set_hasPopInstruction(ScriptingObjectPtr self, bool value)
{
    RequireNativeObject<CanvasRenderer>(self)->SetHasPopInstruction(value);
}

int32_t CanvasRenderer_get_materialCount(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasRenderer>(self)->GetMaterialCount();
}

void CanvasRenderer_set_materialCount(ScriptingObjectPtr self, int32_t count)
{
    RequireNativeObject<CanvasRenderer>(self)->SetMaterialCount(count);
}

// A null material is accepted and reaches the renderer as a null pointer. The index is passed on
// as the signed number that the script gave.
void CanvasRenderer_SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    RequireNativeObject<CanvasRenderer>(self)->SetMaterial(OptionalNativeObject<Material>(material), index);
}

void CanvasRenderer_set_popMaterialCount(ScriptingObjectPtr self, int32_t count)
{
    RequireNativeObject<CanvasRenderer>(self)->SetPopMaterialCount(count);
}

// Follows the same null rule as CanvasRenderer_SetMaterial, but goes to the pop materials, whose
// count is set separately through set_popMaterialCount.
void CanvasRenderer_SetPopMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material, int32_t index)
{
    RequireNativeObject<CanvasRenderer>(self)->SetPopMaterial(OptionalNativeObject<Material>(material), index);
}

// A null texture is passed on as a null pointer, so a script can call this without having a
// texture.
void CanvasRenderer_SetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    RequireNativeObject<CanvasRenderer>(self)->SetTexture(OptionalNativeObject<Texture>(texture));
}

// A null mesh wrapper likewise reaches the renderer as a null pointer. CanvasRenderer_Clear is a
// separate call and is not triggered from here.
void CanvasRenderer_SetMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    RequireNativeObject<CanvasRenderer>(self)->SetMesh(OptionalNativeObject<Mesh>(mesh));
}

void CanvasRenderer_Clear(ScriptingObjectPtr self)
{
    RequireNativeObject<CanvasRenderer>(self)->Clear();
}

bool CanvasRenderer_get_cull(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasRenderer>(self)->GetCull();
}

void CanvasRenderer_set_cull(ScriptingObjectPtr self, bool value)
{
    RequireNativeObject<CanvasRenderer>(self)->SetCull(value);
}

int32_t CanvasRenderer_get_absoluteDepth(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasRenderer>(self)->GetAbsoluteDepth();
}

bool CanvasRenderer_get_hasMoved(ScriptingObjectPtr self)
{
    return RequireNativeObject<CanvasRenderer>(self)->HasMoved();
}

// Builds the script name and the function address from the same two words: (Canvas,
// get_renderMode) gives "KestrumEngine.Canvas::get_renderMode" and &Canvas_get_renderMode.
// Functions must therefore be named class, underscore, member. A misspelt member stops the build,
// since no such function exists, instead of failing at lookup.
#define KS_CANVAS_NATIVE(klass, name)                                                                                  \
    {                                                                                                                  \
        "KestrumEngine." #klass "::" #name, reinterpret_cast<const void*>(&klass##_##name)                             \
    }
// The cast to const void* drops the signature, so the compiler cannot compare a function with its
// script declaration. Parameter types and their order have to be kept in step by hand whenever
// either side changes.
const InternalCallEntry kCanvasNatives[] = {
    KS_CANVAS_NATIVE(Canvas, get_renderMode),
    KS_CANVAS_NATIVE(Canvas, get_isRootCanvas),
    KS_CANVAS_NATIVE(Canvas, get_worldCamera),
    KS_CANVAS_NATIVE(Canvas, set_worldCamera),
    KS_CANVAS_NATIVE(Canvas, get_scaleFactor),
    KS_CANVAS_NATIVE(Canvas, set_scaleFactor),
    KS_CANVAS_NATIVE(Canvas, get_referencePixelsPerUnit),
    KS_CANVAS_NATIVE(Canvas, set_referencePixelsPerUnit),
    KS_CANVAS_NATIVE(Canvas, get_pixelPerfect),
    KS_CANVAS_NATIVE(Canvas, get_renderOrder),
    KS_CANVAS_NATIVE(Canvas, get_overrideSorting),
    KS_CANVAS_NATIVE(Canvas, set_overrideSorting),
    KS_CANVAS_NATIVE(Canvas, get_sortingOrder),
    KS_CANVAS_NATIVE(Canvas, set_sortingOrder),
    KS_CANVAS_NATIVE(Canvas, get_sortingLayerID),
    KS_CANVAS_NATIVE(Canvas, set_sortingLayerID),
    KS_CANVAS_NATIVE(Canvas, get_sortingLayerName),
    KS_CANVAS_NATIVE(Canvas, set_sortingLayerName),
    KS_CANVAS_NATIVE(Canvas, get_rootCanvas),
    KS_CANVAS_NATIVE(Canvas, GetDefaultCanvasMaterial),
    KS_CANVAS_NATIVE(CanvasGroup, get_alpha),
    KS_CANVAS_NATIVE(CanvasGroup, set_alpha),
    KS_CANVAS_NATIVE(CanvasGroup, get_interactable),
    KS_CANVAS_NATIVE(CanvasGroup, set_interactable),
    KS_CANVAS_NATIVE(CanvasGroup, get_blocksRaycasts),
    KS_CANVAS_NATIVE(CanvasGroup, set_blocksRaycasts),
    KS_CANVAS_NATIVE(CanvasGroup, get_ignoreParentGroups),
    KS_CANVAS_NATIVE(CanvasRenderer, INTERNAL_CALL_SetColor),
    KS_CANVAS_NATIVE(CanvasRenderer, INTERNAL_CALL_GetColor),
    KS_CANVAS_NATIVE(CanvasRenderer, INTERNAL_CALL_EnableRectClipping),
    KS_CANVAS_NATIVE(CanvasRenderer, DisableRectClipping),
    KS_CANVAS_NATIVE(CanvasRenderer, set_hasPopInstruction),
    KS_CANVAS_NATIVE(CanvasRenderer, get_materialCount),
    KS_CANVAS_NATIVE(CanvasRenderer, set_materialCount),
    KS_CANVAS_NATIVE(CanvasRenderer, SetMaterial),
    KS_CANVAS_NATIVE(CanvasRenderer, set_popMaterialCount),
    KS_CANVAS_NATIVE(CanvasRenderer, SetPopMaterial),
    KS_CANVAS_NATIVE(CanvasRenderer, SetTexture),
    KS_CANVAS_NATIVE(CanvasRenderer, SetMesh),
    KS_CANVAS_NATIVE(CanvasRenderer, Clear),
    KS_CANVAS_NATIVE(CanvasRenderer, get_cull),
    KS_CANVAS_NATIVE(CanvasRenderer, set_cull),
    KS_CANVAS_NATIVE(CanvasRenderer, get_absoluteDepth),
    KS_CANVAS_NATIVE(CanvasRenderer, get_hasMoved),
};
#undef KS_CANVAS_NATIVE
}

// Gives code outside this file its way to the natives, which are otherwise hidden in the unnamed
// namespace. The array is passed without a count, so adding an entry to the table needs no change
// here.
InternalCallFamily GetCanvasNatives()
{
    return MakeInternalCallFamily(kCanvasNatives);
}
