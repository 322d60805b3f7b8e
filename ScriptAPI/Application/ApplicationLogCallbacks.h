#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Logging/LogOutput.h"

namespace KestrumEngine
{
// A log observer: (condition text, stack-trace text, log type).
class LogCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(LogCallback, System::MulticastDelegate)
};

// The application's log callbacks: the main-thread chain behind the logMessageReceived event and
// the threaded callback, and the engine's entry point that calls them for every log entry.
// Handlers are swapped as whole chains, without a lock, so any thread may read them.
class ApplicationLogCallbacks
{
public:
    // Combines the handler into the main-thread chain and tells the engine that a callback exists.
    // A chain that is no LogCallback raises the invalid-cast exception.
    static void add_logMessageReceived(System::MulticastDelegate* handler);
    // Takes the handler out of the chain; the engine keeps forwarding.
    static void remove_logMessageReceived(System::MulticastDelegate* handler);
    static LogCallback* get_threadedLogCallback();
    static void set_threadedLogCallback(LogCallback* callback);
    static LogCallback* GetMainThreadChain();

    // Called by the engine for each log entry: the main-thread chain for entries of the main
    // thread, the threaded callback for every entry. An entry logged by a callback while it runs
    // on this thread reaches no callback, so a callback that logs cannot recurse.
    static void CallLogCallback(corvane::String* condition, corvane::String* stackTrace, LogType type,
                                bool invokedOnMainThread);

    static void SetLogCallbackDefined(bool defined);
};
}
