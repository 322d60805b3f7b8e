#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// An image whose sprite follows a five-valued state; state 2 and values outside 0..4 show the
// default sprite.
class StateSpriteImage : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StateSpriteImage, KestrumEngine::CorvaneBehaviour)

public:
    KestrumEngine::Sprite* GetSprite(int32_t state);
    // The image redraws only when its sprite changes.
    void SetState(int32_t state);

    KestrumEngine::UI::Image* image = nullptr;
    KestrumEngine::Sprite* defaultSprite = nullptr;
    KestrumEngine::Sprite* state0Sprite = nullptr;
    KestrumEngine::Sprite* state4Sprite = nullptr;
    KestrumEngine::Sprite* state1Sprite = nullptr;
    KestrumEngine::Sprite* state3Sprite = nullptr;
};
