#include "Bindings/NativeFamilies.h"
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Settings/BuildSettings.h"

#include <string>

// The script API's log handler and Debug: script log entries enter the engine log with the mode of
// their log type and the instance ID of their context object.
namespace
{
// Where script log entries say they come from.
constexpr const char kScriptLogFile[] = "artifacts/generated/common/runtime/KestrumEngineDebugBindings.gen";
constexpr int32_t kScriptLogLine = 37;

// Script entries carry the script's stack trace without the engine's file-and-line suffix.
int32_t LogModeForLogType(int32_t logType)
{
    constexpr int32_t kScriptEntry = kLogModeDontAddFileAndLineToTrace;
    switch (logType)
    {
    case kLogTypeError: return kScriptEntry | kLogModeScriptingError;
    case kLogTypeWarning: return kScriptEntry | kLogModeWarning;
    case kLogTypeLog: return kScriptEntry | kLogModeScriptingLog;
    case kLogTypeException: return kScriptEntry | kLogModeScriptException;
    case kLogTypeAssert:
    default: return kScriptEntry | kLogModeScriptingAssertion;
    }
}

void InternalLog(int32_t logType, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    const std::string text = ScriptStringArg(message).ToUTF8();
    LogSink(text.c_str(), 0, kScriptLogFile, kScriptLogLine, LogModeForLogType(logType),
            ScriptingObjectGetInstanceID(context), 0);
}

void InternalLogException(ScriptingObjectPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(static_cast<ScriptingExceptionPtr>(exception), ScriptingObjectGetInstanceID(context), "");
}

// Lines are drawn by the editor only.
void DrawLine(const void*, const void*, const void*, float, bool) {}

bool GetIsDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsIfAny();
    return settings != nullptr && settings->isDebugBuild;
}

const InternalCallEntry kDebugNatives[] = {
    {"KestrumEngine.DebugLogHandler::Internal_Log", reinterpret_cast<const void*>(&InternalLog)},
    {"KestrumEngine.DebugLogHandler::Internal_LogException", reinterpret_cast<const void*>(&InternalLogException)},
    {"KestrumEngine.Debug::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&DrawLine)},
    {"KestrumEngine.Debug::get_isDebugBuild", reinterpret_cast<const void*>(&GetIsDebugBuild)},
};
}

InternalCallFamily GetDebugNatives()
{
    return MakeInternalCallFamily(kDebugNatives);
}
