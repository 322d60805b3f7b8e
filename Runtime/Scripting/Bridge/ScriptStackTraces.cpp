/*
 * Turns script exceptions and running script stacks into log text by calling script methods.
 * LogScriptingException gathers the details through ExtractScriptingExceptionDetails, which sends
 * the raw trace through PostprocessScriptStackTrace, and then dispatches one entry.
 * ExtractScriptStackTraceForLog uses the same postprocessing for ordinary log entries. Calls made
 * through StaticCall hand their exception back, so each caller decides how to report it.
 */
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <atomic>

namespace
{
// Set before the first call, so that a failing call is not repeated.
std::atomic<bool> s_ProjectFolderSet{false};

const char* const kNoFileOnThisRuntime = "currently not available on corvane";

// A static call of a method of the core table that logs nothing itself.
ScriptingInvocation StaticCall(ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.logException = false;
    return invocation;
}

// The flag goes up before the method runs because a failure comes back here: LogScriptingException
// postprocesses its own trace, finds the flag set and returns, which ends the recursion. A table
// without the method uses up the single attempt too.
void SetProjectFolderOnce(const CoreScriptingClasses& table)
{
    if (s_ProjectFolderSet.exchange(true) || table.setProjectFolder.IsNull())
        return;
    ScriptingInvocation invocation = StaticCall(table.setProjectFolder);
    invocation.arguments.AddString("CORVANETOBEIMPLEMENTED");
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

void LogUnhandledScriptException(System::Exception* exception, const char* where)
{
    // With "finalizer" as the place, the entry reads "Unhandled exception in finalizer: " followed
    // by the exception's message.
    const std::string prefix = std::string("Unhandled exception in ") + where + ": ";
    LogScriptingException(exception, 0, prefix.c_str());
}
}

// Without a class table or the script method, or when that method throws, stripped keeps the value
// the caller gave it. ExtractScriptingExceptionDetails passes an empty string, so its stripped
// trace is then empty.
void PostprocessScriptStackTrace(const std::string& stackTrace, std::string& stripped)
{
    const CoreScriptingClasses* table = GetCoreScriptingClasses();
    if (table == nullptr)
        return;
    SetProjectFolderOnce(*table);
    if (table->postprocessStacktrace.IsNull())
        return;
    ScriptingInvocation invocation = StaticCall(table->postprocessStacktrace);
    invocation.arguments.AddString(stackTrace.c_str());
    invocation.arguments.AddBoolean(true);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    stripped = ScriptingStringToStdString(static_cast<ScriptingStringPtr>(result));
}

void ExtractScriptingExceptionDetails(ScriptingExceptionPtr exception, ScriptingExceptionDetails& details)
{
    // An early return leaves details at its defaults, and LogScriptingException still dispatches
    // an entry, holding just the prefix.
    const CoreScriptingClasses* table = GetCoreScriptingClasses();
    if (table == nullptr || table->extractStringFromExceptionInternal.IsNull())
        return;
    ScriptingStringPtr message = nullptr;
    ScriptingStringPtr stackTrace = nullptr;
    ScriptingInvocation invocation = StaticCall(table->extractStringFromExceptionInternal);
    invocation.arguments.AddObject(exception);
    // The script method writes its results through these two addresses, message first and trace
    // second, so the locals must outlive Invoke and the order must match its parameters.
    invocation.arguments.AddStruct(&message);
    invocation.arguments.AddStruct(&stackTrace);
    ScriptingExceptionPtr failure = nullptr;
    invocation.Invoke(&failure);
    // Only the class name of the second exception is reported. Passing it to LogScriptingException
    // would run the same extraction again and could fail the same way without end.
    if (failure != nullptr)
    {
        ErrorStringF("Couldn't extract exception string from exception (another exception of class '%s' was thrown "
                     "while processing the stack trace)",
                     failure->GetClass().GetName());
        return;
    }
    if (message != nullptr)
        details.message = ScriptingStringToStdString(message);
    // A null trace becomes empty text and is still postprocessed.
    const std::string raw = stackTrace != nullptr ? ScriptingStringToStdString(stackTrace) : std::string();
    std::string stripped;
    PostprocessScriptStackTrace(raw, stripped);
    details.strippedStackTrace = stripped;
    details.stackTrace = raw;
    details.errorNum = 0;
    details.file = kNoFileOnThisRuntime;
    details.line = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID, const char* prefix)
{
    ScriptingExceptionDetails details;
    ExtractScriptingExceptionDetails(exception, details);
    if (prefix != nullptr && prefix[0] != '\0')
        details.message = prefix + details.message;
    DispatchLogEntry(details.message.c_str(), details.strippedStackTrace.c_str(), details.stackTrace.c_str(), 0,
                     details.file.c_str(), -1, kLogModeScriptExceptionEntry, instanceID, 0);
}

void ExtractScriptStackTraceForLog(const std::string&, std::string& strippedStackTrace, std::string& stackTrace,
                                   int32_t, std::string& file, int32_t& line, int32_t mode, int32_t)
{
    // Script code can run only on a thread attached to the runtime, so on other threads the entry
    // keeps the traces it came with.
    if ((mode & kLogModeDontExtractStackTrace) != 0 || ScriptingThreadCurrent() == nullptr)
        return;
    // Looked up by name on each call, so this works without the core class table; a missing class
    // or method leaves the entry unchanged.
    ScriptingClassPtr utility = FindScriptingClass("KestrumEngine.dll", "KestrumEngine", "StackTraceUtility");
    if (utility == nullptr)
        return;
    ScriptingMethodPtr extract = ScriptingFindMethod(utility, "ExtractStackTrace", 0, kFindMethodAnyFlags);
    if (extract.IsNull())
        return;
    ScriptingInvocation invocation = StaticCall(extract);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to extract corvane stacktrace from Log message\n");
        return;
    }
    stackTrace = ScriptingStringToStdString(static_cast<ScriptingStringPtr>(result));
    // Returning before the location is added keeps an entry without script frames from getting a
    // trace made of nothing but its file and line.
    if (stackTrace.empty())
        return;
    if ((mode & kLogModeDontAddFileAndLineToTrace) == 0)
        stackTrace = stackTrace + "\n[" + file + " line " + std::to_string(line) + "]";
    PostprocessScriptStackTrace(stackTrace, strippedStackTrace);
}

void RegisterUnhandledExceptionCatcher()
{
    ScriptingInvocation invocation("KestrumEngine.dll", "KestrumEngine", "UnhandledExceptionHandler",
                                   "RegisterUECatcher");
    invocation.logContextInstanceID = 0;
    invocation.InvokeWithoutExceptionOut();
}

void InstallUnhandledScriptExceptionLogging()
{
    corvane::SetUnhandledExceptionReporter(&LogUnhandledScriptException);
}
