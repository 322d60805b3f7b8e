// The on-screen keyboard for scripts. The script object holds the engine's keyboard record; one
// whose record is gone answers as a closed keyboard.

#include "Bindings/NativeFamilies.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"

#include <cstring>
#include <unordered_set>

namespace
{
// The options the script side passes by address, in this order.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};

// The records script keyboards own. A script object can outlive the run (held by a text field's
// state when the player quits): the runtime's clean-up frees what is left, and a record no longer
// listed is one that went, so a late finaliser frees nothing twice.
std::unordered_set<ScreenKeyboard*>& LiveKeyboards()
{
    static std::unordered_set<ScreenKeyboard*> keyboards;
    return keyboards;
}

void ReleaseScriptKeyboards(void*)
{
    for (ScreenKeyboard* keyboard : LiveKeyboards())
        KS_DELETE(keyboard, MemoryLabel::Input);
    LiveKeyboards().clear();
}

[[maybe_unused]] const int s_KeyboardCleanup =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, nullptr, &ReleaseScriptKeyboards);

ScreenKeyboard* KeyboardOf(ScriptingObjectPtr self)
{
    auto* keyboard = static_cast<ScreenKeyboard*>(GetNativeRecord(self));
    return keyboard != nullptr && LiveKeyboards().count(keyboard) != 0 ? keyboard : nullptr;
}

void SetKeyboardRecord(ScriptingObjectPtr self, ScreenKeyboard* keyboard)
{
    *static_cast<void**>(corvane::ObjectData(self)) = keyboard;
}

// The options come as the address of the script side's record of five int32 values, taken as
// untyped memory so that the two sides need not share a declaration.
void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(ScriptingObjectPtr self, const void* options,
                                                                       ScriptingStringPtr text,
                                                                       ScriptingStringPtr placeholder)
{
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    std::memcpy(&arguments, options, sizeof arguments);
    // A record made before is replaced, not leaked.
    if (ScreenKeyboard* previous = KeyboardOf(self))
    {
        LiveKeyboards().erase(previous);
        KS_DELETE(previous, MemoryLabel::Input);
    }
    const std::string utf8Text = ScriptingStringToStdString(text);
    const std::string utf8Placeholder = ScriptingStringToStdString(placeholder);
    auto* keyboard = KS_NEW(ScreenKeyboard, MemoryLabel::Input)(
        utf8Text.c_str(), arguments.keyboardType, arguments.autocorrection != 0, arguments.multiline != 0,
        arguments.secure != 0, arguments.alert != 0, utf8Placeholder.c_str());
    LiveKeyboards().insert(keyboard);
    SetKeyboardRecord(self, keyboard);
}

void TouchScreenKeyboard_Destroy(ScriptingObjectPtr self)
{
    ScreenKeyboard* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    SetKeyboardRecord(self, nullptr);
    LiveKeyboards().erase(keyboard);
    KS_DELETE(keyboard, MemoryLabel::Input);
}

ScriptingStringPtr TouchScreenKeyboard_get_text(ScriptingObjectPtr self)
{
    const ScreenKeyboard* keyboard = KeyboardOf(self);
    return ScriptingStringNew(keyboard != nullptr ? keyboard->GetText().c_str() : "");
}

void TouchScreenKeyboard_set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    if (ScreenKeyboard* keyboard = KeyboardOf(self))
        keyboard->SetText(ScriptingStringToStdString(text));
}

void TouchScreenKeyboard_set_hideInput(bool hidden)
{
    ScreenKeyboard::SetInputHidden(hidden);
}

bool TouchScreenKeyboard_get_active(ScriptingObjectPtr self)
{
    const ScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsActive();
}

void TouchScreenKeyboard_set_active(ScriptingObjectPtr self, bool active)
{
    if (ScreenKeyboard* keyboard = KeyboardOf(self))
        keyboard->SetActive(active);
}

bool TouchScreenKeyboard_get_done(ScriptingObjectPtr self)
{
    const ScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsDone();
}

bool TouchScreenKeyboard_get_wasCanceled(ScriptingObjectPtr self)
{
    const ScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->WasCanceled();
}

#define KEYBOARD_NATIVE(name)                                                                                          \
    {                                                                                                                  \
        "KestrumEngine.TouchScreenKeyboard::" #name, reinterpret_cast<const void*>(&TouchScreenKeyboard_##name)        \
    }
const InternalCallEntry kTouchScreenKeyboardNatives[] = {
    KEYBOARD_NATIVE(TouchScreenKeyboard_InternalConstructorHelper),
    KEYBOARD_NATIVE(Destroy),
    KEYBOARD_NATIVE(get_text),
    KEYBOARD_NATIVE(set_text),
    KEYBOARD_NATIVE(set_hideInput),
    KEYBOARD_NATIVE(get_active),
    KEYBOARD_NATIVE(set_active),
    KEYBOARD_NATIVE(get_done),
    KEYBOARD_NATIVE(get_wasCanceled),
};
#undef KEYBOARD_NATIVE
}

InternalCallFamily GetTouchScreenKeyboardNatives()
{
    return MakeInternalCallFamily(kTouchScreenKeyboardNatives);
}
