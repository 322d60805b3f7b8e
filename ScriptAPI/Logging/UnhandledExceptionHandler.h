#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

namespace System
{
class Exception;
class UnhandledExceptionEventArgs;
}

namespace KestrumEngine
{
// Reports exceptions that escape script code on a thread: it logs them, then lets the engine end
// the process when that thread is the main thread.
class UnhandledExceptionHandler : public corvane::Object
{
    CORVANE_CLASS(UnhandledExceptionHandler, corvane::Object)

    // Subscribes HandleUnhandledException to the domain's unhandled-exception event.
    static void RegisterUECatcher();
    static void HandleUnhandledException(corvane::Object* sender, System::UnhandledExceptionEventArgs* arguments);
    // Logs the exception under the title, then each inner exception under its own title.
    static void PrintException(corvane::String* title, System::Exception* exception);
    static void NativeUnhandledExceptionHandler();
};
}
