/*
 * Bridges script input queries to the engine: most methods forward their arguments to an internal
 * call named by its managed signature and return the result unchanged. Structures travel by
 * pointer instead, so a public getter fills a local through its INTERNAL_ partner and returns that
 * by value. The touch array is assembled here from the count and the single-touch getter. No input
 * state is kept in this code. The definitions at the end describe the two enums and the class to
 * the runtime's type system.
 */
#include "ScriptAPI/Input/Input.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// Takes the raw number so that GetKey can cast its KeyCode and share this call;
// GetKey(KeyCode::Space) arrives here as 32. The signature text and the C++ function type beside
// it describe the same parameters, so a change to one needs the same change to the other.
bool Input::GetKeyInt(int32_t key)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetKeyInt(System.Int32)", bool(int32_t))(key);
}

bool Input::GetKeyDownInt(int32_t key)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetKeyDownInt(System.Int32)", bool(int32_t))(key);
}

bool Input::GetKeyUpInt(int32_t key)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetKeyUpInt(System.Int32)", bool(int32_t))(key);
}

// Buttons count from 0 here, unlike the KeyCode mouse entries: the button polled as
// GetKey(KeyCode::Mouse1), code 324, is button 1 here, and passing 324 would be out of range.
bool Input::GetMouseButton(int32_t button)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetMouseButton(System.Int32)", bool(int32_t))(button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetMouseButtonDown(System.Int32)", bool(int32_t))(button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetMouseButtonUp(System.Int32)", bool(int32_t))(button);
}

// The name is handed on as the runtime string object, with no conversion to native characters; a
// null pointer is passed on as well.
float Input::GetAxis(corvane::String* axisName)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetAxis(System.String)", float(corvane::String*))(axisName);
}

float Input::GetAxisRaw(corvane::String* axisName)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetAxisRaw(System.String)", float(corvane::String*))(axisName);
}

bool Input::GetButtonDown(corvane::String* buttonName)
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::GetButtonDown(System.String)", bool(corvane::String*))(buttonName);
}

Vector3 Input::get_mousePosition()
{
    // Zeroed first, so the result is defined even where the call writes nothing.
    Vector3 position{};
    INTERNAL_get_mousePosition(&position);
    return position;
}

// The "&" in the signature marks a by-reference parameter, which is why the native type takes a
// pointer; the caller owns the storage.
void Input::INTERNAL_get_mousePosition(Vector3* value)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::INTERNAL_get_mousePosition(KestrumEngine.Vector3&)", void(Vector3*))(value);
}

Vector2 Input::get_mouseScrollDelta()
{
    Vector2 delta{};
    INTERNAL_get_mouseScrollDelta(&delta);
    return delta;
}

void Input::INTERNAL_get_mouseScrollDelta(Vector2* value)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::INTERNAL_get_mouseScrollDelta(KestrumEngine.Vector2&)", void(Vector2*))
    (value);
}

bool Input::get_mousePresent()
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::get_mousePresent()", bool())();
}

void Input::set_simulateMouseWithTouches(bool simulate)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::set_simulateMouseWithTouches(System.Boolean)", void(bool))(simulate);
}

corvane::String* Input::get_inputString()
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::get_inputString()", corvane::String * ())();
}

int32_t Input::get_touchCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::get_touchCount()", int32_t())();
}

Touch Input::GetTouch(int32_t index)
{
    Touch touch{};
    INTERNAL_CALL_GetTouch(index, &touch);
    return touch;
}

// Only the touch is by reference; the index goes by value and comes first, in the order of the
// signature.
void Input::INTERNAL_CALL_GetTouch(int32_t index, Touch* touch)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,KestrumEngine.Touch&)",
                     void(int32_t, Touch*))
    (index, touch);
}

// The count is read once, so the array length and the loop bound agree. Three touches cost four
// engine calls, one for the count and one each for indices 0 to 2; with no touches the loop is
// skipped and the array is empty.
corvane::Array<Touch>* Input::get_touches()
{
    const int32_t count = get_touchCount();
    auto* touches = corvane::Array<Touch>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*touches)[static_cast<size_t>(i)] = GetTouch(i);
    return touches;
}

void Input::set_imeCompositionMode(IMECompositionMode mode)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::set_imeCompositionMode(KestrumEngine.IMECompositionMode)",
                     void(IMECompositionMode))
    (mode);
}

corvane::String* Input::get_compositionString()
{
    return KS_INTERNAL_CALL("KestrumEngine.Input::get_compositionString()", corvane::String * ())();
}

// Here the reference carries a value in rather than out. The inline setter passes the address of
// its own by-value parameter, so the pointer is good only until this call returns.
void Input::INTERNAL_set_compositionCursorPos(Vector2* position)
{
    KS_INTERNAL_CALL("KestrumEngine.Input::INTERNAL_set_compositionCursorPos(KestrumEngine.Vector2&)", void(Vector2*))
    (position);
}
}

using corvane::kClassAbstract;
using corvane::kClassPublic;
using corvane::kClassSealed;
using KestrumEngine::IMECompositionMode;
using KestrumEngine::Input;
using KestrumEngine::KeyCode;

namespace KestrumEngine
{
// An enumerator added to KeyCode has to be listed here too. Place in the list is not the value:
// Mouse0 is the second entry but has the value 323.
CORVANE_DEFINE_ENUM(KeyCode, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "KeyCode", kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(Mouse0), CORVANE_ENUM_VALUE(Mouse1),
                    CORVANE_ENUM_VALUE(Mouse2), CORVANE_ENUM_VALUE(Mouse3), CORVANE_ENUM_VALUE(Mouse4),
                    CORVANE_ENUM_VALUE(Mouse5), CORVANE_ENUM_VALUE(Mouse6), CORVANE_ENUM_VALUE(Backspace),
                    CORVANE_ENUM_VALUE(Tab), CORVANE_ENUM_VALUE(Clear), CORVANE_ENUM_VALUE(Return),
                    CORVANE_ENUM_VALUE(Pause), CORVANE_ENUM_VALUE(Escape), CORVANE_ENUM_VALUE(Space),
                    CORVANE_ENUM_VALUE(Delete), CORVANE_ENUM_VALUE(UpArrow), CORVANE_ENUM_VALUE(DownArrow),
                    CORVANE_ENUM_VALUE(RightArrow), CORVANE_ENUM_VALUE(LeftArrow), CORVANE_ENUM_VALUE(Insert),
                    CORVANE_ENUM_VALUE(Home), CORVANE_ENUM_VALUE(End), CORVANE_ENUM_VALUE(PageUp),
                    CORVANE_ENUM_VALUE(PageDown), CORVANE_ENUM_VALUE(Numlock), CORVANE_ENUM_VALUE(CapsLock),
                    CORVANE_ENUM_VALUE(ScrollLock), CORVANE_ENUM_VALUE(RightShift), CORVANE_ENUM_VALUE(LeftShift),
                    CORVANE_ENUM_VALUE(RightControl), CORVANE_ENUM_VALUE(LeftControl), CORVANE_ENUM_VALUE(RightAlt),
                    CORVANE_ENUM_VALUE(LeftAlt))
}
namespace KestrumEngine
{
CORVANE_DEFINE_ENUM(IMECompositionMode, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "IMECompositionMode",
                    kClassPublic, CORVANE_ENUM_VALUE(Auto), CORVANE_ENUM_VALUE(On), CORVANE_ENUM_VALUE(Off))
}
// Abstract together with sealed is how the runtime's metadata expresses a static class, which fits
// a type whose declared input methods are all static. The inline methods of the header are listed
// as well, while the INTERNAL_ helpers are not.
CORVANE_DEFINE_CLASS(KestrumEngine::Input, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Input",
                     kClassPublic | kClassAbstract | kClassSealed, CORVANE_METHOD(GetKeyInt),
                     CORVANE_METHOD(GetKeyDownInt), CORVANE_METHOD(GetKeyUpInt), CORVANE_METHOD(GetKey),
                     CORVANE_METHOD(GetKeyDown), CORVANE_METHOD(GetKeyUp), CORVANE_METHOD(GetMouseButton),
                     CORVANE_METHOD(GetMouseButtonDown), CORVANE_METHOD(GetMouseButtonUp), CORVANE_METHOD(GetAxis),
                     CORVANE_METHOD(GetAxisRaw), CORVANE_METHOD(GetButtonDown), CORVANE_METHOD(get_mousePosition),
                     CORVANE_METHOD(get_mouseScrollDelta), CORVANE_METHOD(get_mousePresent),
                     CORVANE_METHOD(set_simulateMouseWithTouches), CORVANE_METHOD(get_inputString),
                     CORVANE_METHOD(get_touchCount), CORVANE_METHOD(GetTouch), CORVANE_METHOD(get_touches),
                     CORVANE_METHOD(get_touchAvailable), CORVANE_METHOD(set_imeCompositionMode),
                     CORVANE_METHOD(get_compositionString), CORVANE_METHOD(set_compositionCursorPos))
