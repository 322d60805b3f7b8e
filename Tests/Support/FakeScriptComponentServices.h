#pragma once

#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrum::test
{
// Script behaviour services for tests, over the classes of a FakeScriptingRuntime: script assets,
// kinds, attributes and namespaces are what the test enters; behaviours remember the script class
// they were given. Installed while it lives.
class FakeScriptComponentServices : public IScriptComponentServices
{
public:
    struct Script
    {
        int32_t asset = 0;
        int32_t kind = 0;
        bool editorScript = false;
    };

    FakeScriptComponentServices();
    ~FakeScriptComponentServices() override;
    FakeScriptComponentServices(const FakeScriptComponentServices&) = delete;
    FakeScriptComponentServices& operator=(const FakeScriptComponentServices&) = delete;

    // Registers a script asset for the class (a new asset ID) with its kind.
    int32_t AddScript(ScriptingClassPtr klass, const char* name, int32_t kind = 0, bool editorScript = false);

    std::map<ScriptingClassPtr, ScriptingClassPtr> disallowMultiple;
    std::map<ScriptingClassPtr, std::vector<ScriptingClassPtr>> requiredTypes;
    std::map<ScriptingClassPtr, std::string> namespaces;
    std::map<int32_t, ScriptingClassPtr> classesOfEngineClasses;
    // The script class of each behaviour, by instance ID.
    std::map<int32_t, ScriptingClassPtr> behaviourClasses;
    // Behaviours whose destruction has begun, and those told OnDisable (in order), by instance ID.
    std::set<int32_t> destroyingBehaviours;
    std::vector<int32_t> disabledBehaviours;
    // Runs inside SetBehaviourScript and CopyScriptFrom, as a script constructor would.
    std::function<void(Kestrum::Component& behaviour)> onScriptConstructor;

    int32_t GetScriptAssetForClass(ScriptingClassPtr klass) override;
    int32_t GetScriptAssetForClassName(const char* className) override;
    ScriptingClassPtr GetScriptClassOfAsset(int32_t scriptAsset) override;
    int32_t GetScriptKind(int32_t scriptAsset) override;
    bool IsEditorScript(int32_t scriptAsset) override;
    ScriptingClassPtr FindDisallowMultipleClass(ScriptingClassPtr klass) override;
    void GetRequiredComponentTypes(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& types) override;
    const char* GetClassNamespace(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetScriptingClassForClassID(int32_t classID) override;
    ScriptingClassPtr GetBehaviourScriptClass(Kestrum::Component& behaviour) override;
    void SetBehaviourScript(Kestrum::Component& behaviour, ScriptingClassPtr klass) override;
    void CopyScriptFrom(Kestrum::Component& clone, Kestrum::Component& source) override;
    bool IsBehaviourDestructionStarted(Kestrum::Component& behaviour) override;
    void CallBehaviourOnDisable(Kestrum::Component& behaviour) override;

private:
    const Script* FindAsset(int32_t asset) const;

    IScriptComponentServices* m_Previous;
    std::map<ScriptingClassPtr, Script> m_Scripts;
    std::map<std::string, ScriptingClassPtr> m_ClassesByName;
    int32_t m_NextAsset = 1000;
};
}
