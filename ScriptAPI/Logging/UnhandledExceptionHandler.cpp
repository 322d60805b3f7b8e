/*
 * Logs exceptions that no script code caught and then hands control to the engine.
 * RegisterUECatcher hooks HandleUnhandledException into the current domain's event; when the event
 * fires, PrintException logs the exception and its inner ones, and the native call follows as the
 * last step.
 */
#include "ScriptAPI/Logging/UnhandledExceptionHandler.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace KestrumEngine
{
namespace
{
constexpr char kUnhandledTitle[] = "Unhandled Exception: ";
constexpr char kInnerTitle[] = "Inner Exception: ";
}

void UnhandledExceptionHandler::RegisterUECatcher()
{
    // Found by name and parameter count and dereferenced unchecked, so the method must stay
    // registered below with two parameters.
    const corvane::Method& handle =
        *corvane::ClassOf<UnhandledExceptionHandler>().FindMethod("HandleUnhandledException", 2);
    auto* handler = static_cast<System::UnhandledExceptionEventHandler*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::UnhandledExceptionEventHandler>(), nullptr, handle));
    // Once only, however often the engine starts the script domain.
    System::AppDomain* domain = System::AppDomain::get_CurrentDomain();
    // Removing a freshly made delegate works because delegates are equal when target and method
    // are; on the first registration there is nothing to remove.
    domain->remove_UnhandledException(handler);
    domain->add_UnhandledException(handler);
}

void UnhandledExceptionHandler::HandleUnhandledException(corvane::Object*,
                                                         System::UnhandledExceptionEventArgs* arguments)
{
    corvane::Object* thrown = arguments != nullptr ? arguments->get_ExceptionObject() : nullptr;
    // Thrown objects that are not exceptions, and missing arguments, log nothing, yet the engine
    // is still told below.
    if (thrown != nullptr && thrown->GetClass().IsSubclassOf(corvane::ClassOf<System::Exception>(), false))
        PrintException(corvane::String::New(kUnhandledTitle), static_cast<System::Exception*>(thrown));
    NativeUnhandledExceptionHandler();
}

// The exception must not be null. Inner exceptions are logged outermost first, each as an entry of
// its own.
void UnhandledExceptionHandler::PrintException(corvane::String* title, System::Exception* exception)
{
    Debug::LogError(corvane::String::Concat(title, exception->ToString()));
    for (System::Exception* inner = exception->get_InnerException(); inner != nullptr;
         inner = inner->get_InnerException())
        Debug::LogError(corvane::String::Concat(corvane::String::New(kInnerTitle), inner->ToString()));
}

void UnhandledExceptionHandler::NativeUnhandledExceptionHandler()
{
    KS_INTERNAL_CALL("KestrumEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()", void())();
}

CORVANE_DEFINE_CLASS(UnhandledExceptionHandler, KestrumEngineAssembly, "KestrumEngine", "UnhandledExceptionHandler",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(RegisterUECatcher),
                     CORVANE_METHOD(HandleUnhandledException), CORVANE_METHOD(PrintException),
                     CORVANE_METHOD(NativeUnhandledExceptionHandler))
}
