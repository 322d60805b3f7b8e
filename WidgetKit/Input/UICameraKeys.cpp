/*
 * Turns keyboard and controller input into events for the selected object. One poll first runs the
 * submit keys through the controller's pointer as a press or release, then sends navigation, tab
 * and cancel as key events. The controller stays the active pointer throughout the poll and is
 * cleared at its end, so a selection change made by a listener counts as part of a pointer step.
 * Both axes share one repeat time, which makes the order in which they are asked matter.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

using KestrumEngine::GameObject;

namespace
{
constexpr int32_t kTab = 9;
constexpr int32_t kEscape = 27;
constexpr int32_t kUpArrow = 273;
constexpr int32_t kDownArrow = 274;
constexpr int32_t kRightArrow = 275;
constexpr int32_t kLeftArrow = 276;
constexpr int32_t kKeyW = 119;
constexpr int32_t kKeyS = 115;
constexpr int32_t kKeyD = 100;
constexpr int32_t kKeyA = 97;
// The value must pass this in either direction; exactly 0.75 does not count as a step.
constexpr float kAxisThreshold = 0.75f;
constexpr float kAxisRepeatSeconds = 0.25f;

// A key setting of 0 names no key and is never asked about.
bool SetKeyWentDown(int32_t key)
{
    return key != 0 && UICamera::KeyWentDown(key);
}

bool SetKeyWentUp(int32_t key)
{
    return key != 0 && UICamera::KeyWentUp(key);
}
}

// Gives 1 for up, -1 for down and 0 for neither. Up is tested first, so it wins when both go down
// together.
int32_t UICamera::KeyDirection(int32_t up, int32_t down)
{
    if (KeyWentDown(up))
        return 1;
    return KeyWentDown(down) ? -1 : 0;
}

// Two keys may stand for each direction; pressing both of one direction still gives a single step.
int32_t UICamera::KeyDirection(int32_t up1, int32_t up2, int32_t down1, int32_t down2)
{
    if (KeyWentDown(up1) || KeyWentDown(up2))
        return 1;
    return KeyWentDown(down1) || KeyWentDown(down2) ? -1 : 0;
}

int32_t UICamera::AxisDirection(corvane::String* axis)
{
    const float now = UnscaledClock::get_Time();
    // An unset or empty axis name yields no step and leaves the repeat time alone.
    if (now < nextAxisRepeatTime || axis == nullptr || axis->GetLength() == 0)
        return 0;
    const float value = AxisValue(axis);
    if (value > kAxisThreshold || value < -kAxisThreshold)
    {
        // One repeat time for both axes: a step on one blocks the other for the same while.
        nextAxisRepeatTime = now + kAxisRepeatSeconds;
        return value > 0.0f ? 1 : -1;
    }
    return 0;
}

void UICamera::SendKey(GameObject* selected, int32_t key)
{
    // The scheme changes only when something is sent, so an idle poll does not take it over from
    // the mouse.
    activeScheme = InputScheme::ControllerScheme;
    if (onKeyEvent != nullptr)
        onKeyEvent->Invoke(selected, key);
    Notify(selected, kKeyEvent, corvane::Box(corvane::ClassOf<int32_t>(), &key));
}

void UICamera::PollKeysAndController()
{
    activePointerId = -100;
    PointerState* controller = get_controllerPointer();
    activePointer = controller;

    bool submitDown = false;
    bool submitUp = false;
    // Both submit keys feed one press and one release, so pressing them together advances the
    // pointer once. activeKey then names the later of the two.
    for (int32_t key : {submitKeyA, submitKeyB})
    {
        if (SetKeyWentDown(key))
        {
            submitDown = true;
            activeKey = key;
        }
        if (SetKeyWentUp(key))
        {
            submitUp = true;
            activeKey = key;
        }
    }
    if (submitDown || submitUp)
    {
        activeScheme = InputScheme::ControllerScheme;
        // A submit acts on the selection as if the controller pointed at it. The former target is
        // kept as previous while AdvancePointer runs and dropped afterwards.
        controller->previousTarget = controller->currentTarget;
        controller->currentTarget = get_selectionTarget();
        AdvancePointer(submitDown, submitUp);
        controller->previousTarget = nullptr;
    }

    int32_t vertical = 0;
    int32_t horizontal = 0;
    if (keyboardInput)
    {
        // While a text field has the focus, letters belong to it: only the arrows navigate.
        if (textInputFocused)
        {
            vertical = KeyDirection(kUpArrow, kDownArrow);
            horizontal = KeyDirection(kRightArrow, kLeftArrow);
        }
        else
        {
            vertical = KeyDirection(kKeyW, kUpArrow, kKeyS, kDownArrow);
            horizontal = KeyDirection(kKeyD, kRightArrow, kKeyA, kLeftArrow);
        }
    }
    if (controllerInput)
    {
        // Vertical is asked first. If it steps at time 10.0, the next repeat is at 10.25, so the
        // horizontal question at 10.0 gets 0 in the same poll.
        vertical += AxisDirection(verticalAxis);
        horizontal += AxisDirection(horizontalAxis);
    }
    // Keys and axis are summed and only the sign counts: 1 and 1 make 2, which still sends one
    // event, while 1 and -1 cancel out. The selection is read anew for each event, since the one
    // before may have moved it.
    if (vertical != 0)
        SendKey(get_selectionTarget(), vertical > 0 ? kUpArrow : kDownArrow);
    if (horizontal != 0)
        SendKey(get_selectionTarget(), horizontal > 0 ? kRightArrow : kLeftArrow);
    // Tab is sent even while a text field has the focus.
    if (keyboardInput && KeyWentDown(kTab))
    {
        activeKey = kTab;
        SendKey(get_selectionTarget(), kTab);
    }
    // The event carries escape whichever cancel key it was; activeKey tells which.
    for (int32_t key : {cancelKeyA, cancelKeyB})
    {
        if (!SetKeyWentDown(key))
            continue;
        activeKey = key;
        SendKey(get_selectionTarget(), kEscape);
    }
    // Leaving the pointer set would make a later selection change from outside look like part of a
    // pointer step.
    activePointer = nullptr;
    activeKey = 0;
}
