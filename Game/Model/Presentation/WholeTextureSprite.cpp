/*
 * Wraps a texture in a sprite that covers all of it.
 */
#include "Game/Model/Presentation/WholeTextureSprite.h"

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"

KestrumEngine::Sprite* WholeTextureSprite(KestrumEngine::Texture2D* texture)
{
    if (!KestrumEngine::Object::op_Implicit(texture))
        return nullptr;
    const auto width = static_cast<float>(texture->get_width());
    const auto height = static_cast<float>(texture->get_height());
    // A 256 by 128 texture gives the rectangle (0, 0, 256, 128); the pivot is a fraction of it, so
    // 0.5 and 0.5 mean pixel (128, 64).
    return KestrumEngine::Sprite::Create(texture, KestrumEngine::Rect(0.0f, 0.0f, width, height),
                                         KestrumEngine::Vector2(0.5f, 0.5f));
}
