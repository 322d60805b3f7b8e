#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Graphic;
namespace System
{
class MulticastDelegate;
}

// Keeps up to two UI graphics in the stage's tint: the current tint when enabled, then a fade to
// every new one. A change while disabled is missed; the next enable takes the tint at once.
class TintFollower : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TintFollower, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void SetColor(KestrumEngine::Color colour);
    // Starts a fade towards the colour; a fade already running goes on beside it.
    void FadeTo(KestrumEngine::Color colour);
    corvane::Enumerator Fade(KestrumEngine::Color target);

    Graphic* firstGraphic = nullptr;
    Graphic* secondGraphic = nullptr;
    float fadeSeconds = 0.5f;
    KestrumEngine::Color current{1.0f, 1.0f, 1.0f, 1.0f};

private:
    System::MulticastDelegate* tintHandler = nullptr;
};
