#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;

namespace Rendering
{
// Whether a renderer casts shadows, from one or both sides of its faces, or only shadows.
enum class ShadowCastingMode : int32_t
{
    Off = 0,
    On = 1,
    TwoSided = 2,
    ShadowsOnly = 3,
};
CORVANE_DECLARE_ENUM(ShadowCastingMode)
}

// The base of every component that draws: enabled state, shadows, material slots, world bounds and
// 2D sorting. The "material" members work on this renderer's own copies of its materials, the
// "sharedMaterial" members on the material assets themselves.
class Renderer : public Component
{
    CORVANE_CLASS(Renderer, Component)
    bool get_enabled();
    void set_enabled(bool value);
    void set_shadowCastingMode(Rendering::ShadowCastingMode value);
    void set_receiveShadows(bool value);

    // The first slot's material as this renderer's own copy, made on first use.
    Material* get_material();
    // Slot 0 refers to the material; a renderer without slots gets one.
    void set_material(Material* value);
    // The first slot's material asset, null without a slot.
    Material* get_sharedMaterial();
    void set_sharedMaterial(Material* value);
    corvane::Array<Material*>* get_materials();
    // One slot per element; a null array raises the null-reference exception.
    void set_materials(corvane::Array<Material*>* value);
    corvane::Array<Material*>* get_sharedMaterials();
    void set_sharedMaterials(corvane::Array<Material*>* value);

    // The world-space box around what the renderer draws.
    Bounds get_bounds();
    void set_sortingLayerName(corvane::String* value);
    int32_t get_sortingLayerID();
    int32_t get_sortingOrder();
    // Kept in 16 bits: the engine clamps values outside -32768..32767 and warns.
    void set_sortingOrder(int32_t value);
};
}
