#pragma once

#include "Game/Base/Generics/ComponentPool.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EffectSpawner;
class KitTweenPosition;
namespace System
{
class Action;
}

// One flying effect between its start and its arrival.
class EffectFlight : public corvane::Object
{
    CORVANE_CLASS(EffectFlight, corvane::Object)

public:
    // The tween finished: the instance goes back after the return delay, then the callback runs.
    void Arrive();

    ComponentPool<KitTweenPosition>* pool = nullptr;
    KitTweenPosition* instance = nullptr;
    float returnDelay = 0.0f;
    System::Action* onArrived = nullptr;
    EffectSpawner* owner = nullptr;
};

// The battle scene's one spawner of short-lived effects, reachable while enabled: an effect placed
// at a world position, or one that flies from a start to an end with its position tween, calls back
// on arrival and goes back to its pool a little later. One pool per prefab, kept for the spawner's
// life; every instance is parented to the spawner.
class EffectSpawner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectSpawner, KestrumEngine::CorvaneBehaviour)

public:
    using FlyingPools =
        System::Collections::Generic::Dictionary<KestrumEngine::GameObject*, ComponentPool<KitTweenPosition>*>;
    using PlacedPools =
        System::Collections::Generic::Dictionary<KestrumEngine::GameObject*, ComponentPool<KestrumEngine::Transform>*>;

    void Awake();
    void OnEnable();
    void OnDisable();

    // False without an enabled spawner.
    static bool Spawn(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 position);
    static bool SpawnFlying(KestrumEngine::GameObject* prefab, System::Action* onArrived, float a, float b,
                            KestrumEngine::Vector3 start, KestrumEngine::Vector3 end);
    static EffectSpawner* get_Instance() { return Instance; }

    // False for a null prefab.
    bool SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 position);
    bool Fly(KestrumEngine::GameObject* prefab, System::Action* onArrived, float a, float b,
             KestrumEngine::Vector3 start, KestrumEngine::Vector3 end);
    // Fly's work; the flying instance, or null when there is none to fly (null prefab, or a prefab
    // without a position tween, which is logged). It goes back to its pool max(0, b - a) seconds
    // after its arrival.
    KitTweenPosition* Launch(KestrumEngine::GameObject* prefab, System::Action* onArrived, float a, float b,
                             KestrumEngine::Vector3 start, KestrumEngine::Vector3 end);
    corvane::Enumerator ReturnLater(ComponentPool<KitTweenPosition>* pool, KitTweenPosition* instance, float delay);

    FlyingPools* flyingPools = nullptr;
    PlacedPools* placedPools = nullptr;

    static inline EffectSpawner* Instance = nullptr;
};
