#pragma once

#include "ScriptAPI/Logging/LogOutput.h"

namespace KestrumEngine
{
// Filters log entries by type and hands those that pass to its output.
class Logger : public corvane::Object
{
    CORVANE_CLASS(Logger, corvane::Object)

    // An enabled logger over the output that passes everything up to plain messages.
    static Logger* New(corvane::Object* handler);

    // Exceptions always pass the level filter; nothing passes while disabled.
    bool IsTypeAllowed(LogType type);
    // The message's ToString, or a fixed text for null.
    static corvane::String* ToLogText(corvane::Object* message);

    void Log(LogType type, corvane::Object* message);
    void Log(LogType type, corvane::Object* message, KestrumEngine::Object* context);
    void Log(corvane::Object* message);
    void Log(corvane::String* tag, corvane::Object* message);
    void LogError(corvane::String* tag, corvane::Object* message);
    void LogFormat(LogType type, corvane::String* format, corvane::Array<corvane::Object*>* arguments);
    void LogFormat(LogType type, KestrumEngine::Object* context, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments);
    // Passes whenever the logger is enabled, whatever its level.
    void LogException(System::Exception* exception, KestrumEngine::Object* context);

    // An ILogOutput.
    corvane::Object* handler = nullptr;
    bool enabled = true;
    LogType filterLevel = LogType::Log;

private:
    void LogTagged(LogType type, corvane::String* tag, corvane::Object* message);
};
}
