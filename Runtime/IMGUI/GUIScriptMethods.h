#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The script members the GUI passes call, found by name in the engine's script assembly on first
// use while a script domain exists and again on every load of the domain. A member the script API
// lacks stays null and its call is left out.
struct GUIScriptMethods
{
    ScriptingMethodPtr makeMasterEventCurrent = nullptr;
    ScriptingMethodPtr callWindowDelegate = nullptr;
    ScriptingClassPtr guiSkin = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    ScriptingMethodPtr getGUITargetAttrValue = nullptr;
    ScriptingMethodPtr endGUIFromException = nullptr;
    ScriptingMethodPtr beginGUI = nullptr;
    ScriptingMethodPtr endGUI = nullptr;
    ScriptingClassPtr sliderState = nullptr;
};

const GUIScriptMethods& GetGUIScriptMethods();
// Forgets the members; the next use finds them again.
void ResetGUIScriptMethods();
