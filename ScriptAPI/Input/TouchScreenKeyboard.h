#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The platform keyboard's layout; its values are the platform's and pass through unchanged.
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
};
CORVANE_DECLARE_ENUM(TouchScreenKeyboardType)

// The keyboard's settings as the engine reads them, by address.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    CORVANE_VALUE_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments)
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// The on-screen keyboard. It holds the engine's keyboard object from its construction until
// Destroy; afterwards it answers as a closed keyboard with no text.
class TouchScreenKeyboard : public corvane::Object
{
    CORVANE_CLASS(TouchScreenKeyboard, corvane::Object)
    void* m_Ptr = nullptr;

    // Shows the platform keyboard with these settings.
    void Construct(corvane::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                   bool secure, bool alert, corvane::String* textPlaceholder);
    static TouchScreenKeyboard* Open(corvane::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, corvane::String* textPlaceholder);
    static TouchScreenKeyboard* Open(corvane::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(corvane::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);
    // True on the platforms that have an on-screen keyboard.
    static bool get_isSupported();
    // Whether the platform code has an on-screen keyboard.
    static bool IsKeyboardPlatform(int32_t platform);

    static void TouchScreenKeyboard_InternalConstructorHelper(
        TouchScreenKeyboard* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
        corvane::String* text, corvane::String* textPlaceholder);
    corvane::String* get_text();
    void set_text(corvane::String* text);
    static void set_hideInput(bool hidden);
    bool get_active();
    void set_active(bool active);
    bool get_done();
    bool get_wasCanceled();
    // Releases the engine's keyboard object.
    void Destroy();
    void Finalize() override;
};
}
