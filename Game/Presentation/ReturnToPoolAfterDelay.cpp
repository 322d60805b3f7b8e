/*
 * Hands its game object back to a named pool once a delay has run out. StartTimer begins the
 * Countdown coroutine and keeps its handle in timer, which StopTimer uses to cancel it; a
 * countdown that finishes calls ReturnToPool.
 */
#include "Game/Presentation/ReturnToPoolAfterDelay.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/PrefabPool.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"

// A negative Delay starts no timer, while 0 still goes through the coroutine. The delay is passed
// by value, so changing Delay later does not affect a running countdown.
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
    timer = nullptr;
}

corvane::Enumerator ReturnToPoolAfterDelay::Countdown(float seconds)
{
    co_yield KestrumEngine::WaitForSeconds::New(seconds);
    ReturnToPool();
}

void ReturnToPoolAfterDelay::ReturnToPool()
{
    // The pool is looked up by name at the moment of return, not when the timer starts.
    corvane::Required(PrefabPool::Find(PoolName)).Release(get_gameObject());
}

CORVANE_DEFINE_CLASS(ReturnToPoolAfterDelay, GameAssembly, "", "ReturnToPoolAfterDelay", corvane::kClassPublic,
                     CORVANE_FIELD(Delay, corvane::kFieldPublic), CORVANE_FIELD(PoolName, corvane::kFieldPublic),
                     CORVANE_FIELD(timer, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(StartTimer), CORVANE_METHOD(StopTimer),
                     CORVANE_METHOD(ReturnToPool))
