#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Shows its target while the player's id flags hold its id, and notices the id being added while
// it is shown.
class IdFlagToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IdFlagToggle, KestrumEngine::CorvaneBehaviour)

public:
    // Reads the id from its text once, when the component starts.
    void Start();
    void OnEnable();
    void OnDisable();
    // Mode 1 is the refresh of becoming shown.
    void Refresh(int32_t mode);
    void OnIdAdded(int32_t added);

    corvane::String* idText = nullptr;
    KestrumEngine::GameObject* target = nullptr;
    int32_t id = 0;
    bool isSet = false;
    bool subscribed = false;

    static constexpr char kBadIdOpening[] = "The id flag toggle's id '";
    static constexpr char kBadIdMiddle[] = "' on '";
    static constexpr char kBadIdClosing[] = "' is not a number; it stays 0.";

private:
    System::MulticastDelegate* addedHandler = nullptr;
};
