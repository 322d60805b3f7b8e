/*
 * Lets a prize announce its claim a single time through one static event shared by all such
 * prizes, with the prize itself passed along so handlers can tell which one fired.
 */
#include "Game/Model/Screens/OneShotSignal.h"

#include "Game/Base/GameAssembly.h"

void OneShotSignalFired::Invoke(OneShotSignal* prize)
{
    // The base class takes its arguments as an untyped array, so the entries must match the
    // delegate's parameters in number and order.
    void* arguments[] = {prize};
    MulticastDelegate::Invoke(arguments);
}

void OneShotSignal::Fire()
{
    if (claimed)
        return;
    // Set before the handlers run, so a handler that claims the same prize again returns at the
    // check above. It is set even when nobody listens.
    claimed = true;
    if (OneShotSignalFired* handlers = Fired)
        handlers->Invoke(this);
}

CORVANE_DEFINE_CLASS(SlotPrize, GameAssembly, "", "SlotPrize", corvane::kClassPublic | corvane::kClassAbstract)
CORVANE_DEFINE_CLASS(OneShotSignalFired, GameAssembly, "", "OneShotSignalFired",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(OneShotSignal*)>("Invoke"))
CORVANE_DEFINE_CLASS(OneShotSignal, GameAssembly, "", "OneShotSignal", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(claimed, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Fired, corvane::kFieldPublic),
                     CORVANE_METHOD(Fire))
