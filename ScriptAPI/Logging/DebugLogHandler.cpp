#include "ScriptAPI/Logging/DebugLogHandler.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
DebugLogHandler* DebugLogHandler::New()
{
    return static_cast<DebugLogHandler*>(corvane::NewObject(corvane::ClassOf<DebugLogHandler>()));
}

void DebugLogHandler::LogFormat(LogType type, KestrumEngine::Object* context, corvane::String* format,
                                corvane::Array<corvane::Object*>* arguments)
{
    Internal_Log(type, corvane::String::Format(format, arguments), context);
}

void DebugLogHandler::LogException(System::Exception* exception, KestrumEngine::Object* context)
{
    Internal_LogException(exception, context);
}

void DebugLogHandler::Internal_Log(LogType type, corvane::String* message, KestrumEngine::Object* context)
{
    KS_INTERNAL_CALL("KestrumEngine.DebugLogHandler::Internal_Log(KestrumEngine.LogType,System.String,"
                     "KestrumEngine.Object)",
                     void(LogType, corvane::String*, KestrumEngine::Object*))
    (type, message, context);
}

void DebugLogHandler::Internal_LogException(System::Exception* exception, KestrumEngine::Object* context)
{
    KS_INTERNAL_CALL("KestrumEngine.DebugLogHandler::Internal_LogException(System.Exception,KestrumEngine.Object)",
                     void(System::Exception*, KestrumEngine::Object*))
    (exception, context);
}

CORVANE_DEFINE_CLASS(DebugLogHandler, KestrumEngineAssembly, "KestrumEngine", "DebugLogHandler", corvane::kClassPublic,
                     corvane::Implements<ILogOutput>(), CORVANE_METHOD(LogFormat), CORVANE_METHOD(LogException),
                     CORVANE_METHOD(Internal_Log), CORVANE_METHOD(Internal_LogException))
}
