#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/PointerModuleBase.h"

#include <cstdint>

namespace corvane
{
class String;
}
class ButtonFrameRecord;
namespace KestrumEngine
{
class GameObject;
}

// The input module the UI runs on: each frame the selected object gets its update, then
// navigation moves, submit and cancel from the input manager's axes and buttons, then every touch
// becomes pointer events, and the mouse when one is present. On the phone no mouse is present,
// so touches are how taps reach the UI.
class StandaloneInputModule : public PointerModuleBase
{
    CORVANE_CLASS(StandaloneInputModule, PointerModuleBase)

    // Sets the default axis and button names; runs when the component is made.
    void Construct();

    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
    bool get_allowActivationOnMobileDevice() { return m_ForceModuleActive; }
    void set_allowActivationOnMobileDevice(bool value) { m_ForceModuleActive = value; }
    // Mouse and keyboard are handled together; there is only one mode.
    int32_t get_legacyMode() { return 0; }
    corvane::String* get_horizontalAxisName() { return m_HorizontalAxisName; }
    void set_horizontalAxisName(corvane::String* value) { m_HorizontalAxisName = value; }
    corvane::String* get_verticalAxisName() { return m_VerticalAxisName; }
    void set_verticalAxisName(corvane::String* value) { m_VerticalAxisName = value; }
    corvane::String* get_submitButtonName() { return m_SubmitButtonName; }
    void set_submitButtonName(corvane::String* value) { m_SubmitButtonName = value; }
    corvane::String* get_cancelButtonName() { return m_CancelButtonName; }
    void set_cancelButtonName(corvane::String* value) { m_CancelButtonName = value; }
    float get_navigationRate() { return m_NavigationRate; }
    void set_navigationRate(float value) { m_NavigationRate = value; }
    float get_navigationRepeatDelay() { return m_NavigationRepeatDelay; }
    void set_navigationRepeatDelay(float value) { m_NavigationRepeatDelay = value; }

    // Keeps the mouse position of this and the previous tick.
    void Tick() override;
    bool IsSupported() override;
    // When forced, or when there is input of any kind this frame.
    bool WantsActivation() override;
    // Selects the selection, or the event system's first selected object when there is none.
    void Activate() override;
    void Deactivate() override;
    void Process() override;

    // The selected object's update; true when a receiver used the record.
    virtual bool SendSelectedUpdate();
    // One move while an axis is held: at once, again after the repeat delay, then at the rate.
    virtual bool SendNavigationMove();
    virtual bool SendSubmitAndCancel();
    // The raw axes; an axis whose button went down this frame counts as fully pressed.
    virtual KestrumEngine::Vector2 ReadMoveAxes();
    virtual bool ProcessTouches();
    virtual void ProcessTouchPressRelease(PointerEventRecord* pointerEvent, bool pressed, bool released);
    virtual void ProcessMouse(int32_t id);
    virtual void ProcessMouseButton(ButtonFrameRecord* data);
    // The object a press or release of the pointer goes to: what the pointer is over. Hover,
    // drags under way and scrolling always follow what the pointer is over.
    virtual KestrumEngine::GameObject* PressTarget(PointerEventRecord* pointerEvent);
    // Whether the mouse is processed in a frame without touches: when one is present.
    virtual bool ShouldProcessMouse();

    // The module's name and every pointer record.
    corvane::String* ToString();

    float m_LastNavigationTime = 0.0f;
    KestrumEngine::Vector2 m_LastMoveVector{0.0f, 0.0f};
    int32_t m_ConsecutiveMoves = 0;
    KestrumEngine::Vector2 m_PreviousMousePosition{0.0f, 0.0f};
    KestrumEngine::Vector2 m_MousePosition{0.0f, 0.0f};
    corvane::String* m_HorizontalAxisName = nullptr;
    corvane::String* m_VerticalAxisName = nullptr;
    corvane::String* m_SubmitButtonName = nullptr;
    corvane::String* m_CancelButtonName = nullptr;
    float m_NavigationRate = 10.0f;
    float m_NavigationRepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;

protected:
    // Whether the mouse position changed between the previous tick and this one.
    bool MouseMoved();
};
