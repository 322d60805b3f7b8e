// Natives of the small scripting classes: coroutine release, layer names and the end of the
// process after an unhandled script exception.

#include "Classes/Kestrum/ProcessEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"
#include "Runtime/Scripting/ScriptingApi.h"

#include <cstdio>

namespace
{
void Coroutine_ReleaseCoroutine(ScriptingObjectPtr self)
{
    if (auto* coroutine = static_cast<Coroutine*>(GetNativeRecord(self)))
        ReleaseCoroutine(coroutine);
}

int32_t LayerMask_NameToLayer(ScriptingStringPtr layerName)
{
    return GetTagManager().NameToLayer(CoreString(ScriptingStringToStdString(layerName).c_str()));
}

void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    // Another thread's exception ends only that thread's work.
    if (!CurrentThreadIsMainThread())
        return;
    // The script side printed the exception: make sure it reaches the logs before the end.
    std::fflush(nullptr);
    ShellCrashNow();
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kScriptingObjectNatives[] = {
    NATIVE(Coroutine, ReleaseCoroutine),
    NATIVE(LayerMask, NameToLayer),
    NATIVE(UnhandledExceptionHandler, NativeUnhandledExceptionHandler),
};
#undef NATIVE
}

InternalCallFamily GetScriptingObjectNatives()
{
    return MakeInternalCallFamily(kScriptingObjectNatives);
}
