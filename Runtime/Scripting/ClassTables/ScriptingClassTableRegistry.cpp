/*
 * Keeps two callback lists, one of builders and one of clean-up functions, which loading and
 * unloading the script domain run through. EnsureScriptingClassTableBuilt feeds both lists, once
 * for a slot.
 */
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

namespace
{
CallbackArray<> s_Builders;
CallbackArray<> s_Cleanups;
}

void RegisterScriptingClassTableCallbacks(ScriptingClassTableFunction builder, ScriptingClassTableFunction cleanup)
{
    s_Builders.Register(builder);
    s_Cleanups.Register(cleanup);
}

void RebuildRegisteredScriptingClassTables()
{
    s_Builders.Invoke();
}

void CleanupRegisteredScriptingClassTables()
{
    s_Cleanups.Invoke();
}

void EnsureScriptingClassTableBuilt(bool built, ScriptingClassTableSlot& slot)
{
    // Without a domain nothing is registered either, so a later call tries again.
    if (built || ScriptingGetDomain() == nullptr)
        return;
    slot.build();
    if (!slot.registeredForRebuild)
    {
        RegisterScriptingClassTableCallbacks(slot.build, slot.cleanup);
        slot.registeredForRebuild = true;
    }
}
