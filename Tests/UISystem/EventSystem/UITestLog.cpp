#include "Tests/UISystem/EventSystem/UITestLog.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Logging/LogOutput.h"
#include "ScriptAPI/Objects/Object.h"
#include "Tests/Support/ScriptApiTestSupport.h"

namespace ui_test
{
namespace
{
std::vector<std::string>& Entries()
{
    static std::vector<std::string> entries;
    return entries;
}

std::vector<int32_t>& Contexts()
{
    static std::vector<int32_t> contexts;
    return contexts;
}

void NoteContext(KestrumEngine::Object* context)
{
    Contexts().push_back(context != nullptr ? context->GetInstanceID() : 0);
}

constexpr const char* kLogNative =
    "KestrumEngine.DebugLogHandler::Internal_Log(KestrumEngine.LogType,System.String,KestrumEngine.Object)";
constexpr const char* kLogExceptionNative =
    "KestrumEngine.DebugLogHandler::Internal_LogException(System.Exception,KestrumEngine.Object)";

// The natives Install replaced, while it is installed.
struct ReplacedNatives
{
    bool installed = false;
    corvane::InternalCallFunction log = nullptr;
    corvane::InternalCallFunction logException = nullptr;
};

ReplacedNatives& Replaced()
{
    static ReplacedNatives replaced;
    return replaced;
}

const char* TypeName(KestrumEngine::LogType type)
{
    switch (type)
    {
    case KestrumEngine::LogType::Error: return "Error";
    case KestrumEngine::LogType::Warning: return "Warning";
    case KestrumEngine::LogType::Exception: return "Exception";
    default: return "Log";
    }
}

void Log(KestrumEngine::LogType type, corvane::String* message, KestrumEngine::Object* context)
{
    NoteContext(context);
    Entries().push_back(std::string(TypeName(type)) + ": " + (message != nullptr ? message->ToUtf8() : ""));
}

void LogException(System::Exception* exception, KestrumEngine::Object* context)
{
    NoteContext(context);
    corvane::String* message = exception != nullptr ? exception->get_Message() : nullptr;
    Entries().push_back(std::string("Exception: ") + (exception != nullptr ? exception->GetClass().GetName() : "null") +
                        ": " + (message != nullptr ? message->ToUtf8() : ""));
}
}

void UITestLog::Install()
{
    ReplacedNatives& replaced = Replaced();
    if (!replaced.installed)
        replaced = {true, corvane::LookupInternalCall(kLogNative), corvane::LookupInternalCall(kLogExceptionNative)};
    kestrum::test::RegisterTestNatives({{kLogNative, &Log}, {kLogExceptionNative, &LogException}});
    // Wrappers bound by an earlier test keep their natives otherwise.
    KestrumEngine::ForgetBoundInternalCalls();
    Entries().clear();
    Contexts().clear();
}

void UITestLog::Uninstall()
{
    ReplacedNatives& replaced = Replaced();
    if (!replaced.installed)
        return;
    corvane::ScriptRuntimeAddInternalCall(kLogNative, replaced.log);
    corvane::ScriptRuntimeAddInternalCall(kLogExceptionNative, replaced.logException);
    replaced = ReplacedNatives();
    KestrumEngine::ForgetBoundInternalCalls();
    Entries().clear();
    Contexts().clear();
}

std::vector<std::string> UITestLog::Take()
{
    std::vector<std::string> taken;
    taken.swap(Entries());
    Contexts().clear();
    return taken;
}

std::vector<int32_t> UITestLog::TakeContexts()
{
    std::vector<int32_t> taken;
    taken.swap(Contexts());
    return taken;
}
}
