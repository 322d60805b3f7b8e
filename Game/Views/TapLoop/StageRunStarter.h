#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EnemyView;
class Encounter;
class StagePlay;
class TapHit;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// The battle scene's start: it plays the player's current stage through the active content and
// shows the encounter the stage play serves now, a body at the encounter's anchor (the boss's body
// in a boss fight) and the health bar. The plays, the hits and the enemies' health are logged, so a
// battle can be followed from the player's output. Enemy bodies come from here until the enemy
// view spawns them itself.
class StageRunStarter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageRunStarter, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void Update();
    void OnDestroy();
    void OnTapDamage(TapHit* hit);
    void OnDefeated(Encounter* encounter);
    void OnTimedOut(Encounter* encounter);
    // A part of the shown boss reacted to a hit: the boss body shown in its place reacts with it.
    void OnEnemyHitReacted(EnemyView* view);

    Encounter* get_Encounter() { return encounter; }

    // Set in the scene: inactive templates of the bodies, copied under the anchor of each encounter
    // whose parts have no look of their own; a boss of the crowned look, or of none, shows the boss
    // body with its parts' looks hidden, any other boss its parts' looks raised by bossLookScale.
    KestrumEngine::GameObject* enemyBody = nullptr;
    KestrumEngine::GameObject* bossBody = nullptr;
    corvane::String* crownedLook = nullptr;
    float bossLookScale = 1.0f;
    // Scaled along x from 1 (full health) to 0; its pivot is its left edge.
    KestrumEngine::Transform* healthFill = nullptr;

    StagePlay* play = nullptr;
    Encounter* encounter = nullptr;
    KestrumEngine::GameObject* body = nullptr;
    double shownHealth = -1.0;

    static constexpr int32_t kBossMode = 3;

private:
    void Show(StagePlay* shownPlay, Encounter* shown);
    void ShowHealth(double remaining);
    System::MulticastDelegate* tapHandler = nullptr;
    System::MulticastDelegate* defeatedHandler = nullptr;
    System::MulticastDelegate* timedOutHandler = nullptr;
    System::MulticastDelegate* hitReactionHandler = nullptr;

public:
    // The player asked for a stage warp: the stage ends and the warp to the next one is asked for.
    void OnWarpRequested();
    System::MulticastDelegate* warpHandler = nullptr;
};
