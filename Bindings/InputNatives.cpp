/*
 * Serves script queries about keys, buttons, axes, the mouse and typed text by forwarding them to
 * the one input manager and converting arguments and results. Key codes and mouse button indices
 * are range-checked before the manager sees them, while axis and button names are turned into
 * UTF-8 first. Vector values travel through pointers supplied by the caller. The table at the end
 * binds each function to its script name.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Settings/Input/InputManager.h"

#include <string>

// The script API's Input over the input manager: keys, mouse buttons, axes, the mouse, typed text and
// the input-method composition. Touches are served with the touch tracker.
namespace
{
// Key codes run from 1 to kKeyCount - 1; 0 is no key.
void CheckKeyCode(int32_t key)
{
    // Code 0 passes here without raising, so the key queries have to sort it out themselves.
    if (key < 0 || key >= kKeyCount)
        RaiseArgumentExceptionFormat("%s", "Invalid KeyCode enum.");
}

// Buttons run from 0 to 6; a negative index taken as unsigned is beyond them.
void CheckMouseButton(int32_t button)
{
    // For example, -1 becomes 4294967295 and fails the same single comparison that rejects 7.
    if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(kMouseButtonCount))
        RaiseArgumentExceptionFormat("%s", "Invalid mouse button index.");
}

bool GetKeyInt(int32_t key)
{
    CheckKeyCode(key);
    // Key 0 answers false without asking the manager, whereas a code out of range has already
    // raised above.
    return key != 0 && GetInputManager().GetKey(key);
}

bool GetKeyDownInt(int32_t key)
{
    CheckKeyCode(key);
    return key != 0 && GetInputManager().GetKeyDown(key);
}

bool GetKeyUpInt(int32_t key)
{
    CheckKeyCode(key);
    return key != 0 && GetInputManager().GetKeyUp(key);
}

float GetAxis(ScriptingStringPtr name)
{
    // The temporaries of this expression live until the call returns, so the character pointer is
    // good for the length of the call and no longer.
    return GetInputManager().GetAxis(ScriptStringArg(name).ToUTF8().c_str());
}

float GetAxisRaw(ScriptingStringPtr name)
{
    return GetInputManager().GetAxisRaw(ScriptStringArg(name).ToUTF8().c_str());
}

bool GetButtonDown(ScriptingStringPtr name)
{
    return GetInputManager().GetButtonDown(ScriptStringArg(name).ToUTF8().c_str());
}

bool GetMouseButton(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButton(button);
}

bool GetMouseButtonDown(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButtonDown(button);
}

bool GetMouseButtonUp(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButtonUp(button);
}

void GetMousePosition(Vector3f* result)
{
    // The manager keeps two coordinates; script code expects three, so z is filled with 0.
    const Vector2f& position = GetInputManager().mousePosition;
    *result = Vector3f(position.x, position.y, 0.0f);
}

void GetMouseScrollDelta(Vector2f* result)
{
    *result = GetInputManager().scrollDelta;
}

void SetSimulateMouseWithTouches(bool simulate)
{
    GetInputManager().simulateMouseWithTouches = simulate;
}

ScriptingStringPtr GetInputString()
{
    const CoreString& text = GetInputManager().inputString;
    // Passing the size spares a search for the terminator and keeps the whole text even if it
    // holds a zero character.
    return ScriptingStringNewLength(text.c_str(), text.size());
}

void SetImeCompositionMode(int32_t mode)
{
    GetInputManager().imeCompositionMode = mode;
}

ScriptingStringPtr GetCompositionString()
{
    const CoreString& text = GetInputManager().compositionString;
    return ScriptingStringNewLength(text.c_str(), text.size());
}

void SetCompositionCursorPos(const Vector2f* position)
{
    GetInputManager().compositionCursorPos = *position;
}

// The prefix and the method are joined as adjacent literals, so the method must be a string
// literal: "GetAxis" becomes "KestrumEngine.Input::GetAxis".
#define KS_INPUT_NATIVE(method, function)                                                                              \
    {                                                                                                                  \
        "KestrumEngine.Input::" method, reinterpret_cast<const void*>(&function)                                       \
    }

const InternalCallEntry kInputNatives[] = {
    KS_INPUT_NATIVE("GetKeyInt", GetKeyInt),
    KS_INPUT_NATIVE("GetKeyDownInt", GetKeyDownInt),
    KS_INPUT_NATIVE("GetKeyUpInt", GetKeyUpInt),
    KS_INPUT_NATIVE("GetAxis", GetAxis),
    KS_INPUT_NATIVE("GetAxisRaw", GetAxisRaw),
    KS_INPUT_NATIVE("GetButtonDown", GetButtonDown),
    KS_INPUT_NATIVE("GetMouseButton", GetMouseButton),
    KS_INPUT_NATIVE("GetMouseButtonDown", GetMouseButtonDown),
    KS_INPUT_NATIVE("GetMouseButtonUp", GetMouseButtonUp),
    KS_INPUT_NATIVE("INTERNAL_get_mousePosition", GetMousePosition),
    KS_INPUT_NATIVE("INTERNAL_get_mouseScrollDelta", GetMouseScrollDelta),
    KS_INPUT_NATIVE("set_simulateMouseWithTouches", SetSimulateMouseWithTouches),
    KS_INPUT_NATIVE("get_inputString", GetInputString),
    KS_INPUT_NATIVE("set_imeCompositionMode", SetImeCompositionMode),
    KS_INPUT_NATIVE("get_compositionString", GetCompositionString),
    KS_INPUT_NATIVE("INTERNAL_set_compositionCursorPos", SetCompositionCursorPos),
};
}

InternalCallFamily GetInputNatives()
{
    return MakeInternalCallFamily(kInputNatives);
}
