/*
 * Publishes the runtime pointer with release and acquire, so a reader also sees what was written
 * before it was installed.
 */
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingRuntime.h"

#include <atomic>

namespace
{
std::atomic<IScriptingRuntime*> s_Runtime{nullptr};
}

void SetScriptingRuntime(IScriptingRuntime* runtime)
{
    s_Runtime.store(runtime, std::memory_order_release);
}

IScriptingRuntime* GetScriptingRuntime()
{
    return s_Runtime.load(std::memory_order_acquire);
}
