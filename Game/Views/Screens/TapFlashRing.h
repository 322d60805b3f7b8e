#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapHit;
namespace KestrumEngine
{
class SpriteRenderer;
}

// A ring of flash sprites shown where hits land: each flash is taken in turn, shown for a short
// time and hidden again; a flash still showing when its turn comes again is skipped.
class TapFlashRing : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapFlashRing, KestrumEngine::CorvaneBehaviour)

    // Hides every flash.
    void Awake();
    // Counts the showing flashes down and hides those whose time is up.
    void Update();
    // Shows the current flash at the screen point, as opaque as the ratio says (0 to 1), unless it
    // is still showing; then the ring moves on to the next flash either way.
    void Show(TapHit* hit, float ratio, float x, float y);
    bool IsShowing(int32_t index);

    corvane::Array<KestrumEngine::SpriteRenderer*>* flashes = nullptr;
    float showSeconds = 0.2f;
    int32_t index = 0;
    corvane::Array<float>* remaining = nullptr;

private:
    corvane::Array<float>* Remaining();
};
