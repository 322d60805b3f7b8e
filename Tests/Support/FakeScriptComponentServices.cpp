/*
 * Answers script questions about components from maps that a test fills in, and records what the
 * engine does to behaviours. Creating the object installs it as the current services and
 * destroying it puts the earlier ones back. AddScript feeds both the class and the name lookup,
 * and asset questions go through the same table in reverse. Behaviours are identified by instance
 * ID, so the maps hold no component pointers.
 */
#include "Tests/Support/FakeScriptComponentServices.h"

#include "Runtime/ObjectModel/GameObjects/Component.h"

namespace kestrum::test
{
FakeScriptComponentServices::FakeScriptComponentServices() : m_Previous(GetScriptComponentServices())
{
    SetScriptComponentServices(this);
}

// Puts back whatever was installed at construction, so nested fakes must be destroyed in the
// reverse order of their creation.
FakeScriptComponentServices::~FakeScriptComponentServices()
{
    SetScriptComponentServices(m_Previous);
}

// IDs count up from 1000, which leaves 0 free to mean "no script asset". Adding a class again
// replaces its record and gives it a new ID.
int32_t FakeScriptComponentServices::AddScript(ScriptingClassPtr klass, const char* name, int32_t kind,
                                               bool editorScript)
{
    Script& script = m_Scripts[klass];
    script = Script{m_NextAsset++, kind, editorScript};
    m_ClassesByName[name] = klass;
    return script.asset;
}

// Linear search, because the table is keyed by class. The pointer refers into m_Scripts.
const FakeScriptComponentServices::Script* FakeScriptComponentServices::FindAsset(int32_t asset) const
{
    for (const auto& [klass, script] : m_Scripts)
    {
        if (script.asset == asset)
            return &script;
    }
    return nullptr;
}

int32_t FakeScriptComponentServices::GetScriptAssetForClass(ScriptingClassPtr klass)
{
    auto found = m_Scripts.find(klass);
    return found != m_Scripts.end() ? found->second.asset : 0;
}

// Goes from name to class to asset, so an unknown name gives 0 just as an unknown class does.
int32_t FakeScriptComponentServices::GetScriptAssetForClassName(const char* className)
{
    auto found = m_ClassesByName.find(className);
    return found != m_ClassesByName.end() ? GetScriptAssetForClass(found->second) : 0;
}

ScriptingClassPtr FakeScriptComponentServices::GetScriptClassOfAsset(int32_t scriptAsset)
{
    for (const auto& [klass, script] : m_Scripts)
    {
        if (script.asset == scriptAsset)
            return klass;
    }
    return nullptr;
}

int32_t FakeScriptComponentServices::GetScriptKind(int32_t scriptAsset)
{
    const Script* script = FindAsset(scriptAsset);
    // An unknown asset gives -2, which differs from the default kind 0 of a registered script.
    return script != nullptr ? script->kind : -2;
}

bool FakeScriptComponentServices::IsEditorScript(int32_t scriptAsset)
{
    const Script* script = FindAsset(scriptAsset);
    return script != nullptr && script->editorScript;
}

ScriptingClassPtr FakeScriptComponentServices::FindDisallowMultipleClass(ScriptingClassPtr klass)
{
    auto found = disallowMultiple.find(klass);
    return found != disallowMultiple.end() ? found->second : nullptr;
}

void FakeScriptComponentServices::GetRequiredComponentTypes(ScriptingClassPtr klass,
                                                            dynamic_array<ScriptingClassPtr>& types)
{
    auto found = requiredTypes.find(klass);
    if (found == requiredTypes.end())
        return;
    for (ScriptingClassPtr type : found->second)
        types.push_back(type);
}

// The returned text belongs to the map entry, so it is valid only while that entry stays
// unchanged. A class without an entry yields an empty string, not null.
const char* FakeScriptComponentServices::GetClassNamespace(ScriptingClassPtr klass)
{
    auto found = namespaces.find(klass);
    return found != namespaces.end() ? found->second.c_str() : "";
}

ScriptingClassPtr FakeScriptComponentServices::GetScriptingClassForClassID(int32_t classID)
{
    auto found = classesOfEngineClasses.find(classID);
    return found != classesOfEngineClasses.end() ? found->second : nullptr;
}

ScriptingClassPtr FakeScriptComponentServices::GetBehaviourScriptClass(Kestrum::Component& behaviour)
{
    auto found = behaviourClasses.find(behaviour.GetInstanceID());
    return found != behaviourClasses.end() ? found->second : nullptr;
}

void FakeScriptComponentServices::SetBehaviourScript(Kestrum::Component& behaviour, ScriptingClassPtr klass)
{
    // Stored before the hook runs, so that the hook can already ask for the behaviour's class.
    behaviourClasses[behaviour.GetInstanceID()] = klass;
    if (onScriptConstructor)
        onScriptConstructor(behaviour);
}

void FakeScriptComponentServices::CopyScriptFrom(Kestrum::Component& clone, Kestrum::Component& source)
{
    // Going through SetBehaviourScript makes a clone run the constructor hook too. A source with
    // no recorded class gives the clone a null one.
    SetBehaviourScript(clone, GetBehaviourScriptClass(source));
}

bool FakeScriptComponentServices::IsBehaviourDestructionStarted(Kestrum::Component& behaviour)
{
    return destroyingBehaviours.count(behaviour.GetInstanceID()) != 0;
}

void FakeScriptComponentServices::CallBehaviourOnDisable(Kestrum::Component& behaviour)
{
    disabledBehaviours.push_back(behaviour.GetInstanceID());
}
}
