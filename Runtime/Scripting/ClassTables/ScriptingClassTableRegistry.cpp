#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

#include "Runtime/CoreServices/Containers/CallbackArray.h"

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
