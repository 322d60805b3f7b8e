/*
 * Creates the first-run record as a runtime object with the given granted value, and registers the
 * class with that field.
 */
#include "Game/Creatures/Progress/FirstRunState.h"

#include "Game/GameAssembly.h"

FirstRunState* FirstRunState::New(bool granted)
{
    auto* state = static_cast<FirstRunState*>(corvane::NewObject(corvane::ClassOf<FirstRunState>()));
    state->granted = granted;
    return state;
}

CORVANE_DEFINE_CLASS(FirstRunState, GameAssembly, "", "FirstRunState", corvane::kClassPublic,
                     CORVANE_FIELD(granted, corvane::kFieldPublic))
