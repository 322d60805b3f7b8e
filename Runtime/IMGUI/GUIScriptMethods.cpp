/*
 * Looks up script methods and classes by name and keeps the results in one optional record that
 * GetGUIScriptMethods hands out. The build and cleanup functions go to the class table registry as
 * a slot, and whether the optional holds a value tells the registry if the table is built.
 */
#include "Runtime/IMGUI/GUIScriptMethods.h"

#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

#include <optional>

namespace
{
constexpr char kEngineAssembly[] = "KestrumEngine.dll";
constexpr char kEngineNamespace[] = "KestrumEngine";

std::optional<GUIScriptMethods> s_GUIScriptMethods;

ScriptingMethodPtr FindEngineMethod(const char* className, const char* methodName)
{
    return FindScriptingMethod(kEngineAssembly, kEngineNamespace, className, methodName);
}

void BuildGUIScriptMethods()
{
    // Filled as a local and stored whole at the end, so the optional holds a value only after the
    // last lookup has run.
    GUIScriptMethods methods;
    methods.makeMasterEventCurrent = FindEngineMethod("Event", "Internal_MakeMasterEventCurrent");
    methods.callWindowDelegate = FindEngineMethod("GUI", "CallWindowDelegate");
    methods.guiSkin = FindScriptingClass(kEngineAssembly, kEngineNamespace, "GUISkin");
    methods.guiStyle = FindScriptingClass(kEngineAssembly, kEngineNamespace, "GUIStyle");
    methods.getGUITargetAttrValue = FindEngineMethod("GUITargetAttribute", "GetGUITargetAttrValue");
    methods.endGUIFromException = FindEngineMethod("GUIUtility", "EndGUIFromException");
    methods.beginGUI = FindEngineMethod("GUIUtility", "BeginGUI");
    methods.endGUI = FindEngineMethod("GUIUtility", "EndGUI");
    methods.sliderState = FindScriptingClass(kEngineAssembly, kEngineNamespace, "SliderState");
    s_GUIScriptMethods = methods;
}

void CleanupGUIScriptMethods()
{
    s_GUIScriptMethods.reset();
}
}

const GUIScriptMethods& GetGUIScriptMethods()
{
    static ScriptingClassTableSlot slot{&BuildGUIScriptMethods, &CleanupGUIScriptMethods};
    // Must come before the read below, since this call may fill the optional.
    EnsureScriptingClassTableBuilt(s_GUIScriptMethods.has_value(), slot);
    // Without a script domain every member is absent.
    static const GUIScriptMethods kNone;
    // The reference can point into the optional, so do not keep it across a cleanup or reset; ask
    // again instead.
    return s_GUIScriptMethods ? *s_GUIScriptMethods : kNone;
}

void ResetGUIScriptMethods()
{
    CleanupGUIScriptMethods();
}
