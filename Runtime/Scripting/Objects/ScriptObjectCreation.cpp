/*
 * Makes the game objects, components and script-only objects that script code asks for. A
 * component request resolves the type object to a class, which becomes either a script behaviour
 * or the engine class of the same name. The three ways to a script-only object share one path:
 * ProduceScriptObject creates and binds a behaviour, then FinishScriptObject resets it, wakes it
 * if asked and returns its script instance. Script code can run during these steps, so objects are
 * remembered by instance ID and looked up again afterwards.
 */
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <cstring>

namespace
{
constexpr const char kDefaultGameObjectName[] = "New Game Object";
constexpr int32_t kAwakeCreatedFromCode = 4;

// While the core class table is not available the answer is false, and AddComponentOfClass then
// treats the class as an engine class.
bool DerivesFromScriptBehaviour(ScriptingClassPtr klass)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    return core != nullptr && core->corvaneBehaviour != nullptr &&
           ScriptingClassIsSubclassOf(klass, core->corvaneBehaviour);
}

// A behaviour without a game object, bound by the binder; null when its creation failed.
template<class Bind>
CorvaneBehaviour* ProduceScriptObject(Bind bind)
{
    Object* produced =
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (produced == nullptr)
        return nullptr;
    // Taken before the binder runs, because the pointer may no longer be valid after it. The
    // lookup by ID then gives null instead of a dangling pointer.
    const int32_t instanceID = produced->GetInstanceID();
    bind(static_cast<CorvaneBehaviour&>(*produced));
    return dynamic_cast<CorvaneBehaviour*>(FindRegisteredObjectOnMainThread(instanceID));
}

// Reset, awake when asked, and the wrapper. The script's constructor or Awake may have destroyed
// the object; an object that ended without a script instance is destroyed rather than left behind
// where nothing can reach it.
ScriptingObjectPtr FinishScriptObject(CorvaneBehaviour* behaviour, bool awake)
{
    if (behaviour == nullptr)
        return nullptr;
    const int32_t instanceID = behaviour->GetInstanceID();
    behaviour->ResetAndAwake(awake);
    behaviour = dynamic_cast<CorvaneBehaviour*>(FindRegisteredObjectOnMainThread(instanceID));
    if (behaviour == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = behaviour->GetInstance();
    if (wrapper == nullptr)
        DestroyObjectHighLevel(behaviour);
    return wrapper;
}

// AddComponent reports its failure through the error text, which the caller logs. The unknown-name
// case logs its own warning and leaves the text empty, so nothing is logged twice.
Kestrum::Component* AddComponentOfClass(Kestrum::GameObject& gameObject, ScriptingClassPtr klass, CoreString& error)
{
    if (DerivesFromScriptBehaviour(klass))
    {
        // The asset is made before the component is added. A class that already has one keeps it.
        ScriptingManager* manager = ScriptingManagerExists();
        if (manager != nullptr && manager->FindScriptAssetByClass(klass) == nullptr)
            CreateCorvaneScriptForClass(klass);
        return AddComponent(gameObject, CorvaneBehaviour::kClassID, klass, &error);
    }
    // The bare class name decides; the namespace plays no part in the lookup.
    const int32_t classID = ClassRegistry::NameToClassID(ScriptingClassGetName(klass));
    if (classID == -1)
    {
        WarningStringF("AddComponent asking for \"%s\" which is not a Kestrum engine type.",
                       ScriptingClassGetName(klass));
        return nullptr;
    }
    return AddComponent(gameObject, classID, nullptr, &error);
}
}

Kestrum::GameObject* CreateGameObjectFromScript(const char* name)
{
    // The list of component names ends with a null pointer.
    static const char* const kComponents[] = {"Transform", nullptr};
    return CreateGameObject(name != nullptr ? name : kDefaultGameObjectName, kComponents);
}

ScriptingObjectPtr AddComponentFromScript(Kestrum::GameObject& gameObject, ScriptingObjectPtr typeObject)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(typeObject);
    if (klass == nullptr)
    {
        WarningString("AddComponent asking for invalid type");
        return nullptr;
    }
    // Adding a component can run script code that destroys the game object, so the ID is kept for
    // the log call: the message is tied to the object while it is still registered, otherwise to
    // 0.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    CoreString error;
    Kestrum::Component* component = AddComponentOfClass(gameObject, klass, error);
    if (component != nullptr)
        return GetScriptingWrapper(component);
    if (!error.empty())
        LogString(error.c_str(), FindRegisteredObjectOnMainThread(gameObjectID) != nullptr ? gameObjectID : 0);
    return nullptr;
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr typeObject, bool awake)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(typeObject);
    if (klass == nullptr)
        return nullptr;
    return FinishScriptObject(
        ProduceScriptObject([klass](CorvaneBehaviour& behaviour) { behaviour.SetScriptClass(klass); }), awake);
}

ScriptingObjectPtr CreateScriptableObjectFromName(const char* className)
{
    // Without a scripting manager the call ends in the same error as an unknown name.
    ScriptingManager* manager = ScriptingManagerExists();
    CorvaneScript* script = manager != nullptr ? manager->FindScriptAssetByClassName(className) : nullptr;
    if (script == nullptr)
    {
        ErrorStringF("Instance of %s couldn't be created because there is no script with that name.", className);
        return nullptr;
    }
    // The kind is tested before the class, so a script of the wrong kind is reported as such even
    // when it has no compiled class.
    if (script->GetScriptKind() != kScriptKindScriptableObject)
    {
        ErrorStringF("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
                     className);
        return nullptr;
    }
    if (script->GetScriptClass() == nullptr)
    {
        ErrorStringF("Instance of %s couldn't be created. All script needs to successfully compile first!", className);
        return nullptr;
    }
    // The behaviour is bound to the script asset by its ID here, not to a bare class as in
    // CreateScriptableObjectFromType.
    const int32_t scriptID = script->GetInstanceID();
    return FinishScriptObject(
        ProduceScriptObject([scriptID](CorvaneBehaviour& behaviour) { behaviour.SetScript(scriptID); }), true);
}

void CreateScriptableObjectFromConstructor(ScriptingObjectPtr object)
{
    // A nonzero instance ID means that the object already has its engine object; going on would
    // make a second one.
    if (object == nullptr || ScriptingObjectGetInstanceID(object) != 0)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    const char* namespaceName = ScriptingClassGetNamespace(klass);
    const char* className = ScriptingClassGetName(klass);
    // The dot appears only with a namespace: "Game" and "Settings" print as Game.Settings, an
    // empty namespace as plain Settings.
    WarningStringF("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                   namespaceName, namespaceName[0] != '\0' ? "." : "", className, className);
    // The existing script object is passed to the binding, so the behaviour is tied to it. The
    // result is dropped because the script side already holds the object.
    FinishScriptObject(
        ProduceScriptObject([klass, object](CorvaneBehaviour& behaviour) { behaviour.SetScriptClass(klass, object); }),
        true);
}
