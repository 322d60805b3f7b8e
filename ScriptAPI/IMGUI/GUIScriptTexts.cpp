#include "ScriptAPI/IMGUI/GUIScriptTexts.h"

namespace KestrumEngine::GUIScriptTexts
{
namespace
{
constexpr auto kLeave = KeyName::kLeaveFunctionKey;
constexpr auto kAdd = KeyName::kAddFunctionKey;
constexpr auto kRemove = KeyName::kRemoveFunctionKey;
}

const KeyName kKeyNames[kKeyNameCount] = {
    // The keypad: digits and operators in brackets, so that "1" stays the main row's key.
    {"[0]", u'0', 256, kLeave},
    {"[1]", u'1', 257, kLeave},
    {"[2]", u'2', 258, kLeave},
    {"[3]", u'3', 259, kLeave},
    {"[4]", u'4', 260, kLeave},
    {"[5]", u'5', 261, kLeave},
    {"[6]", u'6', 262, kLeave},
    {"[7]", u'7', 263, kLeave},
    {"[8]", u'8', 264, kLeave},
    {"[9]", u'9', 265, kLeave},
    {"[.]", u'.', 266, kLeave},
    {"[/]", u'/', 267, kLeave},
    {"[-]", u'-', 269, kLeave},
    {"[+]", u'+', 270, kLeave},
    {"[equals]", u'=', 272, kLeave},
    {"[=]", u'=', 272, kLeave},
    {"[enter]", u'\n', 271, kLeave},
    // Navigation and editing keys sit on the function-key block.
    {"up", 0, 273, kAdd},
    {"down", 0, 274, kAdd},
    {"left", 0, 276, kAdd},
    {"right", 0, 275, kAdd},
    {"insert", 0, 277, kAdd},
    {"home", 0, 278, kAdd},
    {"end", 0, 279, kAdd},
    {"pgdown", 0, 281, kAdd},
    {"page up", 0, 280, kAdd},
    {"pgup", 0, 280, kAdd},
    {"page down", 0, 281, kAdd},
    {"backspace", 0, 8, kAdd},
    {"delete", 0, 127, kAdd},
    {"tab", 0, 9, kLeave},
    {"f1", 0, 282, kAdd},
    {"f2", 0, 283, kAdd},
    {"f3", 0, 284, kAdd},
    {"f4", 0, 285, kAdd},
    {"f5", 0, 286, kAdd},
    {"f6", 0, 287, kAdd},
    {"f7", 0, 288, kAdd},
    {"f8", 0, 289, kAdd},
    {"f9", 0, 290, kAdd},
    {"f10", 0, 291, kAdd},
    {"f11", 0, 292, kAdd},
    {"f12", 0, 293, kAdd},
    {"f13", 0, 294, kAdd},
    {"f14", 0, 295, kAdd},
    {"f15", 0, 296, kAdd},
    {"[esc]", 0, 27, kLeave},
    {"return", u'\n', 13, kRemove},
    {"space", u' ', 32, kRemove},
};
const char kUnknownKeyNameFormat[] = "Unable to find key name that matches '{0}'";

const char kKeyEventTypeText[] = "Event:";
const char kKeyEventCharacterText[] = "   Character:";
const char kKeyEventModifiersText[] = "   Modifiers:";
const char kKeyEventKeyCodeText[] = "   KeyCode:";
const char kKeyEventWithoutCharacterFormat[] = "Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}";
const char kMouseEventFormat[] = "Event: {0}   Position: {1} Modifiers: {2}";
const char kCommandEventFormat[] = "Event: {0}  \"{1}\"";

const char* const kSkinStyleKeys[kSkinSlotCount] = {
    "box",
    "button",
    "toggle",
    "label",
    "textfield",
    "textarea",
    "window",
    "horizontalslider",
    "horizontalsliderthumb",
    "verticalslider",
    "verticalsliderthumb",
    "horizontalscrollbar",
    "horizontalscrollbarthumb",
    "horizontalscrollbarleftbutton",
    "horizontalscrollbarrightbutton",
    "verticalscrollbar",
    "verticalscrollbarthumb",
    "verticalscrollbarupbutton",
    "verticalscrollbardownbutton",
    "scrollview",
};
const char kMissingStyleWarningPrefix[] = "Unable to find style '";
const char kMissingStyleWarningSkin[] = "' in skin '";
const char kMissingStyleWarningEvent[] = "' ";
const char kNoCurrentEventText[] = "<no current event>";
const char kDestroyedSkinError[] = "GUISkin is NULL";
const char kNullCustomStylesMessage[] = "customStyles is null";
const char kUnnamedCustomStyleFormat[] = "Custom style {0} of the skin has no name and is left out";

const char kStyleFormat[] = "GUIStyle '{0}'";
const char kRectOffsetFormat[] = "RectOffset (l:{0} r:{1} t:{2} b:{3})";
const char kNullContentError[] = "GUIStyle.Draw: content is null; use GUIContent.none";
const char kStyleWithoutSkinError[] = "There is no GUISkin in use: a style cannot be found by name outside OnGUI.";
const char kOutsideOnGUIMessage[] = "You can only call GUI functions from inside OnGUI.";
}

namespace KestrumEngine::GUIScriptTexts
{
const char kLayoutOptionValueMessage[] = "The layout option's value is not of the kind its type needs.";
const char kLayoutNullStyleText[] = "NULL";
const char kLayoutGetNextPrefix[] = "Getting control ";
const char kLayoutGetNextEntries[] = "'s position in a group with only ";
const char kLayoutGetNextEvent[] = " controls when doing event ";
const char kLayoutGroupChildMinHeightText[] = " childMinHeight: ";
const char kLayoutGroupEndText[] = "]";
const char kNotALayoutGroupTypeMessage[] = "The type of a layout group must be a layout group class.";
const char kLayoutGroupMismatchPrefix[] =
    "The layout group opened here is not the group the layout event made (the controls differ between "
    "events): ";

const char* const kHintTexts[kHintCount] = {
    "GUI box",    "GUI repeat button",  "GUI slider",      "GUI scroll view",
    "GUI toggle", "GUI password field", "GUI button grid",
};

const char kScrollbarThumbSuffix[] = "thumb";
const char kScrollbarLeftButtonSuffix[] = "leftbutton";
const char kScrollbarRightButtonSuffix[] = "rightbutton";
const char kScrollbarUpButtonSuffix[] = "upbutton";
const char kScrollbarDownButtonSuffix[] = "downbutton";

const char* const kEditKeys[kEditKeyCount] = {
    // Both binding groups: arrows, shift arrows, delete and backspace.
    "left",
    "right",
    "up",
    "down",
    "#left",
    "#right",
    "#up",
    "#down",
    "delete",
    "backspace",
    "#backspace",
    // K12 to K37.
    "home",
    "end",
    "^left",
    "^right",
    "%up",
    "%down",
    "%left",
    "%right",
    "^up",
    "^down",
    "#^left",
    "#^right",
    "#^up",
    "#^down",
    "#home",
    "#end",
    "^delete",
    "^backspace",
    "%backspace",
    "^a",
    "^x",
    "^c",
    "^v",
    "#delete",
    "^insert",
    "#insert",
    // K38 to K60: the desktop with command keys.
    "&left",
    "&right",
    "&up",
    "&down",
    "#&left",
    "#&right",
    "#&up",
    "#&down",
    "#%left",
    "#%right",
    "#%up",
    "#%down",
    "%a",
    "%x",
    "%c",
    "%v",
    "^d",
    "^h",
    "^b",
    "^f",
    "^e",
    "&delete",
    "&backspace",
};
const char kUnsupportedEditOperationText[] = "Text editing operation not supported: ";
const char kCommandKeyDesktopPrefix[] = "Mac OS";
}
