/*
 * Sends the game's log lines to the engine log and to the crash reporter's breadcrumbs. Info,
 * Warning and Error write to both, while Breadcrumb goes to the reporter alone. Verbose feeds
 * Info, and LogException feeds ReportException, which feeds Error, so one exception leaves an
 * engine error line, a breadcrumb and a recorded report. Crash keys, the user id and named events
 * go straight to the reporter, with their texts turned into UTF-8 first.
 */
#include "Game/Base/Services/GameLog.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace
{
services::CrashReporterStandIn& CrashReporter()
{
    return services::CrashReporterStandIn::Get();
}

// Null texts are written as empty ones: a log line must never fail on its own text.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

void BreadcrumbWithPrefix(const char* prefix, corvane::String* message)
{
    // Only the breadcrumb carries the prefix: Error("disk full") logs "disk full" to the engine
    // and leaves "ERROR: disk full" here, since breadcrumbs have no severity of their own in this
    // call.
    CrashReporter().LeaveBreadcrumb(prefix + Utf8(message));
}
}

void GameLog::Breadcrumb(corvane::String* message)
{
    CrashReporter().LeaveBreadcrumb(Utf8(message));
}

void GameLog::Info(corvane::String* message)
{
    KestrumEngine::Debug::Log(message);
    Breadcrumb(message);
}

void GameLog::Verbose(corvane::String* message)
{
    // The caller has already built the message by the time this test runs, so a costly text is
    // better guarded with get_IsVerbose at the call site.
    if (get_IsVerbose())
        Info(message);
}

bool GameLog::get_IsVerbose()
{
    // The arguments are scanned again on each call and must match whole and in the same case:
    // "-Verbose" or "-verbose=1" does not switch it on.
    for (const std::string& argument : corvane::GetCommandLineArguments())
        if (argument == kVerboseOption)
            return true;
    return false;
}

void GameLog::Warning(corvane::String* message)
{
    KestrumEngine::Debug::LogWarning(message);
    BreadcrumbWithPrefix(kWarningPrefix, message);
}

void GameLog::Error(corvane::String* message)
{
    KestrumEngine::Debug::LogError(message);
    BreadcrumbWithPrefix(kErrorPrefix, message);
}

void GameLog::ReportException(corvane::String* name, corvane::String* reason, corvane::String* stackTrace)
{
    // The name "IOException" with the reason "Load: disk full" gives "Exception IOException: Load:
    // disk full", and the stack trace starts on the next line.
    const std::string joined = "Exception " + Utf8(name) + ": " + Utf8(reason) + "\n" + Utf8(stackTrace);
    Error(corvane::String::New(joined.c_str(), joined.size()));
    // Recorded after Error, so the matching breadcrumb is already left when the report is filed.
    // The three texts stay separate here instead of joined.
    CrashReporter().RecordCustomException({Utf8(name), Utf8(reason), Utf8(stackTrace)});
}

void GameLog::LogException(corvane::String* context, System::Exception* exception)
{
    // Checked before the exception is touched, as its message, class and stack trace are all read
    // below.
    if (exception == nullptr)
        corvane::Raise(nullptr);
    // The context "Load" and the message "disk full" become "Load: disk full"; a null context
    // still leaves the leading ": ".
    const std::string reason = Utf8(context) + ": " + Utf8(exception->get_Message());
    ReportException(corvane::String::New(exception->GetClass().GetName()),
                    corvane::String::New(reason.c_str(), reason.size()), exception->get_StackTrace());
}

void GameLog::BroadcastToRoots(corvane::String* message, corvane::Object* argument)
{
    corvane::Array<KestrumEngine::Transform*>* transforms =
        KestrumEngine::Object::FindObjectsOfType<KestrumEngine::Transform>();
    if (transforms == nullptr)
        return;
    // The array is fetched once, so objects that a receiver creates are not visited. A transform
    // that loses its parent during the loop counts as a root if its turn is still to come.
    for (KestrumEngine::Transform* transform : *transforms)
    {
        // A receiver may destroy objects or re-parent them: each is checked when its turn comes.
        if (!KestrumEngine::Object::op_Implicit(transform) ||
            KestrumEngine::Object::op_Inequality(transform->get_parent(), nullptr))
            continue;
        transform->get_gameObject()->SendMessage(message, argument,
                                                 KestrumEngine::SendMessageOptions::DontRequireReceiver);
    }
}

void GameLog::SetCrashKey(corvane::String* key, corvane::String* value)
{
    CrashReporter().SetCustomKey(Utf8(key), Utf8(value));
}

void GameLog::SetCrashUserId(corvane::String* userId)
{
    CrashReporter().SetUserId(Utf8(userId));
}

void GameLog::CrashEvent(corvane::String* name, Attributes* attributes)
{
    services::CrashReporterStandIn::CustomEvent event{Utf8(name), {}};
    // Null attributes leave the event with its name alone; a null value inside the dictionary is
    // stored as empty text.
    if (attributes != nullptr)
        for (auto entry : *attributes)
            event.attributes[Utf8(entry.key)] = Utf8(entry.value);
    CrashReporter().RecordCustomEvent(event);
}

CORVANE_DEFINE_CLASS(GameLog, GameAssembly, "", "GameLog", corvane::kClassPublic | corvane::kClassSealed)
