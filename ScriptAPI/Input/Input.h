#pragma once

#include "ScriptAPI/Input/Touch.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
class String;
template<class T>
class Array;
}

namespace KestrumEngine
{
// Keys of the key queries: 1 to 569 are keys, 0 is no key; mouse buttons 0 to 6 are 323 to 329.
enum class KeyCode : int32_t
{
    None = 0,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    Mouse3 = 326,
    Mouse4 = 327,
    Mouse5 = 328,
    Mouse6 = 329,
    // Named keys, found by name when key strings are parsed.
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};
CORVANE_DECLARE_ENUM(KeyCode)

// How the platform's input method composes text; passed to the engine unchanged.
enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};
CORVANE_DECLARE_ENUM(IMECompositionMode)

// The player's input in the current frame: keys, mouse, named axes and buttons, typed text and
// touches. Everything lives in the engine; the values change only between frames.
class Input : public corvane::Object
{
    CORVANE_CLASS(Input, corvane::Object)
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    // Held, or pressed during this frame. Codes outside 0 to 569 raise the argument exception.
    static bool GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }
    // Buttons outside 0 to 6 raise the argument exception.
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static float GetAxis(corvane::String* axisName);
    static float GetAxisRaw(corvane::String* axisName);
    static bool GetButtonDown(corvane::String* buttonName);
    static Vector3 get_mousePosition();
    static void INTERNAL_get_mousePosition(Vector3* value);
    static Vector2 get_mouseScrollDelta();
    static void INTERNAL_get_mouseScrollDelta(Vector2* value);
    static bool get_mousePresent();
    static void set_simulateMouseWithTouches(bool simulate);
    static corvane::String* get_inputString();
    static int32_t get_touchCount();
    // An index outside the frame's touches raises the argument exception.
    static Touch GetTouch(int32_t index);
    static void INTERNAL_CALL_GetTouch(int32_t index, Touch* touch);
    // A new array of this frame's touches.
    static corvane::Array<Touch>* get_touches();
    static bool get_touchAvailable() { return true; }
    static void set_imeCompositionMode(IMECompositionMode mode);
    static corvane::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 position) { INTERNAL_set_compositionCursorPos(&position); }
    static void INTERNAL_set_compositionCursorPos(Vector2* position);
};
}
