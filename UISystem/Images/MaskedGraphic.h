#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Math/Vector3.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/GraphicModifiers.h"
#include "UISystem/Masking/MaskingRoles.h"

class RectClipMask;

// The listeners of a graphic's culled state.
class CullStateChangedEvent : public KestrumEngine::ScriptEvent<bool>
{
    CORVANE_CLASS(CullStateChangedEvent, KestrumEngine::ScriptEvent<bool>)
    static CullStateChangedEvent* New();
};

// A graphic that takes part in masking, the base of images and texts: under stencil masks it draws
// with a variant of its material that tests their bits, and it registers with its nearest
// rectangular clip mask, which clips it and culls it when it lies outside.
class MaskedGraphic : public Graphic, public IMaterialModifier, public IClipClient, public IStencilClient
{
    CORVANE_CLASS(MaskedGraphic, Graphic)

    MaskedGraphic();

    CullStateChangedEvent* get_cullChanged() { return m_OnCullStateChanged; }
    void set_cullChanged(CullStateChangedEvent* value) { m_OnCullStateChanged = value; }
    bool get_takesMasking() { return m_TakesMasking; }
    // A change counts the masks again at the next material build.
    void set_takesMasking(bool value);
    int32_t get_stencilValue() { return m_StencilValue; }
    RectClipMask* get_parentClipMask() { return m_ParentClipMask; }

    // The stencil-testing variant under masks; the base material without masks above or with a
    // mask on this object (that mask picks the material).
    KestrumEngine::Material* ModifyMaterial(KestrumEngine::Material* baseMaterial) override;
    void CullAgainst(KestrumEngine::Rect clipRect, bool valid) override;
    void ApplyClipRect(KestrumEngine::Rect rect, bool valid) override;
    KestrumEngine::RectTransform* get_clipTransform() override { return get_rectTransform(); }
    void RefreshClipping() override { RefreshClipMask(); }
    void RefreshStencil() override;
    // Stores the renderer's cull flag; a change raises the event and rebuilds the vertices.
    void SetCulled(bool culled);
    // The graphic's rect in the space of its root canvas.
    KestrumEngine::Rect get_rootCanvasRect();
    // Registers with the nearest clip mask, leaving the one it had.
    void RefreshClipMask();
    // Superseded: does nothing.
    void ParentMaskStateChanged() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

    bool m_ShouldRecalculateStencil = true;
    KestrumEngine::Material* m_MaskMaterial = nullptr;
    RectClipMask* m_ParentClipMask = nullptr;
    bool m_TakesMasking = true;
    CullStateChangedEvent* m_OnCullStateChanged = nullptr;
    int32_t m_StencilValue = 0;
    corvane::Array<KestrumEngine::Vector3>* m_Corners = nullptr;

private:
    bool CarriesMask();
    void NotifyOwnMask();
    // Masking may have changed with the hierarchy.
    void RefreshMasking();
};

// The name the input field and other callers use.
using MaskAwareGraphic = MaskedGraphic;
