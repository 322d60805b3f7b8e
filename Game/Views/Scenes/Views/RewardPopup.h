#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class RewardGrant;
class Text;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

// The popup that presents a granted reward under a title. The enabled presenter of a scene takes
// the requests; without one nothing can be shown. Closing it pays the reward and tells the caller.
class RewardPopup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RewardPopup, KestrumEngine::CorvaneBehaviour)

public:
    // Shows the grant on the live presenter; the callback runs when the popup closes. Without a
    // presenter the callback runs at once and the answer is false. A request that arrives while
    // another is shown closes that one first.
    static bool Show(RewardGrant* grant, System::Action* closed, corvane::String* title);
    static RewardPopup* get_Presenter();

    // Pays the shown grant, hides the popup and runs the callback; nothing while none is shown.
    void Close();
    bool get_IsShowing() { return shown != nullptr; }
    void OnEnable();
    void OnDisable();

    static inline RewardPopup* presenter = nullptr;

    // Shown while a grant is.
    KestrumEngine::GameObject* panel = nullptr;
    ::Text* titleText = nullptr;
    ::Text* amountText = nullptr;
    RewardGrant* shown = nullptr;
    System::Action* closedCallback = nullptr;
};
