/*
 * Runs a countdown from activation and then hands the game object to the pool found by name. The
 * pool is looked up when the time is up, not when the timer starts, so it may be registered in the
 * meantime. Deactivation or destruction cancels a countdown that is still pending.
 */
#include "Game/Views/Presentation/ReturnToPoolAfterDelay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/PrefabPool.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

// A delay of 0 still starts the coroutine and its wait rather than returning the object directly.
void ReturnToPoolAfterDelay::StartTimer()
{
    // Not a number fails the comparison too.
    if (Delay >= 0.0f)
        timer = StartCoroutine(Countdown(Delay));
}

void ReturnToPoolAfterDelay::StopTimer()
{
    if (timer == nullptr)
        return;
    StopCoroutine(timer);
    // Cleared so that a second call, such as destruction after deactivation, does nothing.
    timer = nullptr;
}

corvane::Enumerator ReturnToPoolAfterDelay::Countdown(float seconds)
{
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    ReturnToPool();
}

void ReturnToPoolAfterDelay::ReturnToPool()
{
    PrefabPool* pool = PrefabPool::Find(PoolName);
    if (pool == nullptr)
    {
        // Nowhere to park it: the object goes rather than lingering active for ever.
        corvane::String* name = PoolName != nullptr ? PoolName : corvane::String::New("(none)");
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New(kNoPoolError), name, corvane::String::New("'")), this);
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Release deactivates the object, which leads to OnDisable and StopTimer while Countdown is
    // still inside this call, so it is kept as the last step.
    pool->Release(get_gameObject());
}

CORVANE_DEFINE_CLASS(ReturnToPoolAfterDelay, GameAssembly, "", "ReturnToPoolAfterDelay", corvane::kClassPublic,
                     CORVANE_FIELD(Delay, corvane::kFieldPublic), CORVANE_FIELD(PoolName, corvane::kFieldPublic),
                     CORVANE_FIELD(timer, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(StartTimer), CORVANE_METHOD(StopTimer),
                     CORVANE_METHOD(ReturnToPool))
