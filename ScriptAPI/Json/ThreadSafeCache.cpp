#include "ScriptAPI/Json/ThreadSafeCache.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Threading/Monitor.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace detail
{
void EnterCacheLock(corvane::Object* lock)
{
    System::Threading::Monitor::Enter(lock);
}

void ExitCacheLock(corvane::Object* lock)
{
    System::Threading::Monitor::Exit(lock);
}

corvane::Object* NewCacheLock()
{
    return corvane::NewObject(corvane::ClassOf<corvane::Object>());
}

void RaiseCacheIsReadOnly()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotImplementedException",
                            "The cache only adds entries through its reads.");
}
}

CORVANE_DEFINE_CLASS(CacheValueFactory, KestrumEngineAssembly, "KestrumEngine", "CacheValueFactory",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<corvane::Object*(corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(ThreadSafeCacheDefinition, KestrumEngineAssembly, "KestrumEngine", "ThreadSafeCache`2",
                     corvane::kClassNotPublic | corvane::kClassSealed,
                     corvane::GenericDefinition(2,
                                                &corvane::ClassOf<ThreadSafeCache<corvane::Object*, corvane::Object*>>))
}
