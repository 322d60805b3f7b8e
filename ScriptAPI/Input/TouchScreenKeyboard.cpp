/*
 * Opens and controls the on-screen keyboard through engine calls. The shorter Open overloads fill
 * in defaults and end in the longest one, which allocates the object and runs Construct to pass
 * the settings to the engine. The instance accessors then pass the object on to the engine and
 * cache nothing here. Destroy ends the engine's side, called either by a script or by Finalize.
 */
#include "ScriptAPI/Input/TouchScreenKeyboard.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <algorithm>
#include <array>

namespace KestrumEngine
{
void TouchScreenKeyboard::Construct(corvane::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                    bool multiline, bool secure, bool alert, corvane::String* textPlaceholder)
{
    // Lives on the stack, so the address passed below is good only during the call.
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments{};
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    // The engine reads each switch as a 32-bit number, so the booleans become exactly 0 or 1.
    arguments.autocorrection = autocorrection ? 1 : 0;
    arguments.multiline = multiline ? 1 : 0;
    arguments.secure = secure ? 1 : 0;
    arguments.alert = alert ? 1 : 0;
    // The strings travel beside the struct, which holds plain numbers only.
    TouchScreenKeyboard_InternalConstructorHelper(this, &arguments, text, textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(corvane::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               corvane::String* textPlaceholder)
{
    // NewObject is given only the class, so Construct has to follow before the keyboard is handed
    // out.
    auto* keyboard = static_cast<TouchScreenKeyboard*>(corvane::NewObject(CorvaneStaticClass()));
    keyboard->Construct(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}

// Fills in no alert and an empty placeholder.
TouchScreenKeyboard* TouchScreenKeyboard::Open(corvane::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, false, corvane::String::Empty());
}

// Also turns secure off, and goes straight to the longest overload: (text, Default, true, false)
// becomes (text, Default, true, false, false, false, empty string).
TouchScreenKeyboard* TouchScreenKeyboard::Open(corvane::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline)
{
    return Open(text, keyboardType, autocorrection, multiline, false, false, corvane::String::Empty());
}

bool TouchScreenKeyboard::IsKeyboardPlatform(int32_t platform)
{
    // Keep the size equal to the number of codes. A larger size would pad the array with zeros,
    // and platform 0 would then count as having a keyboard.
    static constexpr std::array<int32_t, 8> kKeyboardPlatforms = {8, 11, 21, 22, 23, 26, 30, 31};
    // A code that is not in the list makes find return the end: 11 gives true, 12 gives false.
    return std::find(kKeyboardPlatforms.begin(), kKeyboardPlatforms.end(), platform) != kKeyboardPlatforms.end();
}

bool TouchScreenKeyboard::get_isSupported()
{
    // Asks the engine for the running platform on each call; the list check is separate so that it
    // can be made for any platform code.
    return IsKeyboardPlatform(KS_INTERNAL_CALL("KestrumEngine.Application::get_platform()", int32_t())());
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(
    TouchScreenKeyboard* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, corvane::String* text,
    corvane::String* textPlaceholder)
{
    // The name lists only the declared parameters, while the function type puts the receiver in
    // front of them. The other instance calls below follow the same pattern.
    KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(KestrumEngine."
                     "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)",
                     void(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments*,
                          corvane::String*, corvane::String*))
    (self, arguments, text, textPlaceholder);
}

corvane::String* TouchScreenKeyboard::get_text()
{
    // Read from the engine each time, so no copy here can go stale while the user types.
    return KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::get_text()",
                            corvane::String * (TouchScreenKeyboard*))(this);
}

void TouchScreenKeyboard::set_text(corvane::String* text)
{
    KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::set_text(System.String)",
                     void(TouchScreenKeyboard*, corvane::String*))
    (this, text);
}

void TouchScreenKeyboard::set_hideInput(bool hidden)
{
    // Takes no receiver, so the setting is not tied to one keyboard object.
    KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)", void(bool))(hidden);
}

bool TouchScreenKeyboard::get_active()
{
    return KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::get_active()", bool(TouchScreenKeyboard*))(this);
}

void TouchScreenKeyboard::set_active(bool active)
{
    KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::set_active(System.Boolean)", void(TouchScreenKeyboard*, bool))
    (this, active);
}

bool TouchScreenKeyboard::get_done()
{
    return KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::get_done()", bool(TouchScreenKeyboard*))(this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    return KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::get_wasCanceled()", bool(TouchScreenKeyboard*))(this);
}

void TouchScreenKeyboard::Destroy()
{
    // Reached from scripts and from Finalize, so a keyboard that a script has destroyed comes
    // through here again when it is finalized.
    KS_INTERNAL_CALL("KestrumEngine.TouchScreenKeyboard::Destroy()", void(TouchScreenKeyboard*))(this);
}

void TouchScreenKeyboard::Finalize()
{
    // The release is passed as a callable, which leaves the chaining to the base class to the
    // helper.
    FinalizeThenBase(*this, [this] { Destroy(); });
}
}

using KestrumEngine::TouchScreenKeyboard;
using KestrumEngine::TouchScreenKeyboardType;
using OpenWithAllSettings = TouchScreenKeyboard* (*)(corvane::String*, TouchScreenKeyboardType, bool, bool, bool, bool,
                                                     corvane::String*);
using OpenWithSecure = TouchScreenKeyboard* (*)(corvane::String*, TouchScreenKeyboardType, bool, bool, bool);
using OpenWithMultiline = TouchScreenKeyboard* (*)(corvane::String*, TouchScreenKeyboardType, bool, bool);

namespace KestrumEngine
{
// Only Default has a name, but other numbers are valid values of the enum's 32-bit type: 4 reaches
// the engine as 4 through the cast in Construct.
CORVANE_DEFINE_ENUM(TouchScreenKeyboardType, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                    "TouchScreenKeyboardType", corvane::kClassPublic, CORVANE_ENUM_VALUE(Default))
}
// The 20 bytes are five 4-byte fields, listed in the order of the struct. That order is the layout
// the engine reads, so both must change together.
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::TouchScreenKeyboard_InternalConstructorHelperArguments, 20,
                          KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                          "TouchScreenKeyboard_InternalConstructorHelperArguments", corvane::kClassSealed,
                          CORVANE_FIELD(keyboardType, corvane::kFieldPublic),
                          CORVANE_FIELD(autocorrection, corvane::kFieldPublic),
                          CORVANE_FIELD(multiline, corvane::kFieldPublic), CORVANE_FIELD(secure, corvane::kFieldPublic),
                          CORVANE_FIELD(alert, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KestrumEngine::TouchScreenKeyboard, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "TouchScreenKeyboard", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD_NAMED("Open", static_cast<OpenWithAllSettings>(&TouchScreenKeyboard::Open)),
                     CORVANE_METHOD_NAMED("Open", static_cast<OpenWithSecure>(&TouchScreenKeyboard::Open)),
                     CORVANE_METHOD_NAMED("Open", static_cast<OpenWithMultiline>(&TouchScreenKeyboard::Open)),
                     CORVANE_METHOD(get_isSupported), CORVANE_METHOD(get_text), CORVANE_METHOD(set_text),
                     CORVANE_METHOD(set_hideInput), CORVANE_METHOD(get_active), CORVANE_METHOD(set_active),
                     CORVANE_METHOD(get_done), CORVANE_METHOD(get_wasCanceled), CORVANE_METHOD(Destroy))
