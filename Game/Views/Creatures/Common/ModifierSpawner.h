#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StatModifier;
namespace KestrumEngine
{
class GameObject;
}

// While the one-shot strike modifier runs, releases its objects one by one, spread evenly over
// the modifier's duration: as many as the player's owned item says.
class ModifierSpawner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ModifierSpawner, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // A new modifier of the strike starts the count again.
    void OnModifierStarted(StatModifier* modifier);
    // Stands still while gameplay is locked.
    void Update();
    // At the current content's anchor, or here without content, parented here.
    void Spawn();

    KestrumEngine::GameObject* prefab = nullptr;
    bool active = false;
    float interval = 0.0f;
    float timer = 0.0f;
    int32_t remaining = 0;

    static constexpr int32_t kStrikeModifier = 83;
    static constexpr int32_t kCountItem = 0;

private:
    System::MulticastDelegate* startedHandler = nullptr;
};
