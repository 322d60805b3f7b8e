/*
 * Holds one process-wide hooks pointer as an atomic: the release store pairs with the acquire
 * load, so a thread that sees the pointer also sees the table as it was filled before being
 * installed.
 */
#include "Runtime/ObjectModel/ScriptBehaviourHooks.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Component.h"

#include <atomic>

namespace
{
constexpr int32_t kScriptBehaviourClassID = 114;

std::atomic<const ScriptBehaviourHooks*> s_Hooks{nullptr};
}

void SetScriptBehaviourHooks(const ScriptBehaviourHooks* hooks)
{
    s_Hooks.store(hooks, std::memory_order_release);
}

const ScriptBehaviourHooks* GetScriptBehaviourHooks()
{
    return s_Hooks.load(std::memory_order_acquire);
}

bool IsScriptBehaviour(const Kestrum::Component& component)
{
    return ClassRegistry::IsDerivedFrom(component.GetClassID(), kScriptBehaviourClassID);
}
