#pragma once

namespace KestrumEngine
{
class Sprite;
class Texture2D;
}

// A sprite over the whole texture, pivoted at its centre: how the game shows a picture it was
// given as a texture (a challenge's, another player's). Null for no texture.
KestrumEngine::Sprite* WholeTextureSprite(KestrumEngine::Texture2D* texture);
