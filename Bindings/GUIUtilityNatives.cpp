#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's GUIUtility, GUIClip, GUI and GUISettings calls that work on the current
// display's GUI state: control IDs, the hot and keyboard controls, and the clip stack.
namespace
{
// Text cursors blink twice a second.
constexpr float kGUICursorFlashSpeed = 2.0f;

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focusType)
{
    return GetControlID(hint, focusType);
}
int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focusType, const Rectf* rect)
{
    return GetControlID(hint, focusType, *rect);
}
int32_t GUIUtility_Internal_GetHotControl()
{
    return GetCurrentDisplayGUIState().shared->hotControl;
}
void GUIUtility_Internal_SetHotControl(int32_t controlID)
{
    GetCurrentDisplayGUIState().shared->hotControl = controlID;
}
int32_t GUIUtility_get_keyboardControl()
{
    return GetCurrentDisplayGUIState().keyboardControl;
}
void GUIUtility_set_keyboardControl(int32_t controlID)
{
    GetCurrentDisplayGUIState().keyboardControl = controlID;
}
int32_t GUIUtility_Internal_GetGUIDepth()
{
    return GetCurrentDisplayGUIState().guiDepth;
}
float GUIUtility_Internal_GetPixelsPerPoint()
{
    return GetCurrentDisplayGUIState().pixelsPerPoint;
}
// Leaving a GUI pass early is done by the script side's exception.
void GUIUtility_Internal_ExitGUI() {}

// The scroll offset is the script's copy: the corrected value stays native.
void GUIClip_INTERNAL_CALL_Push(const Rectf* rect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                bool resetOffset)
{
    DisplayGUIState& state = GetCurrentDisplayGUIState();
    Vector2f scroll = *scrollOffset;
    state.clipStack.Push(*state.currentEvent, *rect, scroll, *renderOffset, resetOffset);
}
void GUIClip_Pop()
{
    DisplayGUIState& state = GetCurrentDisplayGUIState();
    state.clipStack.Pop(*state.currentEvent);
}

void GUI_set_changed(uint8_t changed)
{
    GetCurrentDisplayGUIState().changed = changed != 0;
}
bool GUI_get_usePageScrollbars()
{
    return true;
}
void GUI_InternalRepaintEditorWindow() {}

float GUISettings_Internal_GetCursorFlashSpeed()
{
    return kGUICursorFlashSpeed;
}

ScriptingObjectPtr GUIUtility_Internal_GetDefaultSkin(int32_t skinMode)
{
    return GetGUIDefaultSkin(skinMode);
}

// The copy buffer the text editor pastes from and copies to.
ScriptingStringPtr GUIUtility_get_systemCopyBuffer()
{
    return ScriptingStringNew(GetClipboardText());
}

void GUIUtility_set_systemCopyBuffer(ScriptingStringPtr text)
{
    SetClipboardText(text == nullptr ? std::string() : ScriptingStringToStdString(text));
}

#define KS_GUIUTILITY_NATIVE(type, name)                                                                               \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kGUIUtilityNatives[] = {
    KS_GUIUTILITY_NATIVE(GUIUtility, GetControlID),
    KS_GUIUTILITY_NATIVE(GUIUtility, INTERNAL_CALL_Internal_GetNextControlID2),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_GetHotControl),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_SetHotControl),
    KS_GUIUTILITY_NATIVE(GUIUtility, get_keyboardControl),
    KS_GUIUTILITY_NATIVE(GUIUtility, set_keyboardControl),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_GetGUIDepth),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_GetPixelsPerPoint),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_ExitGUI),
    KS_GUIUTILITY_NATIVE(GUIUtility, get_systemCopyBuffer),
    KS_GUIUTILITY_NATIVE(GUIUtility, set_systemCopyBuffer),
    KS_GUIUTILITY_NATIVE(GUIClip, INTERNAL_CALL_Push),
    KS_GUIUTILITY_NATIVE(GUIClip, Pop),
    KS_GUIUTILITY_NATIVE(GUI, set_changed),
    KS_GUIUTILITY_NATIVE(GUI, get_usePageScrollbars),
    KS_GUIUTILITY_NATIVE(GUI, InternalRepaintEditorWindow),
    KS_GUIUTILITY_NATIVE(GUISettings, Internal_GetCursorFlashSpeed),
    KS_GUIUTILITY_NATIVE(GUIUtility, Internal_GetDefaultSkin),
};
#undef KS_GUIUTILITY_NATIVE
}

InternalCallFamily GetGUIUtilityNatives()
{
    return MakeInternalCallFamily(kGUIUtilityNatives);
}
