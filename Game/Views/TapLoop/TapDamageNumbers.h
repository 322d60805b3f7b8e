#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapHit;
namespace KestrumEngine
{
class GameObject;
}

// Shows the damage of every tap that has a screen position as a damage label that rises from the
// point the tap landed, flown by the effect spawner; a critical hit rises in a label of its own.
// The spawner sits on a screen-space canvas, so a screen position is its world position.
class TapDamageNumbers : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapDamageNumbers, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnTapDamage(TapHit* hit);
    // The critical label for a critical hit where the scene sets one, else the plain label.
    KestrumEngine::GameObject* LabelFor(TapHit* hit);

    // A damage label with a position tween; set in the scene.
    KestrumEngine::GameObject* labelPrefab = nullptr;
    // The label of a critical hit, larger and in its own colour; critical hits show as plain ones
    // without it.
    KestrumEngine::GameObject* criticalLabelPrefab = nullptr;
    // Screen units a label rises over its flight.
    float rise = 90.0f;

private:
    System::MulticastDelegate* tapHandler = nullptr;
};
