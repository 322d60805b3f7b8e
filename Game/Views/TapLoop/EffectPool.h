#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}
namespace KestrumEngine
{
class GameObject;
}

// One pooled instance and the prefab it was made from.
class PooledEffect : public corvane::Object
{
    CORVANE_CLASS(PooledEffect, corvane::Object)
    KestrumEngine::GameObject* prefab = nullptr;
    KestrumEngine::GameObject* instance = nullptr;
};

// The battle scene's service of short-lived effects: instances of a prefab are reused once they
// have been put back (an inactive instance is free), placed at a point or flown between two.
class EffectPool : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectPool, KestrumEngine::CorvaneBehaviour)

public:
    using EffectList = System::Collections::Generic::List<PooledEffect*>;

    void Awake();
    void OnDestroy();

    // Flies an instance from `from` to `to`: it waits the launch time, travels for the arrive time,
    // is put back and runs the callback. False without the service or without a prefab.
    static bool Launch(KestrumEngine::GameObject* prefab, System::Action* onArrival, float launchTime, float arriveTime,
                       KestrumEngine::Vector3 from, KestrumEngine::Vector3 to);
    // An active instance at the point; false without the service or without a prefab.
    static bool SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);
    static EffectPool* get_Instance() { return s_Instance; }

    // A free instance of the prefab, or a new one, active at the point.
    KestrumEngine::GameObject* Take(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);

    EffectList* effects = nullptr;

    static inline EffectPool* s_Instance = nullptr;

private:
    corvane::Enumerator Fly(KestrumEngine::GameObject* instance, System::Action* onArrival, float launchTime,
                            float arriveTime, KestrumEngine::Vector3 from, KestrumEngine::Vector3 to);
};
