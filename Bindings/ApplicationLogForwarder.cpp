/*
 * Passes engine log entries to the script log callback. ForwardLogEntryToScripts delivers a
 * main-thread entry at once and queues a copy of any other, which reaches the same
 * InvokeLogCallback later. SetLogForwarderRegistered adds it to or removes it from the engine's
 * log callbacks.
 */
#include "Bindings/ApplicationLogForwarder.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

namespace
{
// Exceptions of the script callback are logged by the invocation.
void InvokeLogCallback(const std::string& message, const std::string& stackTrace, int32_t logType, bool onMainThread)
{
    // Without a scripting domain the entry is dropped. A queued entry is tested when it runs, not
    // when it was logged.
    if (ScriptingGetDomain() == nullptr)
        return;
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    if (classes == nullptr || classes->callLogCallback.IsNull())
        return;
    ScriptingInvocation invocation(classes->callLogCallback);
    // Arguments are positional, so this order must match the script method's parameters.
    invocation.arguments.AddString(message.c_str());
    invocation.arguments.AddString(stackTrace.c_str());
    invocation.arguments.AddInt(logType);
    invocation.arguments.AddBoolean(onMainThread);
    invocation.InvokeChecked();
}

// An entry logged on another thread, copied for its delivery on the main thread.
class QueuedLogEntry : public MainThreadCall
{
public:
    // Takes copies because the caller's strings may be gone by the time Run is called.
    QueuedLogEntry(const std::string& message, const std::string& stackTrace, int32_t logType)
        : m_Message(message),
          m_StackTrace(stackTrace),
          m_LogType(logType)
    {
    }
    // Passes false although it runs on the main thread: the flag tells where the entry was logged.
    void Run() override { InvokeLogCallback(m_Message, m_StackTrace, m_LogType, false); }

private:
    std::string m_Message;
    std::string m_StackTrace;
    int32_t m_LogType;
};
}

void ForwardLogEntryToScripts(const std::string& message, const std::string& stackTrace, int32_t logType,
                              bool onMainThread)
{
    if (onMainThread)
    {
        InvokeLogCallback(message, stackTrace, logType, true);
        return;
    }
    // Without the queue (start-up, shut-down) there is no frame to deliver in.
    if (MainThreadJobQueue* queue = GetMainThreadJobQueue())
        queue->Enqueue(KS_NEW(QueuedLogEntry, MemoryLabel::MessageLoop)(message, stackTrace, logType));
}

bool IsLogForwarderRegistered()
{
    const LogMessageCallbackArray& callbacks = GetEngineCallbackRegistry().logMessage;
    for (uint32_t i = 0; i < callbacks.GetCount(); ++i)
    {
        if (callbacks.Get(i) == &ForwardLogEntryToScripts)
            return true;
    }
    return false;
}

// Registering twice keeps a single entry, so a message is not forwarded twice.
void SetLogForwarderRegistered(bool registered)
{
    LogMessageCallbackArray& callbacks = GetEngineCallbackRegistry().logMessage;
    if (!registered)
        callbacks.Unregister(&ForwardLogEntryToScripts);
    else if (!IsLogForwarderRegistered())
        callbacks.Register(&ForwardLogEntryToScripts);
}
