#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Graphics/GraphicModifiers.h"
#include "UISystem/Masking/ClippingProvider.h"

namespace KestrumEngine
{
class RectTransform;
}
class IClipClient;
class RectCornerMapper;

// A rectangular mask without the stencil buffer: once per rebuild pass it hands its rectangle (the
// overlap with every clip mask above it) to the renderers of the graphics registered with it, which
// clip while drawing, and culls those lying wholly outside.
class RectClipMask : public UIComponentBase, public IClippingProvider, public IRaycastFilter
{
    CORVANE_CLASS(RectClipMask, UIComponentBase)
    using ClipMaskList = System::Collections::Generic::List<RectClipMask*>;
    using ClientList = System::Collections::Generic::List<corvane::Object*>;

    RectClipMask();

    KestrumEngine::RectTransform* get_cachedRect();
    // The rectangle in the space of the outermost canvas above; zero without one.
    KestrumEngine::Rect get_canvasRect();
    // A client is held once; each add or removal makes every later pass hand the rectangle out.
    void AddClipTarget(IClipClient* client);
    // The client stops clipping.
    void RemoveClipTarget(IClipClient* client);
    // Everywhere while the mask is off, else inside its rect.
    bool AcceptsRaycastAt(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera);
    bool IsRaycastPointValid(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera) override
    {
        return AcceptsRaycastAt(screenPoint, eventCamera);
    }
    void ApplyClipping() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { m_ShouldRecalculateClipRects = true; }
    void OnCanvasHierarchyChanged() override { m_ShouldRecalculateClipRects = true; }

    RectCornerMapper* m_VertexClipper = nullptr;
    KestrumEngine::RectTransform* m_RectTransform = nullptr;
    ClientList* m_ClipTargets = nullptr;
    bool m_ShouldRecalculateClipRects = false;
    ClipMaskList* m_Clippers = nullptr;
    KestrumEngine::Rect m_LastClipRectCanvasSpace;
    bool m_LastValidClipRect = false;
    bool m_ForceClip = false;
};

// The name the input field and other callers use.
using Rect2DMask = RectClipMask;
