#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Camera;
class Sprite;
class Transform;
}

// Takes the position of a pickup a tap collected.
class LootDropTappedAt : public System::MulticastDelegate
{
    CORVANE_CLASS(LootDropTappedAt, System::MulticastDelegate)
    void Invoke(KestrumEngine::Vector3 position);
};

// Takes nothing: the pickup was collected.
class LootDropCollectedCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(LootDropCollectedCallback, System::MulticastDelegate)
    void Invoke();
};

// Takes the payload of a drop that was thrown or that landed.
class LootDropEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LootDropEvent, System::MulticastDelegate)
    void Invoke(corvane::Object* payload);
};

// A pickup thrown onto the battle scene: it flies along an arc from its start to its end, lies
// there until a tap takes it or its idle delay passes, then plays its effect where it lies or flies
// to its target, and is finished. The payload is reported by the class-wide events.
class LootDrop : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LootDrop, KestrumEngine::CorvaneBehaviour)

public:
    using CollectedEvent = System::Action2<corvane::Object*, bool>;

    // Shows the sprite at the drop's size, places the drop at the start and throws it; a negative
    // auto-collect delay leaves it lying until it is tapped.
    void Launch(KestrumEngine::Sprite* sprite, AttachToAnchor* effect, corvane::Object* payloadObject,
                KestrumEngine::Transform* targetTransform, KestrumEngine::Camera* camera, LootDropTappedAt* tapped,
                System::Action* done, KestrumEngine::Vector3 from, KestrumEngine::Vector3 to, float flightSeconds,
                float arc, float autoCollectSeconds);
    // The flight on the game clock, then the idle time before the automatic collection.
    void Update();
    // Collected as a tap.
    void OnTapped() { Collect(true); }
    // Nothing while the drop still flies or once it was collected.
    void Collect(bool tapped);
    // Runs the done action once.
    void Finish();
    // Back to the pool without effect or events.
    void Reset();
    // A drop its scene leaves before it was collected, in flight or lying, is collected as the
    // game without effect or flight, so that what it carries is never lost.
    void Settle();

    float size = 40.0f;
    float colliderScale = 1.5f;
    AttachToAnchor* effectPrefab = nullptr;
    KestrumEngine::Vector3 start{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 end{0.0f, 0.0f, 0.0f};
    float elapsed = 0.0f;
    bool flying = false;
    bool collected = false;
    float duration = 0.0f;
    float arcHeight = 0.0f;
    corvane::Object* payload = nullptr;
    KestrumEngine::Transform* target = nullptr;
    KestrumEngine::Camera* targetCamera = nullptr;
    System::Action* onDone = nullptr;
    LootDropTappedAt* onCollected = nullptr;
    float idleTime = 0.0f;
    float autoCollectDelay = -1.0f;
    // The launcher's callback, run whenever the drop is collected (by tap, by the game or settled).
    LootDropCollectedCallback* collectedCallback = nullptr;

    // The payload and whether a tap collected it; raised once per drop.
    static inline CollectedEvent* Collected = nullptr;
    static inline LootDropEvent* Spawned = nullptr;
    static inline LootDropEvent* Landed = nullptr;

private:
    void MarkCollected(bool tapped);
    void FlyToTarget();
    corvane::Enumerator FinishAfter(float seconds);
};
