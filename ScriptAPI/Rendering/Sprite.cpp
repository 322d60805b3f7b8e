/*
 * Creates sprites and reads their properties through engine functions found by signature text.
 * Both public Create overloads end in INTERNAL_CALL_Create, the short one by way of the long one.
 * Structs such as rectangles and vectors cross by pointer: inputs as addresses of parameters,
 * results through a local the engine fills. Numbers and object pointers are returned directly.
 */
#include "ScriptAPI/Rendering/Sprite.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Textures/Texture2D.h"

namespace KestrumEngine
{
namespace
{
// A function type, not a pointer, so the same alias serves as the type argument of
// KS_INTERNAL_CALL and, with a star, as the parameter of Filled, which deduces Value from it.
template<class Value>
using Getter = void(Sprite*, Value*);

// A value the engine fills into a zeroed local.
template<class Value>
Value Filled(Getter<Value>* native, Sprite* self)
{
    // Zeroing first means a call that returns without writing yields zeros and not indeterminate
    // memory.
    Value value{};
    native(self, &value);
    return value;
}
}

// Fills in the defaults and a zero border, so a change to how sprites are made belongs in the long
// overload.
Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot)
{
    return Create(texture, rect, pivot, kDefaultPixelsPerUnit, kDefaultExtrude, kDefaultMeshType, Vector4(0, 0, 0, 0));
}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude,
                       SpriteMeshType meshType, Vector4 border)
{
    // The structs are this function's own copies, so their addresses hold only until the call
    // returns.
    return INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, extrude, meshType, &border);
}

Sprite* Sprite::INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
                                     uint32_t extrude, SpriteMeshType meshType, Vector4* border)
{
    // The adjacent literals form one signature without spaces between the parameter types; its
    // order has to match the function type that follows.
    return KS_INTERNAL_CALL("KestrumEngine.Sprite::INTERNAL_CALL_Create(KestrumEngine.Texture2D,KestrumEngine.Rect&,"
                            "KestrumEngine.Vector2&,System.Single,System.UInt32,KestrumEngine.SpriteMeshType,"
                            "KestrumEngine.Vector4&)",
                            Sprite * (Texture2D*, Rect*, Vector2*, float, uint32_t, SpriteMeshType, Vector4*))(
        texture, rect, pivot, pixelsPerUnit, extrude, meshType, border);
}

// For an instance property the sprite is passed as first argument but does not appear in the
// signature, which lists only "Rect&".
Rect Sprite::get_rect()
{
    return Filled(KS_INTERNAL_CALL("KestrumEngine.Sprite::INTERNAL_get_rect(KestrumEngine.Rect&)", Getter<Rect>), this);
}

float Sprite::get_pixelsPerUnit()
{
    return KS_INTERNAL_CALL("KestrumEngine.Sprite::get_pixelsPerUnit()", float(Sprite*))(this);
}

Texture2D* Sprite::get_texture()
{
    return KS_INTERNAL_CALL("KestrumEngine.Sprite::get_texture()", Texture2D * (Sprite*))(this);
}

Rect Sprite::get_textureRect()
{
    return Filled(KS_INTERNAL_CALL("KestrumEngine.Sprite::INTERNAL_get_textureRect(KestrumEngine.Rect&)", Getter<Rect>),
                  this);
}

Vector2 Sprite::get_textureRectOffset()
{
    Vector2 offset{};
    Internal_GetTextureRectOffset(this, &offset);
    return offset;
}

// As a static function this one does name the sprite in its signature, unlike the instance
// getters. It is also registered as a method of its own, so get_textureRectOffset goes through it.
void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2* output)
{
    KS_INTERNAL_CALL("KestrumEngine.Sprite::Internal_GetTextureRectOffset(KestrumEngine.Sprite,KestrumEngine.Vector2&)",
                     void(Sprite*, Vector2*))
    (sprite, output);
}

Vector4 Sprite::get_border()
{
    return Filled(
        KS_INTERNAL_CALL("KestrumEngine.Sprite::INTERNAL_get_border(KestrumEngine.Vector4&)", Getter<Vector4>), this);
}

CORVANE_DEFINE_ENUM(SpriteMeshType, KestrumEngineAssembly, "KestrumEngine", "SpriteMeshType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(FullRect), CORVANE_ENUM_VALUE(Tight))
}

using KestrumEngine::Sprite;
using KestrumEngine::SpriteMeshType;
using KestrumEngine::Texture2D;

// This stands outside the namespace, hence the full names and the using-declarations above. The
// casts tell the three-argument Create from the seven-argument one, as both are registered under
// one name.
CORVANE_DEFINE_CLASS(
    KestrumEngine::Sprite, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Sprite",
    corvane::kClassPublic | corvane::kClassSealed,
    CORVANE_METHOD_NAMED(
        "Create", static_cast<Sprite* (*)(Texture2D*, KestrumEngine::Rect, KestrumEngine::Vector2)>(&Sprite::Create)),
    CORVANE_METHOD_NAMED("Create",
                         static_cast<Sprite* (*)(Texture2D*, KestrumEngine::Rect, KestrumEngine::Vector2, float,
                                                 uint32_t, SpriteMeshType, KestrumEngine::Vector4)>(&Sprite::Create)),
    CORVANE_METHOD(INTERNAL_CALL_Create), CORVANE_METHOD(get_rect), CORVANE_METHOD(get_pixelsPerUnit),
    CORVANE_METHOD(get_texture), CORVANE_METHOD(get_textureRect), CORVANE_METHOD(get_textureRectOffset),
    CORVANE_METHOD(Internal_GetTextureRectOffset), CORVANE_METHOD(get_border))
