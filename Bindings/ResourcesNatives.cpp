#include "Bindings/AsyncOperationNatives.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"

#include <cstring>

// The script API's Resources (objects packed into the build's resource files) and TextAsset.
namespace
{
// The unused-asset collection run for a script's request.
constexpr uint8_t kCollectorFlagScriptRequest = 0;

TextAsset& TextAssetOf(ScriptingObjectPtr self)
{
    return *RequireNativeObject<TextAsset>(self);
}

ScriptingObjectPtr Resources_FindObjectsOfTypeAll(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, FindObjectsMode::kEverything);
}

// The first object under the path (backslashes as slashes, ASCII case ignored) whose wrapper is of
// the type, or the first component of the type on a game object stored there.
ScriptingObjectPtr FindResource(ResourceManager& resources, const std::string& path, ScriptingObjectPtr type,
                                ScriptingClassPtr requested)
{
    const ResourceManager::Range range = resources.GetPathRange(CoreString(path.c_str(), path.size()));
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* object = entry->second.Deref();
        if (object == nullptr)
            continue;
        resources.PreloadDependencies(object->GetInstanceID());
        ScriptingObjectPtr wrapper = GetScriptingWrapper(object);
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requested))
            return wrapper;
        if (auto* gameObject = dynamic_cast<Kestrum::GameObject*>(object))
        {
            ComponentSearch search;
            search.gameObject = gameObject;
            search.type = type;
            search.firstOnly = true;
            search.includeInactive = true;
            search.typedResultArray = true;
            if (ScriptingObjectPtr component = FindComponents(search))
                return component;
        }
    }
    return nullptr;
}

ScriptingObjectPtr Resources_Load(ScriptingStringPtr path, ScriptingObjectPtr type)
{
    ScriptingClassPtr requested = ScriptingClassFromSystemType(RaiseIfNullArgument(type));
    std::string text = ScriptStringArg(path).ToUTF8();
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    auto* resources = static_cast<ResourceManager*>(GetManagerInSlotIfAny(kResourceManagerSlot));
    ScriptingObjectPtr result = resources != nullptr ? FindResource(*resources, text, type, requested) : nullptr;
    if (ISubstanceSystem* substances = GetSubstanceSystem())
        substances->IntegrateGeneratedTextures();
    return result;
}

ScriptingObjectPtr Resources_UnloadUnusedAssets()
{
    return NewAsyncOperationScriptObject(CreateUnloadUnusedAssetsOperation(kCollectorFlagScriptRequest));
}

ScriptingStringPtr TextAsset_get_text(ScriptingObjectPtr self)
{
    const CoreString& script = TextAssetOf(self).GetScript();
    const size_t length = strnlen(script.c_str(), script.size());
    return ScriptingStringNewLength(script.c_str(), length);
}

ScriptingArrayPtr TextAsset_get_bytes(ScriptingObjectPtr self)
{
    const CoreString& script = TextAssetOf(self).GetScript();
    ScriptingArrayPtr bytes =
        ScriptingArrayNew(GetScriptingManager().GetCommonClasses().byteClass, static_cast<int64_t>(script.size()));
    if (bytes != nullptr && !script.empty())
        memcpy(ScriptingArrayElementAddress8(bytes, 0), script.c_str(), script.size());
    return bytes;
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kResourcesNatives[] = {
    NATIVE(Resources, FindObjectsOfTypeAll),
    NATIVE(Resources, Load),
    NATIVE(Resources, UnloadUnusedAssets),
    NATIVE(TextAsset, get_text),
    NATIVE(TextAsset, get_bytes),
};
#undef NATIVE
}

InternalCallFamily GetResourcesNatives()
{
    return MakeInternalCallFamily(kResourcesNatives);
}
