/*
 * Switches the shared viewport flag and tells the listeners of Changed.
 */
#include "Game/Screens/Locations/ViewportMode.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

void ViewportMode::set_UseAlternate(bool value)
{
    if (UseAlternate == value)
        return;
    // Stored before the callback runs, so a listener that reads the flag sees the new value.
    UseAlternate = value;
    if (Changed != nullptr)
        Changed->Invoke();
}

CORVANE_DEFINE_CLASS(ViewportMode, GameAssembly, "", "ViewportMode", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(UseAlternate, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(set_UseAlternate),
                     CORVANE_METHOD(get_UseAlternate))
