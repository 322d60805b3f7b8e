/*
 * Answers the object model's questions about script behaviours by passing them on to the script
 * manager, script assets, behaviours or the scripting API. Script assets cross this interface as
 * instance IDs, with 0 for none, and are looked up afresh for each question. Components arrive as
 * the base type and are narrowed by a cast before use. When the manager, asset or behaviour is
 * absent, queries give a neutral answer and actions do nothing. The single instance has no fields
 * of its own and serves between the install and remove calls at the end.
 */
#include "Runtime/Scripting/Objects/ScriptingComponentServices.h"

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

namespace
{
// Static, because the object model is handed its address and holds on to it until removal.
ScriptingComponentServices s_Services;

int32_t InstanceIDOf(const CorvaneScript* script)
{
    return script != nullptr ? script->GetInstanceID() : 0;
}

// Script assets are looked up among loaded objects only: the answers never load a file.
const CorvaneScript* FindScriptAsset(int32_t scriptAsset)
{
    // The cast also turns a null lookup into null, so one null test in the callers covers both an
    // asset that is not loaded and an ID that belongs to another kind of object.
    return dynamic_cast<const CorvaneScript*>(FindRegisteredObjectOnMainThread(scriptAsset));
}

CorvaneBehaviour* AsScriptBehaviour(Kestrum::Component& component)
{
    // Casting the pointer rather than the reference makes a component of another class come back
    // as null instead of throwing std::bad_cast.
    return dynamic_cast<CorvaneBehaviour*>(&component);
}
}

int32_t ScriptingComponentServices::GetScriptAssetForClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = ScriptingManagerExists();
    // A class without a script asset ends as 0 through InstanceIDOf, the same answer as having no
    // manager.
    return manager != nullptr ? InstanceIDOf(manager->FindScriptAssetByClass(klass)) : 0;
}

int32_t ScriptingComponentServices::GetScriptAssetForClassName(const char* className)
{
    ScriptingManager* manager = ScriptingManagerExists();
    // Both conditions guard the whole call, so a null name is answered with 0 here and does not
    // reach the manager.
    return manager != nullptr && className != nullptr ? InstanceIDOf(manager->FindScriptAssetByClassName(className))
                                                      : 0;
}

ScriptingClassPtr ScriptingComponentServices::GetScriptClassOfAsset(int32_t scriptAsset)
{
    const CorvaneScript* script = FindScriptAsset(scriptAsset);
    return script != nullptr ? script->GetScriptClass() : nullptr;
}

int32_t ScriptingComponentServices::GetScriptKind(int32_t scriptAsset)
{
    const CorvaneScript* script = FindScriptAsset(scriptAsset);
    // An ID that is not loaded, or is not a script, reports the missing kind, so callers need no
    // separate existence check.
    return script != nullptr ? script->GetScriptKind() : kScriptKindMissing;
}

bool ScriptingComponentServices::IsEditorScript(int32_t scriptAsset)
{
    const CorvaneScript* script = FindScriptAsset(scriptAsset);
    return script != nullptr && script->IsEditorScript();
}

ScriptingClassPtr ScriptingComponentServices::FindDisallowMultipleClass(ScriptingClassPtr klass)
{
    return CorvaneBehaviour::GetParentTypeDisallowingMultipleInclusion(klass);
}

// Appends to the caller's list without clearing it, so entries already there stay in front.
// Duplicates are not filtered out.
void ScriptingComponentServices::GetRequiredComponentTypes(ScriptingClassPtr klass,
                                                           dynamic_array<ScriptingClassPtr>& types)
{
    ScriptingArrayPtr required = CorvaneBehaviour::GetRequiredComponents(klass);
    if (required == nullptr)
        return;
    // The helper's short form keeps unused slots as nulls; only named types count.
    for (size_t i = 0; i < ScriptingArrayLength(required); ++i)
    {
        // With three slots of which only the first holds a type, the loop still visits all three
        // but appends one class.
        if (ScriptingClassPtr type = ScriptingClassFromSystemType(ScriptingArrayGetObject(required, i)))
            types.push_back(type);
    }
}

const char* ScriptingComponentServices::GetClassNamespace(ScriptingClassPtr klass)
{
    // A null class gives an empty string, so a caller can compare the result as text without a
    // null test.
    return klass != nullptr ? ScriptingClassGetNamespace(klass) : "";
}

ScriptingClassPtr ScriptingComponentServices::GetScriptingClassForClassID(int32_t classID)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

ScriptingClassPtr ScriptingComponentServices::GetBehaviourScriptClass(Kestrum::Component& behaviour)
{
    const CorvaneBehaviour* script = AsScriptBehaviour(behaviour);
    return script != nullptr ? script->GetScriptClass() : nullptr;
}

void ScriptingComponentServices::SetBehaviourScript(Kestrum::Component& behaviour, ScriptingClassPtr klass)
{
    if (CorvaneBehaviour* script = AsScriptBehaviour(behaviour))
        script->SetScriptClass(klass);
}

// Copies only when both components are script behaviours; with any other pairing the clone is left
// as it was.
void ScriptingComponentServices::CopyScriptFrom(Kestrum::Component& clone, Kestrum::Component& source)
{
    CorvaneBehaviour* cloneScript = AsScriptBehaviour(clone);
    const CorvaneBehaviour* sourceScript = AsScriptBehaviour(source);
    if (cloneScript != nullptr && sourceScript != nullptr)
        cloneScript->CopyScriptFrom(*sourceScript);
}

bool ScriptingComponentServices::IsBehaviourDestructionStarted(Kestrum::Component& behaviour)
{
    const CorvaneBehaviour* script = AsScriptBehaviour(behaviour);
    // False also covers a component that is not a script behaviour, so it does not prove that the
    // component is a live script.
    return script != nullptr && script->IsDestructionStarted();
}

void ScriptingComponentServices::CallBehaviourOnDisable(Kestrum::Component& behaviour)
{
    if (CorvaneBehaviour* script = AsScriptBehaviour(behaviour))
        script->DisableBeforeDelete();
}

void InstallScriptingComponentServices()
{
    SetScriptComponentServices(&s_Services);
}

void RemoveScriptingComponentServices()
{
    // A second removal changes nothing, because the current services are then no longer this
    // instance.
    if (GetScriptComponentServices() == &s_Services)
        SetScriptComponentServices(nullptr);
}
