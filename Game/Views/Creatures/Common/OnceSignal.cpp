/*
 * Raises the shared OnceSignals event with the component itself as the argument.
 */
#include "Game/Views/Creatures/Common/OnceSignal.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/OnceSignals.h"

void OnceSignal::SignalOnce()
{
    if (signalled)
        return;
    // Set before the listeners run, so a call from inside one returns early; with no listener the
    // signal is spent as well.
    signalled = true;
    if (OnceSignals::Signalled != nullptr)
        OnceSignals::Signalled->Invoke(this);
}

CORVANE_DEFINE_CLASS(OnceSignal, GameAssembly, "", "OnceSignal", corvane::kClassPublic,
                     CORVANE_FIELD(signalled, corvane::kFieldPrivate), CORVANE_METHOD(SignalOnce))
