#pragma once

#include <cstdint>

// The fixed texts of the script GUI layer, chosen once here: the key names the keyboard-event
// parser knows, the skin's style keys, and the messages its classes log or raise.
namespace KestrumEngine::GUIScriptTexts
{
// What a key name in a key string gives: a character (0 for none), a key code, and whether the
// name sets the function-key modifier, clears it or leaves it alone.
struct KeyName
{
    enum FunctionKey : uint8_t
    {
        kLeaveFunctionKey,
        kAddFunctionKey,
        kRemoveFunctionKey,
    };
    const char* name;
    char16_t character;
    int32_t keyCode;
    FunctionKey functionKey;
};
constexpr int32_t kKeyNameCount = 49;
// In lower case: the parser lower-cases the key string before the lookup.
extern const KeyName kKeyNames[kKeyNameCount];
// A longer key name that is neither in the table nor a key code; {0} is the name.
extern const char kUnknownKeyNameFormat[];

// Event descriptions; {0}, {1}, ... are the event's values in the order each names them.
extern const char kKeyEventTypeText[];
extern const char kKeyEventCharacterText[];
extern const char kKeyEventModifiersText[];
extern const char kKeyEventKeyCodeText[];
extern const char kKeyEventWithoutCharacterFormat[];
extern const char kMouseEventFormat[];
extern const char kCommandEventFormat[];

// The skin's built-in style slots in field order, each with its key.
constexpr int32_t kSkinSlotCount = 20;
extern const char* const kSkinStyleKeys[kSkinSlotCount];
extern const char kMissingStyleWarningPrefix[];
extern const char kMissingStyleWarningSkin[];
extern const char kMissingStyleWarningEvent[];
// The event-type part of the warning when no event is current.
extern const char kNoCurrentEventText[];
extern const char kDestroyedSkinError[];
extern const char kNullCustomStylesMessage[];
// A custom style without a name; {0} is its index.
extern const char kUnnamedCustomStyleFormat[];

extern const char kStyleFormat[];
extern const char kRectOffsetFormat[];
extern const char kNullContentError[];
extern const char kStyleWithoutSkinError[];
extern const char kOutsideOnGUIMessage[];
}
