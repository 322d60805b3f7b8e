#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
template<class T>
class ComponentPool;
class LootDrop;
class LootDropTappedAt;
namespace System
{
class Action;
class MulticastDelegate;
}
namespace KestrumEngine
{
class Camera;
class Sprite;
class Transform;
}

// Throws pooled drops from a start point onto a random point of its area (its 2D box collider, or
// its own position without one) and takes them back once they are finished.
class LootSpawner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LootSpawner, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kPoolSize = 25;

    void Awake();
    // Hears the game going away (paused or quitting) while enabled: its stores are saved then.
    void OnEnable();
    // Disabled or destroyed (its scene closes): what the drops owe is settled.
    void OnDisable();
    void OnDestroy();
    // Before the game goes away (its stores are saved next), what the drops owe is settled and the
    // drops are finished.
    void OnGoingAway(bool paused);
    // Every active drop not collected yet is settled (collected as the game, in flight or lying),
    // so that nothing a drop carries is lost; finished too when asked.
    void SettleAll(bool finish);
    // A drop thrown from the start; the finished action runs before the drop goes back to the pool.
    LootDrop* Spawn(KestrumEngine::Sprite* sprite, AttachToAnchor* effect, corvane::Object* payload,
                    KestrumEngine::Transform* target, KestrumEngine::Camera* targetCamera,
                    LootDropTappedAt* onCollected, System::Action* onFinished, float x, float y, float z);
    // Every active drop is collected, not by tap.
    void CollectAll();
    // Every active drop's done action runs once.
    void FinishAll();
    // Every active drop goes back to the pool at once, without effect or events.
    void ReleaseAll();
    // The drop's own done action: the caller's finished action, then back to the pool.
    void Recycle(LootDrop* drop, System::Action* onFinished);
    ComponentPool<LootDrop>* get_Pool() { return pool; }

    KestrumEngine::Sprite* defaultSprite = nullptr;
    LootDrop* dropPrefab = nullptr;
    float arcHeight = 50.0f;
    float collectDelay = 4.0f;
    float collectDelayJitter = 0.1f;
    float flightDuration = 1.0f;
    KestrumEngine::Vector2 areaSize{0.0f, 0.0f};
    KestrumEngine::Vector2 areaOffset{0.0f, 0.0f};
    ComponentPool<LootDrop>* pool = nullptr;
    System::MulticastDelegate* goingAwayHandler = nullptr;
};
