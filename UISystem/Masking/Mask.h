#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Graphics/GraphicModifiers.h"

namespace KestrumEngine
{
class Material;
class RectTransform;
}
class Graphic;

// Limits the drawing of everything below it to the shape of its own graphic through the stencil
// buffer: its graphic writes one stencil bit, the graphics below test the bits of every mask above
// them, and after the children the canvas renderer draws a pop material that clears the bit again.
// Masks nest eight deep.
class Mask : public UIComponentBase, public IMaterialModifier, public IRaycastFilter
{
    CORVANE_CLASS(Mask, UIComponentBase)

    KestrumEngine::RectTransform* get_cachedRect();
    Graphic* get_cachedGraphic();
    bool get_drawMaskGraphic() { return m_DrawMaskGraphic; }
    // A change marks the graphic's material.
    void set_drawMaskGraphic(bool value);
    // Everywhere while the mask is off, else inside its rect.
    bool AcceptsRaycastAt(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera);
    bool IsRaycastPointValid(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera) override
    {
        return AcceptsRaycastAt(screenPoint, eventCamera);
    }
    // The material that writes this mask's bit; sets the pop material on the graphic's renderer.
    KestrumEngine::Material* ModifyMaterial(KestrumEngine::Material* baseMaterial) override;
    // Superseded by the component's enabled flag.
    bool MaskEnabled();
    // Superseded: does nothing.
    void OnSiblingGraphicEnabledDisabled() {}

    void OnEnable() override;
    void OnDisable() override;

    KestrumEngine::RectTransform* m_RectTransform = nullptr;
    bool m_DrawMaskGraphic = true;
    Graphic* m_Graphic = nullptr;
    KestrumEngine::Material* m_MaskMaterial = nullptr;
    KestrumEngine::Material* m_UnmaskMaterial = nullptr;

private:
    // Takes the new material before giving the old one back, so an unchanged variant lives on.
    static void Replace(KestrumEngine::Material*& held, KestrumEngine::Material* taken);
};
