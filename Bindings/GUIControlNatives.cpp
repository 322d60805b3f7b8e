/*
 * Carries script drawing calls over to the GUI runtime. The drawing natives share one path:
 * resolve the style pointer, convert the script content object, then call the runtime's drawing
 * function with the current display's GUI state. Arguments arrive either one by one or packed in a
 * structure that script code fills. The remaining natives draw nothing: they set the default font,
 * report the cursor flash time and pass on whether a text field is taking input.
 */
#include "Bindings/GUIStylePointer.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUITextSelectionDrawing.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Settings/Input/InputManager.h"

// The script API's drawing calls: the native label and button, the style draw calls, the default
// font and the cursor flash time. Style pointers from script code are checked against the live
// records before use.
namespace
{
// What script code hands the style's draw call by reference.
struct GUIDrawArguments
{
    // Address of the style record to draw with. It is untrusted until CheckedGUIStylePointer has
    // resolved it.
    void* target;
    Rectf position;
    // The flags are 32-bit integers, not bool, and the draw call compares them with zero, so 2
    // counts as set just like 1.
    int32_t isHover;
    int32_t isActive;
    int32_t isOn;
    int32_t hasKeyboardFocus;
};

// Field order and sizes are a layout shared with script code, as in GUIDrawArguments. The two
// start alike but part after position, so one cannot stand in for the other.
struct GUIDrawWithTextSelectionArguments
{
    void* target;
    Rectf position;
    // The selection bounds are passed on in this order without being sorted or clamped here.
    int32_t firstSelected;
    int32_t lastSelected;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t isOn;
    int32_t hasKeyboardFocus;
    // Another integer flag: any non-zero value is passed on as true.
    int32_t selectionAsComposition;
};

void GUI_INTERNAL_CALL_DoLabel(const Rectf* rect, ScriptingObjectPtr content, void* style)
{
    // Resolved in a statement of its own, so the pointer check comes before the content is
    // converted. As function arguments the two would run in an unspecified order.
    GUIStyle& checked = CheckedGUIStylePointer(style);
    DoGUILabel(GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), checked);
}

// The result is whatever DoGUIButton answers for this call; no button state is kept here.
bool GUI_INTERNAL_CALL_DoButton(const Rectf* rect, ScriptingObjectPtr content, void* style)
{
    GUIStyle& checked = CheckedGUIStylePointer(style);
    return DoGUIButton(GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), checked);
}

// Takes the hover, active, on and focus states from the caller, where Internal_Draw2 passes a
// control ID instead and leaves them to the runtime.
void GUIStyle_Internal_Draw(ScriptingObjectPtr content, const GUIDrawArguments* arguments)
{
    GUIStyle& style = CheckedGUIStylePointer(arguments->target);
    DrawGUIStyle(style, GetCurrentDisplayGUIState(), arguments->position, ConvertGUIContent(content),
                 arguments->isHover != 0, arguments->isActive != 0, arguments->isOn != 0,
                 arguments->hasKeyboardFocus != 0);
}

// Only the on state comes from the script; the control ID goes to the runtime along with the
// current display's state.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* style, const Rectf* rect, ScriptingObjectPtr content,
                                           int32_t controlID, bool on)
{
    GUIStyle& checked = CheckedGUIStylePointer(style);
    DrawGUIStyleWithControlID(checked, GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), controlID, on);
}

// Differs from Internal_Draw2 in one point: the content goes through ConvertPrefixLabelContent.
// Keep the two conversions apart when merging code.
void GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel(void* style, const Rectf* rect, ScriptingObjectPtr content,
                                                     int32_t controlID, bool on)
{
    GUIStyle& checked = CheckedGUIStylePointer(style);
    DrawGUIStyleWithControlID(checked, GetCurrentDisplayGUIState(), *rect, ConvertPrefixLabelContent(content),
                              controlID, on);
}

// The structure and the drawing function order their values differently: here the flags go first,
// then the selection bounds and the colours. Both bounds are int32_t and both colours share a
// type, so a swap would compile unnoticed.
void GUIStyle_Internal_DrawWithTextSelection(ScriptingObjectPtr content,
                                             const GUIDrawWithTextSelectionArguments* arguments)
{
    GUIStyle& style = CheckedGUIStylePointer(arguments->target);
    DrawGUIStyleWithTextSelection(style, GetCurrentDisplayGUIState(), arguments->position, ConvertGUIContent(content),
                                  arguments->isHover != 0, arguments->isActive != 0, arguments->isOn != 0,
                                  arguments->hasKeyboardFocus != 0, arguments->selectionAsComposition != 0,
                                  arguments->firstSelected, arguments->lastSelected, arguments->cursorColor,
                                  arguments->selectionColor);
}

// Draws the cursor at a text index in the content, with the colour passed by address.
void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* style, const Rectf* rect, ScriptingObjectPtr content,
                                                int32_t index, const ColorRGBAf* color)
{
    GUIStyle& checked = CheckedGUIStylePointer(style);
    DrawGUIStyleCursor(checked, GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), index, *color);
}

void GUIStyle_SetDefaultFont(ScriptingObjectPtr font)
{
    // The font is handed over as an instance ID, not as a pointer; a null font becomes ID 0.
    SetGUIStyleDefaultFont(font != nullptr ? ScriptingObjectGetInstanceID(font) : 0);
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    // The dispatcher can be absent, and the offset is then 0. Otherwise the base time is the one
    // of the display currently being worked on.
    const GUIDispatcher* dispatcher = GetGUIDispatcher();
    return dispatcher != nullptr ? dispatcher->GetCursorFlashBaseTime(GetCurrentDisplayGUIState().displayIndex) : 0.0f;
}

// Without an input manager (a host with no input) there is nobody to tell.
void GUIUtility_set_textFieldInput(bool value)
{
    if (InputManager* input = GetInputManagerIfAny())
        input->textFieldInput = value;
}

// Builds both the registered name and the function name from the same tokens: (GUIStyle,
// Internal_Draw) gives "KestrumEngine.GUIStyle::Internal_Draw" and GUIStyle_Internal_Draw.
// Renaming a function therefore changes the name it is registered under.
#define KS_GUICONTROL_NATIVE(type, name)                                                                               \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kGUIControlNatives[] = {
    KS_GUICONTROL_NATIVE(GUI, INTERNAL_CALL_DoLabel),
    KS_GUICONTROL_NATIVE(GUI, INTERNAL_CALL_DoButton),
    KS_GUICONTROL_NATIVE(GUIStyle, Internal_Draw),
    KS_GUICONTROL_NATIVE(GUIStyle, INTERNAL_CALL_Internal_Draw2),
    KS_GUICONTROL_NATIVE(GUIStyle, INTERNAL_CALL_Internal_DrawPrefixLabel),
    KS_GUICONTROL_NATIVE(GUIStyle, Internal_DrawWithTextSelection),
    KS_GUICONTROL_NATIVE(GUIStyle, INTERNAL_CALL_Internal_DrawCursor),
    KS_GUICONTROL_NATIVE(GUIStyle, SetDefaultFont),
    KS_GUICONTROL_NATIVE(GUIStyle, Internal_GetCursorFlashOffset),
    KS_GUICONTROL_NATIVE(GUIUtility, set_textFieldInput),
};
#undef KS_GUICONTROL_NATIVE
}

// The table has internal linkage, so this function is how the rest of the program gets at it.
InternalCallFamily GetGUIControlNatives()
{
    return MakeInternalCallFamily(kGUIControlNatives);
}
