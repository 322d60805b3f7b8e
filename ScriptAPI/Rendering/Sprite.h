#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace KestrumEngine
{
class Texture2D;

// How a sprite's geometry covers its rectangle: the whole rectangle, or an outline fitted to the
// opaque pixels.
enum class SpriteMeshType : int32_t
{
    FullRect = 0,
    Tight = 1,
};
CORVANE_DECLARE_ENUM(SpriteMeshType)

// The twin of a sprite: a rectangle of a texture with a pivot, a scale in pixels per unit and a
// border for sliced drawing.
class Sprite : public Object
{
    CORVANE_CLASS(Sprite, Object)
    // What Create leaves out: 100 pixels per unit, no extrusion, outline geometry, no border.
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr uint32_t kDefaultExtrude = 0;
    static constexpr SpriteMeshType kDefaultMeshType = SpriteMeshType::Tight;

    // A sprite of the texture's rectangle; null for a null or destroyed texture. A rectangle past
    // the texture's edge raises the argument exception.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot);
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
                          SpriteMeshType meshType, Vector4 border);
    static Sprite* INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
                                        uint32_t extrude, SpriteMeshType meshType, Vector4* border);

    Rect get_rect();
    float get_pixelsPerUnit();
    Texture2D* get_texture();
    // The sprite's place in its packed texture; a tightly packed sprite raises the engine exception.
    Rect get_textureRect();
    Vector2 get_textureRectOffset();
    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2* output);
    // Left, bottom, right and top border in pixels.
    Vector4 get_border();
};
}
