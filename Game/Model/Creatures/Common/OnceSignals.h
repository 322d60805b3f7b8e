#pragma once

#include "Game/Model/Creatures/Common/SceneSignals.h"

// Where the world objects that announce themselves once (each a strike landing, say) are heard,
// by code that holds none of them; its handlers take the component that signalled, as the scene
// signals' do.
class OnceSignals : public corvane::Object
{
    CORVANE_CLASS(OnceSignals, corvane::Object)

    static inline SceneSignalled* Signalled = nullptr;
};
