#include "Game/Views/Creatures/Common/FocusInputModule.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "ScriptAPI/Input/Input.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

using KestrumEngine::Input;

KestrumEngine::GameObject* FocusInputModule::PressTarget(PointerEventRecord* pointerEvent)
{
    KestrumEngine::GameObject* target = StandaloneInputModule::PressTarget(pointerEvent);
    InputFocus::FilterTarget(target);
    return target;
}

bool FocusInputModule::ProcessTouches()
{
    const bool touched = StandaloneInputModule::ProcessTouches();
    if (touched)
        m_MouseIsLiftedFinger = true;
    return touched;
}

bool FocusInputModule::MouseButtonChanged()
{
    // Left, right and middle: the buttons the mouse path presses.
    for (int32_t button = 0; button < 3; ++button)
    {
        if (Input::GetMouseButtonDown(button) || Input::GetMouseButtonUp(button))
            return true;
    }
    return false;
}

bool FocusInputModule::ShouldProcessMouse()
{
    // The touches' copy of the mouse only moves and presses in frames with touches, which the touch
    // path has handled; a mouse that moves or presses without any is a mouse of its own.
    if (m_MouseIsLiftedFinger && !MouseMoved() && !MouseButtonChanged())
        return false;
    m_MouseIsLiftedFinger = false;
    return true;
}

CORVANE_DEFINE_CLASS(FocusInputModule, GameAssembly, "", "FocusInputModule", corvane::kClassPublic,
                     CORVANE_FIELD(m_MouseIsLiftedFinger, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &StandaloneInputModule::Construct), CORVANE_METHOD(PressTarget),
                     CORVANE_METHOD(ProcessTouches), CORVANE_METHOD(ShouldProcessMouse))
