#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's window calls: register a window for the frame, move it, read its rect.
namespace
{
void GUI_INTERNAL_CALL_DoWindow(int32_t id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                                ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, Rectf* result)
{
    *result = DoWindow(GetCurrentDisplayGUIState(), id, *rect, function, ConvertGUIContent(title), style, skin,
                       forceRect ? 1 : 0, false);
}

void GUI_INTERNAL_CALL_DoModalWindow(int32_t id, const Rectf* rect, ScriptingObjectPtr function,
                                     ScriptingObjectPtr title, ScriptingObjectPtr style, ScriptingObjectPtr skin,
                                     Rectf* result)
{
    *result =
        DoWindow(GetCurrentDisplayGUIState(), id, *rect, function, ConvertGUIContent(title), style, skin, 1, true);
}

void GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect(int32_t id, Rectf* result)
{
    *result = GetWindowRect(GetCurrentDisplayGUIState(), id);
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t id, const Rectf* rect)
{
    MoveWindow(GetCurrentDisplayGUIState(), id, *rect);
}

#define KS_GUIWINDOW_NATIVE(type, name)                                                                                \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kGUIWindowNatives[] = {
    KS_GUIWINDOW_NATIVE(GUI, INTERNAL_CALL_DoWindow),
    KS_GUIWINDOW_NATIVE(GUI, INTERNAL_CALL_DoModalWindow),
    KS_GUIWINDOW_NATIVE(GUILayoutUtility, INTERNAL_CALL_Internal_GetWindowRect),
    KS_GUIWINDOW_NATIVE(GUILayoutUtility, INTERNAL_CALL_Internal_MoveWindow),
};
#undef KS_GUIWINDOW_NATIVE
}

InternalCallFamily GetGUIWindowNatives()
{
    return MakeInternalCallFamily(kGUIWindowNatives);
}
