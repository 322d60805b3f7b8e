#include "ScriptAPI/Logging/Debug.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/DebugLogHandler.h"
#include "ScriptAPI/Logging/Logger.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectWarnings.h"

namespace KestrumEngine
{
void Debug::Initialize()
{
    s_Logger = Logger::New(DebugLogHandler::New());
}

Logger* Debug::get_logger()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<Debug>());
    return s_Logger;
}

void Debug::Log(corvane::Object* message)
{
    get_logger()->Log(LogType::Log, message);
}

void Debug::Log(corvane::Object* message, KestrumEngine::Object* context)
{
    get_logger()->Log(LogType::Log, message, context);
}

void Debug::LogError(corvane::Object* message)
{
    get_logger()->Log(LogType::Error, message);
}

void Debug::LogError(corvane::Object* message, KestrumEngine::Object* context)
{
    get_logger()->Log(LogType::Error, message, context);
}

void Debug::LogWarning(corvane::Object* message)
{
    get_logger()->Log(LogType::Warning, message);
}

void Debug::LogWarning(corvane::Object* message, KestrumEngine::Object* context)
{
    get_logger()->Log(LogType::Warning, message, context);
}

void Debug::LogException(System::Exception* exception)
{
    get_logger()->LogException(exception, nullptr);
}

void Debug::LogException(System::Exception* exception, KestrumEngine::Object* context)
{
    get_logger()->LogException(exception, context);
}

void Debug::DrawLine(Vector3 start, Vector3 end, Color color)
{
    INTERNAL_CALL_DrawLine(&start, &end, &color, 0.0f, true);
}

void Debug::INTERNAL_CALL_DrawLine(Vector3* start, Vector3* end, Color* color, float duration, bool depthTest)
{
    KS_INTERNAL_CALL("KestrumEngine.Debug::INTERNAL_CALL_DrawLine(KestrumEngine.Vector3&,KestrumEngine.Vector3&,"
                     "KestrumEngine.Color&,System.Single,System.Boolean)",
                     void(Vector3*, Vector3*, Color*, float, bool))
    (start, end, color, duration, depthTest);
}

bool Debug::get_isDebugBuild()
{
    return KS_INTERNAL_CALL("KestrumEngine.Debug::get_isDebugBuild()", bool())();
}

namespace
{
using MessageLog = void (*)(corvane::Object*);
using ContextLog = void (*)(corvane::Object*, KestrumEngine::Object*);
using ExceptionLog = void (*)(System::Exception*);
using ContextExceptionLog = void (*)(System::Exception*, KestrumEngine::Object*);

// The object classes sit below the log and warn through the shared logger. Installed before main:
// the script API's layer is linked whole, so every program with the objects has this file too.
struct ObjectWarningRegistrar
{
    ObjectWarningRegistrar() { SetObjectWarningSink(static_cast<ContextLog>(&Debug::LogWarning)); }
} s_ObjectWarningRegistrar;
}

CORVANE_DEFINE_CLASS(Debug, KestrumEngineAssembly, "KestrumEngine", "Debug",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Logger, corvane::kFieldPrivate),
                     corvane::WithInitializer(&Debug::Initialize), CORVANE_METHOD(get_logger),
                     CORVANE_METHOD_NAMED("Log", static_cast<MessageLog>(&Debug::Log)),
                     CORVANE_METHOD_NAMED("Log", static_cast<ContextLog>(&Debug::Log)),
                     CORVANE_METHOD_NAMED("LogError", static_cast<MessageLog>(&Debug::LogError)),
                     CORVANE_METHOD_NAMED("LogError", static_cast<ContextLog>(&Debug::LogError)),
                     CORVANE_METHOD_NAMED("LogWarning", static_cast<MessageLog>(&Debug::LogWarning)),
                     CORVANE_METHOD_NAMED("LogWarning", static_cast<ContextLog>(&Debug::LogWarning)),
                     CORVANE_METHOD_NAMED("LogException", static_cast<ExceptionLog>(&Debug::LogException)),
                     CORVANE_METHOD_NAMED("LogException", static_cast<ContextExceptionLog>(&Debug::LogException)),
                     CORVANE_METHOD(DrawLine), CORVANE_METHOD(INTERNAL_CALL_DrawLine), CORVANE_METHOD(get_isDebugBuild))
}
