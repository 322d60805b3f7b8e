/*
 * Hands script code the touches of the touch tracker by index, their count, and whether a mouse is
 * present. Script code reads the count first and then asks for indices below it; other indices
 * raise.
 */
#include "Bindings/NativeFamilies.h"
#include "Classes/TouchInput.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

// The script API's Input over the touch tracker: the frame's touches and whether a mouse exists.
namespace
{
void GetTouchNative(int32_t index, Touch* touch)
{
    // The sign is tested before the cast, so -1 is refused as negative. With two touches, 0 and 1
    // pass and 2 raises.
    if (index < 0 || static_cast<uint32_t>(index) >= GetTouchCount())
        RaiseArgumentExceptionFormat("%s", "Index out of bounds.");
    // A valid index can still fail in the tracker, which is reported as a different exception.
    if (!GetTouch(static_cast<uint32_t>(index), *touch))
        RaiseKestrumException("%s", "Internal error.");
}

int32_t GetTouchCountNative()
{
    return static_cast<int32_t>(GetTouchCount());
}

bool GetMousePresent()
{
    return IsMousePresent();
}

#define KS_INPUT_TOUCH_NATIVE(method, function)                                                                        \
    {                                                                                                                  \
        "KestrumEngine.Input::" method, reinterpret_cast<const void*>(&function)                                       \
    }

const InternalCallEntry kInputTouchNatives[] = {
    KS_INPUT_TOUCH_NATIVE("INTERNAL_CALL_GetTouch", GetTouchNative),
    KS_INPUT_TOUCH_NATIVE("get_touchCount", GetTouchCountNative),
    KS_INPUT_TOUCH_NATIVE("get_mousePresent", GetMousePresent),
};
}

InternalCallFamily GetInputTouchNatives()
{
    return MakeInternalCallFamily(kInputTouchNatives);
}
