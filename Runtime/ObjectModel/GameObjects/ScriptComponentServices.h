#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

namespace Kestrum
{
class Component;
}

// What the component rules, cloning and destruction ask of the script bridge about script behaviours (class
// 114 and derived) and their script classes. Script assets are named by instance ID (0: none).
// The bridge installs its implementation when the script manager starts and removes it (null) when
// it stops; without one, no script class has an asset, an attribute or required components, and
// behaviours are created without a script.
class IScriptComponentServices
{
public:
    virtual ~IScriptComponentServices() = default;

    // The script asset registered for the class, or for the class name; 0 when none.
    virtual int32_t GetScriptAssetForClass(ScriptingClassPtr klass) = 0;
    virtual int32_t GetScriptAssetForClassName(const char* className) = 0;
    // The script class the asset describes, or null.
    virtual ScriptingClassPtr GetScriptClassOfAsset(int32_t scriptAsset) = 0;
    // The asset's kind: 0 behaviour script, 1 and 2 other script-object kinds, -1 not compiled yet,
    // -3 file name and class name differ, -4 abstract class, -5 interface, -6 generic class, other
    // values other failures.
    virtual int32_t GetScriptKind(int32_t scriptAsset) = 0;
    virtual bool IsEditorScript(int32_t scriptAsset) = 0;
    // The nearest class among the class and its bases that carries the disallow-multiple
    // attribute, or null.
    virtual ScriptingClassPtr FindDisallowMultipleClass(ScriptingClassPtr klass) = 0;
    // The types named by the class's require-component attributes, in attribute order.
    virtual void GetRequiredComponentTypes(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& types) = 0;
    virtual const char* GetClassNamespace(ScriptingClassPtr klass) = 0;
    // The script class of the engine class (or of its nearest base that has one), or null.
    virtual ScriptingClassPtr GetScriptingClassForClassID(int32_t classID) = 0;

    // The script class a behaviour runs, or null.
    virtual ScriptingClassPtr GetBehaviourScriptClass(Kestrum::Component& behaviour) = 0;
    // Gives a new behaviour its script: the asset registered for the class when there is one, else
    // the class itself. Runs script constructors; the behaviour may be destroyed by them.
    virtual void SetBehaviourScript(Kestrum::Component& behaviour, ScriptingClassPtr klass) = 0;
    // The clone of a behaviour takes the source's script (asset, else class), so that the source's
    // data can be read into it. Runs script constructors.
    virtual void CopyScriptFrom(Kestrum::Component& clone, Kestrum::Component& source) = 0;
    // True once the behaviour's destruction has begun (its OnDisable and OnDestroy ran or run).
    virtual bool IsBehaviourDestructionStarted(Kestrum::Component& behaviour) = 0;
    // Runs the behaviour's OnDisable methods when it counts as enabled (before an unused
    // behaviour is unloaded).
    virtual void CallBehaviourOnDisable(Kestrum::Component& behaviour) = 0;
};

void SetScriptComponentServices(IScriptComponentServices* services);
// Null while no script bridge runs.
IScriptComponentServices* GetScriptComponentServices();

// The class ID of script behaviours.
constexpr int32_t kCorvaneBehaviourClassID = 114;
