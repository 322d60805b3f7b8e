/*
 * Joins the script-side sprite renderer to engine functions that are named by their full signature
 * text. Sprites pass as plain pointers, while the colour goes through an address in both
 * directions.
 */
#include "ScriptAPI/Rendering/SpriteRenderer.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Sprite.h"

// Prepends the class name, so each use supplies just the member's signature; that text and the
// function type beside it must describe the same parameters.
#define KS_SPRITE_RENDERER_CALL(member, ...) KS_INTERNAL_CALL("KestrumEngine.SpriteRenderer::" member, __VA_ARGS__)

namespace KestrumEngine
{
Sprite* SpriteRenderer::GetSprite_INTERNAL()
{
    return KS_SPRITE_RENDERER_CALL("GetSprite_INTERNAL()", Sprite * (SpriteRenderer*))(this);
}

void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite)
{
    KS_SPRITE_RENDERER_CALL("SetSprite_INTERNAL(KestrumEngine.Sprite)", void(SpriteRenderer*, Sprite*))(this, sprite);
}

Color SpriteRenderer::get_color()
{
    Color color{};
    KS_SPRITE_RENDERER_CALL("INTERNAL_get_color(KestrumEngine.Color&)", void(SpriteRenderer*, Color*))(this, &color);
    return color;
}

void SpriteRenderer::set_color(Color value)
{
    // The signature takes Color&, so the engine gets the address of this function's own copy,
    // which lives only until the call returns.
    KS_SPRITE_RENDERER_CALL("INTERNAL_set_color(KestrumEngine.Color&)", void(SpriteRenderer*, Color*))(this, &value);
}

CORVANE_DEFINE_CLASS(SpriteRenderer, KestrumEngineAssembly, "KestrumEngine", "SpriteRenderer",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_sprite),
                     CORVANE_METHOD(set_sprite), CORVANE_METHOD(get_color), CORVANE_METHOD(set_color),
                     CORVANE_METHOD(GetSprite_INTERNAL), CORVANE_METHOD(SetSprite_INTERNAL))
}

#undef KS_SPRITE_RENDERER_CALL
