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

namespace KestrumEngine::GUIScriptTexts
{
// Automatic layout.
extern const char kLayoutOptionValueMessage[];
extern const char kLayoutNullStyleText[];
extern const char kLayoutGetNextPrefix[];
extern const char kLayoutGetNextEntries[];
extern const char kLayoutGetNextEvent[];
extern const char kLayoutGroupChildMinHeightText[];
extern const char kLayoutGroupEndText[];
extern const char kNotALayoutGroupTypeMessage[];
extern const char kLayoutGroupMismatchPrefix[];

// The control-ID hints of the GUI's controls: each hint is the text's string hash.
constexpr int32_t kHintCount = 7;
extern const char* const kHintTexts[kHintCount];
constexpr int32_t kBoxHint = 0;
constexpr int32_t kRepeatButtonHint = 1;
constexpr int32_t kSliderHint = 2;
constexpr int32_t kScrollViewHint = 3;

// Scrollbar part styles: the bar style's name followed by the suffix.
extern const char kScrollbarThumbSuffix[];
extern const char kScrollbarLeftButtonSuffix[];
extern const char kScrollbarRightButtonSuffix[];
extern const char kScrollbarUpButtonSuffix[];
extern const char kScrollbarDownButtonSuffix[];

// Text editing: the key strings of the bindings (K1 to K60, index 0 is K1), the names of the
// operation codes that do nothing, the message for them, and the operating-system prefix that
// selects the desktop bindings with command keys on platform 17.
constexpr int32_t kEditKeyCount = 60;
extern const char* const kEditKeys[kEditKeyCount];
extern const char kUnsupportedEditOperationText[];
extern const char kCommandKeyDesktopPrefix[];
}
