#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/PointerModuleBase.h"

namespace corvane
{
class String;
}

// The older touch-only input module, kept for scenes that still carry it; the standalone module
// handles touches as well. Where touch input is missing it would let the left mouse button stand
// in for a finger.
class TouchInputModule : public PointerModuleBase
{
    CORVANE_CLASS(TouchInputModule, PointerModuleBase)

    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
    bool get_allowActivationOnStandalone() { return m_ForceModuleActive; }
    void set_allowActivationOnStandalone(bool value) { m_ForceModuleActive = value; }

    void Tick() override;
    bool IsSupported() override;
    bool WantsActivation() override;
    void Deactivate() override;
    void Process() override;

    // Whether the mouse stands in for touches: only where touch input is not supported.
    bool EmulatesTouches();
    bool ProcessTouches();
    void ProcessTouchPressRelease(PointerEventRecord* pointerEvent, bool pressed, bool released);
    // The left mouse button as one finger.
    void ProcessMouseAsTouch();

    // Whether input is emulated, then the records in use.
    corvane::String* ToString();

    KestrumEngine::Vector2 m_PreviousMousePosition{0.0f, 0.0f};
    KestrumEngine::Vector2 m_MousePosition{0.0f, 0.0f};
    bool m_ForceModuleActive = false;
};
