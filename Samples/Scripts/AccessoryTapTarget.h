#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CharacterAccessories;

namespace Showcase
{
// The accessories sample's target: every tap costs the character a share of its health and
// reports what is left to its accessories, which fly off below half; the tap after the last share
// makes it whole again in its next set ("AccessoryTapTarget: health 0.75, set 1, dropped 0").
class AccessoryTapTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AccessoryTapTarget, KestrumEngine::CorvaneBehaviour)

public:
    // Seeds the engine's generator, so the flights' arcs and spins are the same in every run.
    void Start();
    void Update();
    void Hit();

    CharacterAccessories* accessories = nullptr;
    float damagePerTap = 0.25f;
    float health = 1.0f;
    int32_t seed = 7;
};
}
