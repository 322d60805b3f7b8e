#pragma once

#include "ScriptAPI/Logging/LogOutput.h"

namespace KestrumEngine
{
// The log output that writes into the engine's log.
class DebugLogHandler : public corvane::Object
{
    CORVANE_CLASS(DebugLogHandler, corvane::Object)

    static DebugLogHandler* New();
    // Formats the arguments into the format, then logs the text with the context object.
    void LogFormat(LogType type, KestrumEngine::Object* context, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments);
    void LogException(System::Exception* exception, KestrumEngine::Object* context);

    static void Internal_Log(LogType type, corvane::String* message, KestrumEngine::Object* context);
    static void Internal_LogException(System::Exception* exception, KestrumEngine::Object* context);
};
}
