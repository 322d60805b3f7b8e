/*
 * Builds script exceptions, raises them as C++ throws of ScriptThrow, and turns what a catch block
 * holds back into a script exception or a report. Raising ends in Raise, which fills in a missing
 * stack trace before it throws. Unhandled script exceptions go to the application domain, native
 * ones at a boundary to the runtime error log. One prepared out-of-memory exception is shared by
 * the paths that cannot count on allocating. The definitions at the end register the exception
 * classes under the names that CreateException looks up.
 */
#include "Platform/Corvane/Exceptions.h"

#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/AppDomain.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

namespace System
{
// The name comes from the object's own class, so derived classes need no override. A
// System.FormatException with message "Bad digit" and no trace gives "System.FormatException: Bad
// digit"; a null or empty message leaves the name alone. The inner exception is not printed.
corvane::String* Exception::ToString()
{
    std::string text = GetClass().GetFullName();
    if (m_Message != nullptr && m_Message->GetLength() > 0)
        text.append(": ").append(m_Message->ToUtf8());
    if (m_StackTrace != nullptr && m_StackTrace->GetLength() > 0)
        text.append("\n").append(m_StackTrace->ToUtf8());
    return corvane::String::New(text.c_str(), text.size());
}
}

namespace corvane
{
namespace
{
std::atomic<UnhandledExceptionReporter> s_Reporter{nullptr};
// In global data, which the collector scans: kept alive for the process.
std::atomic<Exception*> s_OutOfMemory{nullptr};
}

Exception* CreateException(const Image& image, const char* namespaceName, const char* name, const char* message)
{
    const Class* klass = image.FindClass(namespaceName, name);
    // The static_cast below checks nothing, so a class that is found but does not derive from
    // Exception has to be turned away here, with the same null result as a missing class.
    if (klass == nullptr || !klass->IsSubclassOf(ClassOf<Exception>(), false))
        return nullptr;
    auto* exception = static_cast<Exception*>(NewObject(*klass));
    if (exception != nullptr && message != nullptr)
        exception->SetMessage(String::New(message));
    return exception;
}

Exception* CreateArgumentNullException(const char* parameterName)
{
    auto* exception = static_cast<System::ArgumentNullException*>(NewObject(ClassOf<System::ArgumentNullException>()));
    // A std::string cannot be built from null, so a missing name becomes empty and the message
    // then ends after "Parameter name: ". With "key" the second line reads "Parameter name: key".
    const std::string name = parameterName != nullptr ? parameterName : "";
    exception->SetParamName(String::New(name.c_str()));
    const std::string message = std::string("Value cannot be null.\nParameter name: ").append(name);
    exception->SetMessage(String::New(message.c_str(), message.size()));
    return exception;
}

Exception* NewMissingMethodException(const char* message)
{
    return CreateException(CoreLibrary().GetImage(), "System", "MissingMethodException", message);
}

void Raise(Exception* exception)
{
    // Required depends on this branch: it passes null on purpose to get the null reference
    // exception.
    if (exception == nullptr)
        exception = CreateException(CoreLibrary().GetImage(), "System", "NullReferenceException",
                                    "Object reference not set to an instance of an object");
    // The test is for null, not for empty. An exception raised again keeps the trace of its first
    // raise, and the prepared out-of-memory exception, whose trace is empty but not null, passes
    // through without a new string being made.
    if (exception->get_StackTrace() == nullptr)
    {
        const std::string trace = CurrentStackTrace();
        exception->SetStackTrace(String::New(trace.c_str(), trace.size()));
    }
    throw ScriptThrow(exception);
}

void RaiseException(const Image& image, const char* namespaceName, const char* name, const char* message)
{
    Exception* exception = CreateException(image, namespaceName, name, message);
    // For example, a missing Game.LoadError with message "bad file" is raised as a
    // MissingMethodException saying "Missing exception class Game.LoadError: bad file". The caller
    // never returns normally either way.
    if (exception == nullptr)
    {
        // The class is not there to be raised: say so with the class the runtime always has.
        const std::string text = std::string("Missing exception class ") + namespaceName + "." + name +
                                 (message != nullptr ? std::string(": ").append(message) : std::string());
        exception = NewMissingMethodException(text.c_str());
    }
    Raise(exception);
}

void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter)
{
    // Storing null uninstalls the reporter, after which CallNativeUnhandledExceptionReporter
    // returns false.
    s_Reporter.store(reporter, std::memory_order_release);
}

bool CallNativeUnhandledExceptionReporter(Object* exception, const char* where)
{
    UnhandledExceptionReporter reporter = s_Reporter.load(std::memory_order_acquire);
    if (reporter == nullptr)
        return false;
    // Null is tested first because GetClass needs an object. An object that is not an Exception
    // reaches the reporter as null, so a reporter must accept null; the call still counts as made
    // and returns true.
    const bool isException = exception == nullptr || exception->GetClass().IsSubclassOf(ClassOf<Exception>(), false);
    reporter(isException ? static_cast<Exception*>(exception) : nullptr, where);
    return true;
}

void ReportUnhandledException(Exception* exception, const char* where)
{
    try
    {
        System::AppDomain::get_CurrentDomain()->RaiseUnhandledException(exception, where);
    }
    catch (...)
    {
        // Written with C stdio and no script string, since script allocation may be the very thing
        // that failed.
        fprintf(stderr, "Unhandled script exception in %s (%s); reporting it failed\n", where,
                exception != nullptr ? exception->GetClass().GetFullName() : "null");
    }
}

Exception* GetOutOfMemoryException()
{
    if (Exception* prepared = s_OutOfMemory.load(std::memory_order_acquire))
        return prepared;
    try
    {
        PrepareOutOfMemoryException();
    }
    catch (...)
    {
        // Only when memory ran out before the runtime started: nothing can be raised then.
        fputs("Script runtime: out of memory before the runtime started\n", stderr);
        std::abort();
    }
    // Read again instead of taken from the preparation, because another thread may have stored its
    // exception first.
    return s_OutOfMemory.load(std::memory_order_acquire);
}

void PrepareOutOfMemoryException()
{
    // ScriptRuntimeInit gets here on every call, so a repeated start keeps the exception already
    // made.
    if (s_OutOfMemory.load(std::memory_order_acquire) != nullptr)
        return;
    Exception* exception = CreateException(CoreLibrary().GetImage(), "System", "OutOfMemoryException",
                                           "Insufficient memory to continue the execution of the program.");
    // A non-null trace makes Raise leave this shared object alone: no stack is captured and
    // nothing is allocated when memory has run out.
    exception->SetStackTrace(String::Empty());
    Exception* expected = nullptr;
    // Only the first store succeeds. A thread that loses the race drops its own exception, so all
    // callers share one object.
    s_OutOfMemory.compare_exchange_strong(expected, exception, std::memory_order_acq_rel);
}

// Must run while an exception is being handled, since a bare throw without one ends the process
// through std::terminate. Rethrowing is how the type is found: each handler below picks one case.
Exception* CurrentExceptionAsScriptException()
{
    const char* what = "A native exception of unknown type was raised";
    try
    {
        throw;
    }
    catch (const ScriptThrow& thrown)
    {
        // Returned as the same object, so its identity, message and trace survive the trip through
        // native code.
        return thrown.GetException();
    }
    catch (const std::bad_alloc&)
    {
        // std::bad_alloc derives from std::exception, so this handler must stay above that one;
        // otherwise running out of memory would become an InvalidOperationException, which has to
        // be allocated.
        return GetOutOfMemoryException();
    }
    catch (abi::__forced_unwind&)
    {
        // Has to come before the catch-all: cancellation must go on unwinding, and the C library
        // aborts the process if the unwinding is swallowed.
        throw;
    }
    catch (const std::exception& failure)
    {
        // The text belongs to the native exception. It stays valid after this handler because the
        // caller's catch block is still handling the same exception.
        what = failure.what();
    }
    catch (...)
    {
    }
    try
    {
        // Built outside the handlers above so that a failure here, such as no memory for the
        // strings, falls back to the prepared exception.
        Exception* exception = CreateException(CoreLibrary().GetImage(), "System", "InvalidOperationException", what);
        const std::string trace = CurrentStackTrace();
        // The trace is set here because the exception is returned, not raised. It shows the place
        // of the conversion, and a later Raise keeps it.
        exception->SetStackTrace(String::New(trace.c_str(), trace.size()));
        return exception;
    }
    catch (...)
    {
        return GetOutOfMemoryException();
    }
}

// Sorts the exception as CurrentExceptionAsScriptException does, with the same handler order for
// the same reasons, but reports instead of converting. It also needs an exception in flight.
void ReportCurrentExceptionAtBoundary(const char* where)
{
    try
    {
        throw;
    }
    catch (const ScriptThrow& thrown)
    {
        ReportUnhandledException(thrown.GetException(), where);
    }
    catch (const std::bad_alloc&)
    {
        // Treated as a script exception, so subscribers of the domain's event hear of it too.
        ReportUnhandledException(GetOutOfMemoryException(), where);
    }
    catch (abi::__forced_unwind&)
    {
        throw;
    }
    catch (const std::exception& failure)
    {
        // Native exceptions go to the log without a script object being made. A
        // std::runtime_error("disk full") in OnLoad gives "Native exception in OnLoad: disk full".
        // The text is passed as an argument, so a percent sign in it is not read as a format.
        ReportRuntimeError("Native exception in %s: %s", where, failure.what());
    }
    catch (...)
    {
        ReportRuntimeError("Native exception of unknown type in %s", where);
    }
}
}

using namespace corvane;

// The quoted names must match the strings used for lookup above. PrepareOutOfMemoryException uses
// its result without a null test, so "System" and "OutOfMemoryException" have to be found. Classes
// that add no fields or methods of their own use the shorter macro or list only their flags.
CORVANE_DEFINE_CLASS(System::Exception, CoreLibrary, "System", "Exception", kClassPublic | kClassSerializable,
                     CORVANE_FIELD(m_Message, kFieldPrivate), CORVANE_FIELD(m_StackTrace, kFieldPrivate),
                     CORVANE_FIELD(m_InnerException, kFieldPrivate), CORVANE_FIELD(m_HResult, kFieldPrivate),
                     CORVANE_METHOD(get_Message), CORVANE_METHOD(get_StackTrace), CORVANE_METHOD(get_InnerException),
                     CORVANE_METHOD(get_HResult), CORVANE_METHOD(set_HResult),
                     CORVANE_METHOD(ToString, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(System::ArgumentException, CoreLibrary, "System", "ArgumentException",
                     kClassPublic | kClassSerializable, CORVANE_FIELD(m_ParamName, kFieldPrivate),
                     CORVANE_METHOD(get_ParamName))
CORVANE_DEFINE_CLASS(System::TypeInitializationException, CoreLibrary, "System", "TypeInitializationException",
                     kClassPublic | kClassSealed | kClassSerializable, CORVANE_FIELD(m_TypeName, kFieldPrivate),
                     CORVANE_METHOD(get_TypeName))

#define CORVANE_DEFINE_EXCEPTION(Type, namespaceName, name)                                                            \
    CORVANE_DEFINE_CLASS(Type, CoreLibrary, namespaceName, name, kClassPublic | kClassSerializable)

// Raised only by the runtime itself, never derived from.
CORVANE_DEFINE_CLASS(System::IndexOutOfRangeException, CoreLibrary, "System", "IndexOutOfRangeException",
                     kClassPublic | kClassSealed | kClassSerializable)
CORVANE_DEFINE_CLASS(System::StackOverflowException, CoreLibrary, "System", "StackOverflowException",
                     kClassPublic | kClassSealed | kClassSerializable)
CORVANE_DEFINE_EXCEPTION(System::SystemException, "System", "SystemException")
CORVANE_DEFINE_EXCEPTION(System::NullReferenceException, "System", "NullReferenceException")
CORVANE_DEFINE_EXCEPTION(System::InvalidOperationException, "System", "InvalidOperationException")
CORVANE_DEFINE_EXCEPTION(System::ArithmeticException, "System", "ArithmeticException")
CORVANE_DEFINE_EXCEPTION(System::OverflowException, "System", "OverflowException")
CORVANE_DEFINE_EXCEPTION(System::DivideByZeroException, "System", "DivideByZeroException")
CORVANE_DEFINE_EXCEPTION(System::InvalidCastException, "System", "InvalidCastException")
CORVANE_DEFINE_EXCEPTION(System::NotImplementedException, "System", "NotImplementedException")
CORVANE_DEFINE_EXCEPTION(System::NotSupportedException, "System", "NotSupportedException")
CORVANE_DEFINE_EXCEPTION(System::OutOfMemoryException, "System", "OutOfMemoryException")
CORVANE_DEFINE_EXCEPTION(System::MemberAccessException, "System", "MemberAccessException")
CORVANE_DEFINE_EXCEPTION(System::MissingMemberException, "System", "MissingMemberException")
CORVANE_DEFINE_EXCEPTION(System::MissingMethodException, "System", "MissingMethodException")
CORVANE_DEFINE_EXCEPTION(System::MissingFieldException, "System", "MissingFieldException")
CORVANE_DEFINE_EXCEPTION(System::FieldAccessException, "System", "FieldAccessException")
CORVANE_DEFINE_EXCEPTION(System::TypeLoadException, "System", "TypeLoadException")
CORVANE_DEFINE_EXCEPTION(System::MarshalDirectiveException, "System.Runtime.InteropServices",
                         "MarshalDirectiveException")
CORVANE_DEFINE_EXCEPTION(System::FormatException, "System", "FormatException")
CORVANE_DEFINE_EXCEPTION(System::UriFormatException, "System", "UriFormatException")
CORVANE_DEFINE_EXCEPTION(System::ObjectDisposedException, "System", "ObjectDisposedException")
CORVANE_DEFINE_EXCEPTION(System::ArgumentOutOfRangeException, "System", "ArgumentOutOfRangeException")
CORVANE_DEFINE_EXCEPTION(System::ArgumentNullException, "System", "ArgumentNullException")
CORVANE_DEFINE_EXCEPTION(System::Collections::Generic::KeyNotFoundException, "System.Collections.Generic",
                         "KeyNotFoundException")
CORVANE_DEFINE_EXCEPTION(System::Reflection::AmbiguousMatchException, "System.Reflection", "AmbiguousMatchException")
CORVANE_DEFINE_EXCEPTION(System::Reflection::TargetException, "System.Reflection", "TargetException")
CORVANE_DEFINE_EXCEPTION(System::Reflection::TargetParameterCountException, "System.Reflection",
                         "TargetParameterCountException")
CORVANE_DEFINE_EXCEPTION(System::Security::SecurityException, "System.Security", "SecurityException")
CORVANE_DEFINE_EXCEPTION(System::Security::Cryptography::CryptographicException, "System.Security.Cryptography",
                         "CryptographicException")
CORVANE_DEFINE_EXCEPTION(System::Threading::SynchronizationLockException, "System.Threading",
                         "SynchronizationLockException")
