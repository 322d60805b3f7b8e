#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Coroutine;
}

// Gives its object back to the prefab pool of the name a set time after it became active; each
// activation times afresh, and a negative delay never returns it.
class ReturnToPoolAfterDelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ReturnToPoolAfterDelay, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { StartTimer(); }
    void OnDisable() { StopTimer(); }
    void OnDestroy() { StopTimer(); }
    void StartTimer();
    void StopTimer();
    // Without a pool of the name the object is destroyed, after an error line.
    void ReturnToPool();

    static constexpr char kNoPoolError[] = "No prefab pool to return to under the name '";

    float Delay = 1.0f;
    corvane::String* PoolName = nullptr;
    KestrumEngine::Coroutine* timer = nullptr;

private:
    corvane::Enumerator Countdown(float seconds);
};
