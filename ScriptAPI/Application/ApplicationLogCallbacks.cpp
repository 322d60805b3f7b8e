/*
 * Keeps the log handlers and calls them for entries the engine reports. Adding or removing a
 * handler builds a new chain, checks its type and publishes it through an atomic pointer.
 * CallLogCallback reads these pointers and runs the handlers under a per-thread flag that stops a
 * logging handler from re-entering.
 */
#include "ScriptAPI/Application/ApplicationLogCallbacks.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <atomic>

namespace KestrumEngine
{
namespace
{
// Static storage: the collector scans it, so the chains stay alive.
std::atomic<LogCallback*> s_MainThreadChain{nullptr};
// One slot beside the event chain; setting it replaces the previous callback, and null turns it
// off.
std::atomic<LogCallback*> s_ThreadedCallback{nullptr};

// One flag per thread: a handler running on one thread does not silence entries logged on another.
thread_local bool t_InsideLogCallback = false;

// Holds the flag for the length of a block and clears it on every way out, early returns and C++
// exceptions included. It clears to false without restoring an older value, so it may be created
// only while the flag is false. Copying is forbidden because the copy's destructor would clear the
// flag too early.
class LogCallbackScope
{
public:
    LogCallbackScope() { t_InsideLogCallback = true; }
    ~LogCallbackScope() { t_InsideLogCallback = false; }
    LogCallbackScope(const LogCallbackScope&) = delete;
    LogCallbackScope& operator=(const LogCallbackScope&) = delete;
};

LogCallback* AsLogCallbackChain(System::MulticastDelegate* chain)
{
    // Null passes, so an empty chain can be stored. The class must be LogCallback itself; as it is
    // sealed, there is no subclass to allow for.
    if (chain != nullptr && &chain->GetClass() != &corvane::ClassOf<LogCallback>())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "Specified cast is not valid.");
    return static_cast<LogCallback*>(chain);
}

void InvokeLogCallback(LogCallback* callback, corvane::String* condition, corvane::String* stackTrace, LogType type)
{
    // The texts are references and go in directly; the log type is a value and goes in by the
    // address of the local parameter.
    void* arguments[] = {condition, stackTrace, &type};
    callback->Invoke(arguments);
}
}

void ApplicationLogCallbacks::add_logMessageReceived(System::MulticastDelegate* handler)
{
    // The type check runs before the store, so a wrong handler raises and the old chain stays in
    // place. The release store pairs with the acquire load in GetMainThreadChain.
    s_MainThreadChain.store(AsLogCallbackChain(System::MulticastDelegate::Combine(GetMainThreadChain(), handler)),
                            std::memory_order_release);
    // Comes after the store, so the chain is already visible when the engine learns of it.
    SetLogCallbackDefined(true);
}

void ApplicationLogCallbacks::remove_logMessageReceived(System::MulticastDelegate* handler)
{
    s_MainThreadChain.store(AsLogCallbackChain(System::MulticastDelegate::Remove(GetMainThreadChain(), handler)),
                            std::memory_order_release);
}

LogCallback* ApplicationLogCallbacks::get_threadedLogCallback()
{
    return s_ThreadedCallback.load(std::memory_order_acquire);
}

void ApplicationLogCallbacks::set_threadedLogCallback(LogCallback* callback)
{
    s_ThreadedCallback.store(callback, std::memory_order_release);
}

LogCallback* ApplicationLogCallbacks::GetMainThreadChain()
{
    return s_MainThreadChain.load(std::memory_order_acquire);
}

void ApplicationLogCallbacks::CallLogCallback(corvane::String* condition, corvane::String* stackTrace, LogType type,
                                              bool invokedOnMainThread)
{
    // Tested before the scope is made: otherwise the nested scope would clear the flag while the
    // outer handler is still running.
    if (t_InsideLogCallback)
        return;
    LogCallbackScope scope;
    // An entry from a worker thread arrives with the flag false, skips this chain and goes to the
    // threaded callback alone. An entry of the main thread goes to both, this chain first.
    if (LogCallback* chain = GetMainThreadChain(); invokedOnMainThread && chain != nullptr)
        InvokeLogCallback(chain, condition, stackTrace, type);
    if (LogCallback* threaded = get_threadedLogCallback())
        InvokeLogCallback(threaded, condition, stackTrace, type);
}

void ApplicationLogCallbacks::SetLogCallbackDefined(bool defined)
{
    KS_INTERNAL_CALL("KestrumEngine.Application::SetLogCallbackDefined(System.Boolean)", void(bool))(defined);
}

// Nested in Application for scripts, although the C++ class stands on its own.
CORVANE_DEFINE_CLASS(LogCallback, KestrumEngineAssembly, "KestrumEngine", "LogCallback",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<Application>(),
                     corvane::AbstractMethod<void(corvane::String*, corvane::String*, LogType)>("Invoke"))
}
