#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
namespace System
{
class Exception;
namespace Collections::Generic
{
template<class K, class V>
class Dictionary;
}
}

// The game's log: every line goes to the engine log and, once the crash-reporting client has
// started, also to that client as a breadcrumb, so that a crash report carries the last steps.
class GameLog : public corvane::Object
{
    CORVANE_CLASS(GameLog, corvane::Object)

    // A breadcrumb only, when the crash-reporting client is initialised.
    static void Breadcrumb(corvane::String* message);
    static void Info(corvane::String* message);
    // Info, only when the player was started with "-verbose": for the lines a busy game writes
    // many times a second, which would bury every other line of the console.
    static void Verbose(corvane::String* message);
    static bool get_IsVerbose();
    static constexpr char kVerboseOption[] = "-verbose";
    // The breadcrumbs of these two carry kWarningPrefix and kErrorPrefix.
    static void Warning(corvane::String* message);
    static void Error(corvane::String* message);
    // Logs the joined texts as an error and files a non-fatal exception report with the client.
    static void ReportException(corvane::String* name, corvane::String* reason, corvane::String* stackTrace);
    // ReportException with the exception's type name, the context joined with its message and its
    // stack trace; a null exception raises the null-reference exception.
    static void LogException(corvane::String* context, System::Exception* exception);
    // Sends the message with the argument (null: none) to every live game object without a parent;
    // an object without a receiver is no error.
    static void BroadcastToRoots(corvane::String* message, corvane::Object* argument = nullptr);
    // Custom key and user id of the crash reports; nothing before the client is initialised.
    static void SetCrashKey(corvane::String* key, corvane::String* value);
    static void SetCrashUserId(corvane::String* userId);

    static constexpr char kWarningPrefix[] = "WARNING: ";
    static constexpr char kErrorPrefix[] = "ERROR: ";

    using Attributes = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    // A named event of the crash reports with its attributes (null: none); nothing before the
    // client is initialised.
    static void CrashEvent(corvane::String* name, Attributes* attributes);
};
