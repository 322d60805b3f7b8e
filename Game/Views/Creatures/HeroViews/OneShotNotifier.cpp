/*
 * Raises a static event at most once for each notifier: the flag belongs to the object, while the
 * listeners are shared, so the event passes its sender along.
 */
#include "Game/Views/Creatures/HeroViews/OneShotNotifier.h"

#include "Game/Base/GameAssembly.h"

void OneShotNotifierEvent::Invoke(OneShotNotifier* notifier)
{
    void* arguments[] = {notifier};
    MulticastDelegate::Invoke(arguments);
}

void OneShotNotifier::Fire()
{
    if (fired)
        return;
    // Set before the listeners run, so one that calls Fire again returns at once. The single shot
    // is used up even when nobody listens.
    fired = true;
    if (reached != nullptr)
        reached->Invoke(this);
}

CORVANE_DEFINE_CLASS(OneShotNotifierEvent, GameAssembly, "", "OneShotNotifierEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(OneShotNotifier*)>("Invoke"))
CORVANE_DEFINE_CLASS(OneShotNotifier, GameAssembly, "", "OneShotNotifier", corvane::kClassPublic,
                     CORVANE_FIELD(fired, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(reached, corvane::kFieldPublic),
                     CORVANE_METHOD(Fire))
