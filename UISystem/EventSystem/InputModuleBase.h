#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"

#include <cstdint>

class EventSystem;

// The base of every input module: the contract with the event system on the same game object,
// which ticks all its modules and lets the one in charge turn input into UI events.
class InputModuleBase : public UIComponentBase
{
    CORVANE_CLASS(InputModuleBase, UIComponentBase)

    // The module's per-frame work while it is in charge.
    virtual void Process() = 0;
    virtual bool IsPointerOverObject(int32_t) { return false; }
    // Enabled, on a game object active in the hierarchy.
    virtual bool WantsActivation();
    virtual void Deactivate() {}
    virtual void Activate() {}
    // Every frame, whether in charge or not.
    virtual void Tick() {}
    virtual bool IsSupported() { return true; }

    EventSystem* get_eventSystem() { return m_EventSystem; }

    // Both make the event system look at its modules again, so it never lists an inactive one.
    void OnEnable() override;
    void OnDisable() override;

    EventSystem* m_EventSystem = nullptr;

private:
    void RefreshEventSystemModules();
};
