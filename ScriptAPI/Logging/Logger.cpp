/*
 * Decides by type whether an entry is logged and forwards it, still unformatted, to the handler.
 * The Log and LogError overloads turn their message into text and wrap it in a fixed format with
 * an argument array; the LogFormat overloads pass on what the caller gave. Except for
 * LogException, which looks at enabled alone, each path goes through IsTypeAllowed before it
 * reaches the handler. Logger implements ILogOutput itself, so one logger can be the handler of
 * another.
 */
#include "ScriptAPI/Logging/Logger.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"

#include <string>

namespace KestrumEngine
{
namespace
{
using LoggerArguments = corvane::Array<corvane::Object*>;

constexpr char kNullMessageText[] = "Null";
// The message alone, and a tag before the message.
constexpr char kMessageOnlyFormat[] = "{0}";
constexpr char kTaggedFormat[] = "{0}: {1}";

// Packs the values into a new script array in the order given, which is the order the format's {0}
// and {1} refer to.
LoggerArguments* LoggerArgumentList(std::initializer_list<corvane::Object*> values)
{
    auto* arguments = LoggerArguments::New(static_cast<int64_t>(values.size()));
    int64_t index = 0;
    for (corvane::Object* value : values)
        (*arguments)[index++] = value;
    return arguments;
}
}

// The handler is stored unchecked. A null one shows up later, as the null-reference exception,
// when the first entry passes the filter.
Logger* Logger::New(corvane::Object* handler)
{
    auto* logger = static_cast<Logger*>(corvane::NewObject(corvane::ClassOf<Logger>()));
    logger->handler = handler;
    logger->enabled = true;
    logger->filterLevel = LogType::Log;
    return logger;
}

bool Logger::IsTypeAllowed(LogType type)
{
    if (!enabled)
        return false;
    // Lower numbers are more severe, so the level is the highest number let through: with Warning
    // (2), Error (0), Assert (1) and Warning pass while Log (3) is dropped. Exception (4) needs
    // its own test, as it would otherwise fail at that level.
    return type == LogType::Exception || static_cast<int32_t>(filterLevel) >= static_cast<int32_t>(type);
}

corvane::String* Logger::ToLogText(corvane::Object* message)
{
    if (message == nullptr)
        return corvane::String::New(kNullMessageText);
    std::u16string text;
    corvane::AppendObjectText(text, message, u"");
    return corvane::String::NewUtf16(text.data(), text.size());
}

void Logger::Log(LogType type, corvane::Object* message)
{
    Log(type, message, nullptr);
}

void Logger::Log(LogType type, corvane::Object* message, KestrumEngine::Object* context)
{
    // Tested before ToLogText, so a dropped entry never costs a conversion of its message.
    if (!IsTypeAllowed(type))
        return;
    // The message travels as an argument and not as the format, so braces inside it are not taken
    // for placeholders.
    CallLogFormat(handler, type, context, corvane::String::New(kMessageOnlyFormat),
                  LoggerArgumentList({ToLogText(message)}));
}

void Logger::Log(corvane::Object* message)
{
    Log(LogType::Log, message);
}

void Logger::LogTagged(LogType type, corvane::String* tag, corvane::Object* message)
{
    if (!IsTypeAllowed(type))
        return;
    // The tag goes in as it is, even when null; the message alone gets the null text. Tag "Net"
    // and message "down" make "Net: down".
    CallLogFormat(handler, type, nullptr, corvane::String::New(kTaggedFormat),
                  LoggerArgumentList({tag, ToLogText(message)}));
}

void Logger::Log(corvane::String* tag, corvane::Object* message)
{
    LogTagged(LogType::Log, tag, message);
}

void Logger::LogError(corvane::String* tag, corvane::Object* message)
{
    LogTagged(LogType::Error, tag, message);
}

void Logger::LogFormat(LogType type, corvane::String* format, LoggerArguments* arguments)
{
    LogFormat(type, nullptr, format, arguments);
}

void Logger::LogFormat(LogType type, KestrumEngine::Object* context, corvane::String* format,
                       LoggerArguments* arguments)
{
    if (IsTypeAllowed(type))
        CallLogFormat(handler, type, context, format, arguments);
}

void Logger::LogException(System::Exception* exception, KestrumEngine::Object* context)
{
    if (enabled)
        CallLogException(handler, exception, context);
}

// Overloads share one script name, so each is picked by a cast to its exact signature; a new
// overload needs its own entry here. LogTagged is not registered and stays internal to C++.
CORVANE_DEFINE_CLASS(
    Logger, KestrumEngineAssembly, "KestrumEngine", "Logger", corvane::kClassPublic,
    corvane::Implements<ILogger, ILogOutput>(), CORVANE_FIELD(handler, corvane::kFieldPublic),
    CORVANE_FIELD(enabled, corvane::kFieldPublic), CORVANE_FIELD(filterLevel, corvane::kFieldPublic),
    CORVANE_METHOD(IsTypeAllowed), CORVANE_METHOD(ToLogText),
    CORVANE_METHOD_NAMED("Log", static_cast<void (Logger::*)(LogType, corvane::Object*)>(&Logger::Log)),
    CORVANE_METHOD_NAMED(
        "Log", static_cast<void (Logger::*)(LogType, corvane::Object*, KestrumEngine::Object*)>(&Logger::Log)),
    CORVANE_METHOD_NAMED("Log", static_cast<void (Logger::*)(corvane::Object*)>(&Logger::Log)),
    CORVANE_METHOD_NAMED("Log", static_cast<void (Logger::*)(corvane::String*, corvane::Object*)>(&Logger::Log)),
    CORVANE_METHOD(LogError),
    CORVANE_METHOD_NAMED(
        "LogFormat", static_cast<void (Logger::*)(LogType, corvane::String*, LoggerArguments*)>(&Logger::LogFormat)),
    CORVANE_METHOD_NAMED("LogFormat", static_cast<void (Logger::*)(LogType, KestrumEngine::Object*, corvane::String*,
                                                                   LoggerArguments*)>(&Logger::LogFormat)),
    CORVANE_METHOD(LogException))
}
