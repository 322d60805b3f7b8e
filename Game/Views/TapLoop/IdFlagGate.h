#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Component;
}

// Keeps a scene object hidden until the player's first progress milestone (id flag 0) is
// recorded; once shown it stays shown until hidden. It sets up once every object of the scene has
// woken, the game session among them, and lets go when destroyed.
class IdFlagGate : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IdFlagGate, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();
    void Refresh();
    // Any added id checks again.
    void OnIdAdded(int32_t id);
    void Hide();

    KestrumEngine::Component* target = nullptr;
    System::MulticastDelegate* idHandler = nullptr;

    static constexpr int32_t kMilestoneId = 0;
};
