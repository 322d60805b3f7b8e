#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector4.h"

namespace KestrumEngine
{
class Sprite;

namespace Sprites
{
// What the UI library reads of a sprite to lay out and slice it.
class DataUtility : public corvane::Object
{
    CORVANE_CLASS(DataUtility, corvane::Object)
    // The packed rectangle shrunk by the border, in texture coordinates; (0, 0, 1, 1) without a texture.
    static Vector4 GetInnerUV(Sprite* sprite);
    // The packed rectangle in texture coordinates; (0, 0, 1, 1) without a texture.
    static Vector4 GetOuterUV(Sprite* sprite);
    // The gaps between the sprite's rectangle and its packed rectangle.
    static Vector4 GetPadding(Sprite* sprite);
    // Left plus right border, bottom plus top border.
    static Vector2 GetMinSize(Sprite* sprite);

    static void INTERNAL_CALL_GetInnerUV(Sprite* sprite, Vector4* value);
    static void INTERNAL_CALL_GetOuterUV(Sprite* sprite, Vector4* value);
    static void INTERNAL_CALL_GetPadding(Sprite* sprite, Vector4* value);
    static void Internal_GetMinSize(Sprite* sprite, Vector2* output);
};
}
}
