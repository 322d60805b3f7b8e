#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

namespace Kestrum
{
class Component;
}

// What the object model asks of script behaviours, whose class the script bridge defines. The
// bridge installs the hooks when it registers that class; while none are installed a script
// behaviour is treated like any other behaviour.
struct ScriptBehaviourHooks
{
    // True once the behaviour's destruction has begun (its OnDisable and OnDestroy ran or run).
    bool (*isDestructionStarted)(const Kestrum::Component& behaviour);
    // The script class it runs; behaviours of one script class count as one kind of component.
    ScriptingClassPtr (*getScriptClass)(const Kestrum::Component& behaviour);
    // Runs its OnDisable methods when it counts as enabled.
    void (*callOnDisable)(Kestrum::Component& behaviour);
};

// The hooks are kept by pointer; null removes them.
void SetScriptBehaviourHooks(const ScriptBehaviourHooks* hooks);
const ScriptBehaviourHooks* GetScriptBehaviourHooks();

// True for a component of the script behaviour class or one derived from it.
bool IsScriptBehaviour(const Kestrum::Component& component);
