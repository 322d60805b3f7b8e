#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Rendering/Renderer.h"

namespace KestrumEngine
{
class Sprite;

// The renderer that draws a sprite, tinted by its colour.
class SpriteRenderer : public Renderer
{
    CORVANE_CLASS(SpriteRenderer, Renderer)
    Sprite* get_sprite() { return GetSprite_INTERNAL(); }
    void set_sprite(Sprite* value) { SetSprite_INTERNAL(value); }
    Color get_color();
    void set_color(Color value);

private:
    Sprite* GetSprite_INTERNAL();
    void SetSprite_INTERNAL(Sprite* sprite);
};
}
