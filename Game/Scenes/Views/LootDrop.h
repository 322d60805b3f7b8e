#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A pickup thrown onto the battle scene: it flies, lies until it is collected (by a tap or by
// the game), and reports its payload when it is.
class LootDrop : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LootDrop, KestrumEngine::CorvaneBehaviour)

public:
    using CollectedEvent = System::Action2<corvane::Object*, bool>;

    // Collected as a tap.
    void OnTapped() { Collect(true); }
    // Nothing while the drop still flies or once it was collected.
    void Collect(bool tapped);

    bool flying = false;
    bool collected = false;
    corvane::Object* payload = nullptr;

    // The payload and whether a tap collected it; raised once per drop.
    static inline CollectedEvent* Collected = nullptr;
};
