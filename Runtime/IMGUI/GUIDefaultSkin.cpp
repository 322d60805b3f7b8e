/*
 * Finds the default skin in three steps: the remembered one, then the built-in resource, then a
 * new object of the skin class. Whichever of the last two succeeds is remembered by instance ID
 * and given hide flags, so later calls return at the first step while the object lives.
 */
#include "Runtime/IMGUI/GUIDefaultSkin.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

namespace
{
// Neither saved nor unloaded with unused assets.
constexpr int32_t kHideAndDontSave = 61;
constexpr const char* kBuiltinSkinName = "GameSkin/GameSkin.guiskin";

// An ID instead of a pointer: once the object is destroyed the lookup yields null and the skin is
// sought again. 0 means none is remembered.
int32_t s_DefaultSkinInstanceID = 0;
}

ScriptingObjectPtr GetGUIDefaultSkin(int32_t)
{
    // The engine object holds its script object; a skin destroyed meanwhile is made again.
    if (const Object* made = s_DefaultSkinInstanceID != 0 ? InstanceIDToObject(s_DefaultSkinInstanceID) : nullptr)
        return made->GetCachedScriptingObject();
    // The skin the data folder's built-in resources hold, once they are registered.
    if (auto* builtin = dynamic_cast<CorvaneBehaviour*>(
            GetBuiltinResourceManager().GetResource(CorvaneBehaviour::kClassID, kBuiltinSkinName)))
    {
        const ScriptingObjectPtr skin = builtin->GetCachedScriptingObject();
        // The class is tested before anything is remembered, so a resource of another class is
        // logged and the code below makes a skin instead.
        if (skin != nullptr && GetGUIScriptMethods().guiSkin != nullptr &&
            ScriptingClassIsSubclassOf(ScriptingObjectGetClass(skin), GetGUIScriptMethods().guiSkin))
        {
            s_DefaultSkinInstanceID = builtin->GetInstanceID();
            builtin->SetHideFlags(kHideAndDontSave);
            return skin;
        }
        ErrorStringF("The resource %s is not a GUI skin", kBuiltinSkinName);
    }
    ScriptingClassPtr skinClass = GetGUIScriptMethods().guiSkin;
    if (skinClass == nullptr)
        return nullptr;
    ScriptingObjectPtr skin = CreateScriptableObjectFromType(ScriptingClassGetTypeObject(skinClass), true);
    // A failed creation leaves 0 here, so the next call starts over with the built-in resource.
    s_DefaultSkinInstanceID = skin != nullptr ? ScriptingObjectGetInstanceID(skin) : 0;
    if (Object* native = InstanceIDToObject(s_DefaultSkinInstanceID))
        native->SetHideFlags(kHideAndDontSave);
    return skin;
}
