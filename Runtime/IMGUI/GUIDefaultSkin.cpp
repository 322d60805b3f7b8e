#include "Runtime/IMGUI/GUIDefaultSkin.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"

namespace
{
// Neither saved nor unloaded with unused assets.
constexpr int32_t kHideAndDontSave = 61;

int32_t s_DefaultSkinInstanceID = 0;
}

ScriptingObjectPtr GetGUIDefaultSkin(int32_t)
{
    // The engine object holds its script object; a skin destroyed meanwhile is made again.
    if (const Object* made = s_DefaultSkinInstanceID != 0 ? InstanceIDToObject(s_DefaultSkinInstanceID) : nullptr)
        return made->GetCachedScriptingObject();
    ScriptingClassPtr skinClass = GetGUIScriptMethods().guiSkin;
    if (skinClass == nullptr)
        return nullptr;
    ScriptingObjectPtr skin = CreateScriptableObjectFromType(ScriptingClassGetTypeObject(skinClass), true);
    s_DefaultSkinInstanceID = skin != nullptr ? ScriptingObjectGetInstanceID(skin) : 0;
    if (Object* native = InstanceIDToObject(s_DefaultSkinInstanceID))
        native->SetHideFlags(kHideAndDontSave);
    return skin;
}
