/*
 * Registers the log types and the two logging interfaces with the script runtime, and lets C++
 * code call any object that implements ILogOutput. Each call helper looks up the interface method
 * once, packs its arguments into an untyped array and invokes the method on the receiver. The
 * lookups depend on the names and parameter counts registered at the end.
 */
#include "ScriptAPI/Logging/LogOutput.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
using ObjectArguments = corvane::Array<corvane::Object*>;
using LogFormatSignature = void(LogType, KestrumEngine::Object*, corvane::String*, ObjectArguments*);
using LogExceptionSignature = void(System::Exception*, KestrumEngine::Object*);

namespace
{
// The result of FindMethod is dereferenced unchecked, so name and count must match a method of
// ILogOutput. The pair is unambiguous there; in ILogger it would not be, where two methods named
// Log take two parameters.
const corvane::Method& OutputMethod(const char* name, int parameterCount)
{
    return *corvane::ClassOf<ILogOutput>().FindMethod(name, parameterCount);
}
}

void CallLogFormat(corvane::Object* output, LogType type, KestrumEngine::Object* context, corvane::String* format,
                   ObjectArguments* arguments)
{
    static const corvane::Method& logFormat = OutputMethod("LogFormat", 4);
    // The enum is a value, so its address goes in; the others are object references and go in as
    // they are. The order must be that of LogFormatSignature.
    void* values[] = {&type, context, format, arguments};
    corvane::InvokeMethod(logFormat, output, values, nullptr);
}

void CallLogException(corvane::Object* output, System::Exception* exception, KestrumEngine::Object* context)
{
    static const corvane::Method& logException = OutputMethod("LogException", 2);
    void* values[] = {exception, context};
    corvane::InvokeMethod(logException, output, values, nullptr);
}

CORVANE_DEFINE_ENUM(LogType, KestrumEngineAssembly, "KestrumEngine", "LogType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Error), CORVANE_ENUM_VALUE(Assert), CORVANE_ENUM_VALUE(Warning),
                    CORVANE_ENUM_VALUE(Log), CORVANE_ENUM_VALUE(Exception))

CORVANE_DEFINE_INTERFACE(ILogOutput, KestrumEngineAssembly, "KestrumEngine", "ILogOutput", corvane::kClassPublic,
                         corvane::AbstractMethod<LogFormatSignature>("LogFormat"),
                         corvane::AbstractMethod<LogExceptionSignature>("LogException"))
CORVANE_DEFINE_INTERFACE(
    ILogger, KestrumEngineAssembly, "KestrumEngine", "ILogger", corvane::kClassPublic,
    corvane::Implements<ILogOutput>(), corvane::AbstractMethod<void(LogType, corvane::Object*)>("Log"),
    corvane::AbstractMethod<void(LogType, corvane::Object*, KestrumEngine::Object*)>("Log"),
    corvane::AbstractMethod<bool(LogType)>("IsTypeAllowed"), corvane::AbstractMethod<void(corvane::Object*)>("Log"),
    corvane::AbstractMethod<void(corvane::String*, corvane::Object*)>("Log"),
    corvane::AbstractMethod<void(corvane::String*, corvane::Object*)>("LogError"),
    corvane::AbstractMethod<void(LogType, corvane::String*, ObjectArguments*)>("LogFormat"),
    corvane::AbstractMethod<void(LogType, KestrumEngine::Object*, corvane::String*, ObjectArguments*)>("LogFormat"),
    corvane::AbstractMethod<void(System::Exception*, KestrumEngine::Object*)>("LogException"))
}
