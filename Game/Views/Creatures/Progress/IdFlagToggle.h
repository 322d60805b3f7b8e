#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class GameObject;
}

// Shows its target while the player's id flags hold its id, and notices the id being added while
// it is shown. An animator follows the flag in a bool parameter and plays a trigger when the id is
// added while the toggle is shown.
class IdFlagToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IdFlagToggle, KestrumEngine::CorvaneBehaviour)

public:
    void Construct();
    // Reads the id from its text once, when the component starts.
    void Start();
    void OnEnable();
    void OnDisable();
    // Mode 1 is the refresh of becoming shown.
    void Refresh(int32_t mode);
    void OnIdAdded(int32_t added);

    corvane::String* idText = nullptr;
    KestrumEngine::GameObject* target = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    // An empty name leaves that parameter alone.
    corvane::String* triggerName = nullptr;
    corvane::String* boolName = nullptr;
    int32_t id = 0;
    bool isSet = false;
    bool subscribed = false;

    static constexpr char kDefaultTrigger[] = "Added";
    static constexpr char kDefaultBool[] = "IsSet";
    static constexpr char kBadIdOpening[] = "The id flag toggle's id '";
    static constexpr char kBadIdMiddle[] = "' on '";
    static constexpr char kBadIdClosing[] = "' is not a number; it stays 0.";

private:
    System::MulticastDelegate* addedHandler = nullptr;
};
