#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>
#include <string>

// Turning script exceptions into log entries, and attaching the script stack trace to every log
// entry written while script code runs. The texts come from the script API's StackTraceUtility
// methods in the core class table; a method the table lacks is skipped silently.

struct ScriptingExceptionDetails
{
    std::string message;
    std::string strippedStackTrace;
    std::string stackTrace;
    int32_t errorNum = 0;
    std::string file;
    int32_t line = 0;
};

void ExtractScriptingExceptionDetails(ScriptingExceptionPtr exception, ScriptingExceptionDetails& details);
void PostprocessScriptStackTrace(const std::string& stackTrace, std::string& stripped);
// One log entry for the exception: the prefix directly followed by its message, mode 0x20104,
// the instance ID as the context object.
void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID, const char* prefix);

// The log function's pre-processing hook (installed by the script manager while scripts run).
void ExtractScriptStackTraceForLog(const std::string& message, std::string& strippedStackTrace, std::string& stackTrace,
                                   int32_t errorNumber, std::string& file, int32_t& line, int32_t mode,
                                   int32_t instanceID);

// Runs KestrumEngine.UnhandledExceptionHandler.RegisterUECatcher() at domain load.
void RegisterUnhandledExceptionCatcher();

// Lets the runtime report script exceptions that nothing may catch (finalizers, host callbacks)
// through LogScriptingException.
void InstallUnhandledScriptExceptionLogging();
