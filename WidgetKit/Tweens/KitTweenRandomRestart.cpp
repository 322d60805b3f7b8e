/*
 * Starts one endless coroutine that waits a random time, then restarts the tweens on its own
 * object.
 */
#include "WidgetKit/Tweens/KitTweenRandomRestart.h"

#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Random.h"
#include "WidgetKit/Tweens/KitTweener.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitTweenRandomRestart::Start()
{
    StartCoroutine(ReplayAfterPauses());
}

corvane::Enumerator KitTweenRandomRestart::ReplayAfterPauses()
{
    for (;;)
    {
        // The pause is drawn anew each round and comes before the first replay too; yielding here
        // also hands control back, without which the loop would never return.
        co_yield KestrumEngine::WaitForSeconds::New(KestrumEngine::Random::Range(minDelay, maxDelay));
        // Fetched each round, so tweens added or removed meanwhile are taken into account.
        for (KitTweener* tween : *get_gameObject()->GetComponents<KitTweener>())
        {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

CORVANE_DEFINE_CLASS(KitTweenRandomRestart, WidgetKitAssembly, "", "KitTweenRandomRestart", corvane::kClassPublic,
                     CORVANE_FIELD(minDelay, corvane::kFieldPublic), CORVANE_FIELD(maxDelay, corvane::kFieldPublic),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate))
