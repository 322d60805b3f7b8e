#pragma once

#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"

// The object model's questions about script behaviours, answered by the script manager, the
// script assets and the behaviours themselves. Installed when the script manager starts, removed
// when it goes; main thread.
class ScriptingComponentServices : public IScriptComponentServices
{
public:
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
};

// Makes the process's one instance the object model's services.
void InstallScriptingComponentServices();
// Clears the services when they are still this instance (a test may have put its own in place).
void RemoveScriptingComponentServices();
