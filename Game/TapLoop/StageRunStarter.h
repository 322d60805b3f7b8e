#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class StageRun;
class TapHit;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Starts a run of the player's current stage when the battle scene starts: one enemy of the stage's
// health, split over its parts, shown by its body and a health bar, and ended with the scene. The
// hits and the enemy's health are logged, so a run can be followed from the player's output.
class StageRunStarter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageRunStarter, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void Update();
    void OnDestroy();
    void OnTapDamage(TapHit* hit);
    void OnDefeated(Encounter* encounter);

    StageRun* get_Run() { return run; }
    Encounter* get_Encounter() { return encounter; }

    // Set in the scene.
    int32_t partCount = 1;
    KestrumEngine::GameObject* enemyBody = nullptr;
    // Scaled along x from 1 (full health) to 0; its pivot is its left edge.
    KestrumEngine::Transform* healthFill = nullptr;

    StageRun* run = nullptr;
    Encounter* encounter = nullptr;
    double shownHealth = -1.0;

private:
    void ShowHealth(double remaining);
    System::MulticastDelegate* tapHandler = nullptr;
    System::MulticastDelegate* defeatedHandler = nullptr;
};
