#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HighlightCycler;
namespace KestrumEngine
{
class GameObject;
}

// Shows and hides a panel from the highlight cycler's action: showing it pauses the cycler and
// restarts it once, hiding it lets the cycler run.
class PanelToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PanelToggle, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void SetShown(bool show);
    // The cycler's action, and the same for code that toggles by hand.
    void OnCyclerAction() { Toggle(); }
    void Toggle() { SetShown(!shown); }

    KestrumEngine::GameObject* panel = nullptr;
    HighlightCycler* cycler = nullptr;
    bool shown = false;
    System::MulticastDelegate* actionHandler = nullptr;
};
