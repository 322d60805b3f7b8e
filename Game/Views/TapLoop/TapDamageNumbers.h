#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapHit;
namespace KestrumEngine
{
class GameObject;
}

// Shows the damage of every tap that has a screen position as a damage label that rises from the
// point the tap landed, flown by the effect spawner. The spawner sits on a screen-space canvas, so
// a screen position is its world position.
class TapDamageNumbers : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapDamageNumbers, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnTapDamage(TapHit* hit);

    // A damage label with a position tween; set in the scene.
    KestrumEngine::GameObject* labelPrefab = nullptr;
    // Screen units a label rises over its flight.
    float rise = 90.0f;

private:
    System::MulticastDelegate* tapHandler = nullptr;
};
