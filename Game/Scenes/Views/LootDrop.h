#pragma once

#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Takes the position of a pickup a tap collected.
class LootDropTappedAt : public System::MulticastDelegate
{
    CORVANE_CLASS(LootDropTappedAt, System::MulticastDelegate)
    void Invoke(KestrumEngine::Vector3 position);
};

// Takes nothing: the pickup was collected.
class LootDropCollectedCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(LootDropCollectedCallback, System::MulticastDelegate)
    void Invoke();
};

// A pickup thrown onto the battle scene: it flies, lies until it is collected (by a tap or by
// the game), and reports its payload when it is: to the callbacks its launcher gave it (where a
// tap took it, then that it was collected) and to the class-wide Collected event.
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
    // Where the pickup goes once collected (the flight is the launcher's concern).
    KestrumEngine::Object* target = nullptr;
    LootDropTappedAt* tappedAt = nullptr;
    LootDropCollectedCallback* onCollected = nullptr;

    // The payload and whether a tap collected it; raised once per drop.
    static inline CollectedEvent* Collected = nullptr;
};
