/*
 * Gives scripts a behaviour's enabled flag for reading and writing, plus a read-only answer to
 * whether it is in its manager, all through RequireNativeObject.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Behaviour: its enabled flag and whether it is in its manager.
namespace
{
bool GetEnabled(ScriptingObjectPtr self)
{
    return RequireNativeObject<Behaviour>(self)->GetEnabled();
}

void SetEnabled(ScriptingObjectPtr self, bool enabled)
{
    RequireNativeObject<Behaviour>(self)->SetEnabled(enabled);
}

bool GetIsActiveAndEnabled(ScriptingObjectPtr self)
{
    // Answers from manager membership, not from the flag that GetEnabled reads, so the two
    // properties need not agree.
    return RequireNativeObject<Behaviour>(self)->IsInManager();
}

// The names must match the script declarations exactly, including the get_ and set_ prefixes of
// properties.
const InternalCallEntry kBehaviourNatives[] = {
    {"KestrumEngine.Behaviour::get_enabled", reinterpret_cast<const void*>(&GetEnabled)},
    {"KestrumEngine.Behaviour::set_enabled", reinterpret_cast<const void*>(&SetEnabled)},
    {"KestrumEngine.Behaviour::get_isActiveAndEnabled", reinterpret_cast<const void*>(&GetIsActiveAndEnabled)},
};
}

InternalCallFamily GetBehaviourNatives()
{
    return MakeInternalCallFamily(kBehaviourNatives);
}
