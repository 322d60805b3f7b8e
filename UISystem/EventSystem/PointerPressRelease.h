#pragma once

#include "ScriptAPI/Input/Input.h"
#include "UISystem/EventSystem/PointerModuleBase.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// The press and release rules the touch and standalone modules share: what a pointer going down
// and coming up sends, and how its record follows, for touches and mouse buttons alike.
class PointerPressRelease
{
public:
    // Touches move the hover to the pressed object at once; a mouse button leaves that to the
    // pointer's own move handling.
    enum class HoverOnPress
    {
        kFollowPress,
        kLeaveHover,
    };

    // A new press on the object under the pointer: pointer down (or the click receiver when
    // nothing takes the down), the click count and the potential drag.
    static void Press(PointerModuleBase& module, PointerEventRecord* pointerEvent, KestrumEngine::GameObject* current,
                      HoverOnPress hover);
    // The end of a press: pointer up, then click when released over the pressed object, else a
    // drop when it was dragging, then the drag end.
    static void Release(PointerEventRecord* pointerEvent, KestrumEngine::GameObject* current);
    // A touch's press and release of this frame on the object it is over; a released touch also
    // leaves every object it hovers.
    static void TouchPressRelease(PointerModuleBase& module, PointerEventRecord* pointerEvent, bool pressed,
                                  bool released);
    // The same on the given object, which a module that filters presses may have replaced by null.
    static void TouchPressRelease(PointerModuleBase& module, PointerEventRecord* pointerEvent,
                                  KestrumEngine::GameObject* current, bool pressed, bool released);

    // Every touch of this frame but the indirect ones, through the module's own press and release
    // handling; a released touch's record goes. True when there were touches. The count is read
    // again on every pass.
    template<class Module>
    static bool ProcessTouches(Module& module)
    {
        for (int32_t i = 0; i < KestrumEngine::Input::get_touchCount(); ++i)
        {
            KestrumEngine::Touch touch = KestrumEngine::Input::GetTouch(i);
            if (touch.get_kind() == kIndirectTouch)
                continue;
            bool pressed = false;
            bool released = false;
            PointerEventRecord* pointer = module.PrepareTouchPointer(touch, &pressed, &released);
            module.ProcessTouchPressRelease(pointer, pressed, released);
            if (released)
            {
                module.ForgetPointer(pointer);
                continue;
            }
            module.ProcessPointerMove(pointer);
            module.ProcessPointerDrag(pointer);
        }
        return KestrumEngine::Input::get_touchCount() > 0;
    }

    // Two presses of one pointer on one object closer than this are one multiple click.
    static constexpr float kMultipleClickSeconds = 0.3f;
    static constexpr int32_t kIndirectTouch = 1;
};
