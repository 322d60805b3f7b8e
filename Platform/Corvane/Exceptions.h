#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/String.h"

// Script exceptions are script objects raised as the C++ exception ScriptThrow. They unwind the
// native frames between the raise and the catch, so locks in natives are RAII. They are caught
// only where the runtime invokes a method (ScriptRuntimeInvoke never lets one pass) and at host
// boundaries, which catch and report them: never let one cross a C callback.

namespace System
{
class Exception : public corvane::Object
{
    CORVANE_CLASS(Exception, corvane::Object)

    corvane::String* get_Message() { return m_Message; }
    corvane::String* get_StackTrace() { return m_StackTrace; }
    Exception* get_InnerException() { return m_InnerException; }
    // The error code that stands for the exception's class outside script code.
    int32_t get_HResult() { return m_HResult; }
    void set_HResult(int32_t value) { m_HResult = value; }
    // "ClassFullName: message", then the stack trace on the next line when there is one.
    virtual corvane::String* ToString();

    void SetMessage(corvane::String* message) { m_Message = message; }
    void SetStackTrace(corvane::String* stackTrace) { m_StackTrace = stackTrace; }
    void SetInnerException(Exception* inner) { m_InnerException = inner; }

private:
    corvane::String* m_Message = nullptr;
    corvane::String* m_StackTrace = nullptr;
    Exception* m_InnerException = nullptr;
    int32_t m_HResult = static_cast<int32_t>(0x80131500);
};

// The exception classes of the base library; each constructor sets the class's error code.
#define CORVANE_EXCEPTION_CLASS(Name, Base, hresult)                                                                   \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        CORVANE_CLASS(Name, Base)                                                                                      \
        Name() { set_HResult(static_cast<int32_t>(hresult)); }                                                         \
    };

CORVANE_EXCEPTION_CLASS(SystemException, Exception, 0x80131501)
CORVANE_EXCEPTION_CLASS(NullReferenceException, SystemException, 0x80004003)
CORVANE_EXCEPTION_CLASS(InvalidOperationException, SystemException, 0x80131509)
CORVANE_EXCEPTION_CLASS(IndexOutOfRangeException, SystemException, 0x80131508)
CORVANE_EXCEPTION_CLASS(ArithmeticException, SystemException, 0x80070216)
CORVANE_EXCEPTION_CLASS(OverflowException, ArithmeticException, 0x80131516)
CORVANE_EXCEPTION_CLASS(DivideByZeroException, ArithmeticException, 0x80020012)
CORVANE_EXCEPTION_CLASS(InvalidCastException, SystemException, 0x80004002)
CORVANE_EXCEPTION_CLASS(NotImplementedException, SystemException, 0x80004001)
CORVANE_EXCEPTION_CLASS(NotSupportedException, SystemException, 0x80131515)
CORVANE_EXCEPTION_CLASS(OutOfMemoryException, SystemException, 0x8007000E)
CORVANE_EXCEPTION_CLASS(StackOverflowException, SystemException, 0x800703E9)
CORVANE_EXCEPTION_CLASS(MemberAccessException, SystemException, 0x8013151A)
CORVANE_EXCEPTION_CLASS(MissingMemberException, MemberAccessException, 0x80131512)
CORVANE_EXCEPTION_CLASS(MissingMethodException, MissingMemberException, 0x80131513)
CORVANE_EXCEPTION_CLASS(MissingFieldException, MissingMemberException, 0x80131511)
CORVANE_EXCEPTION_CLASS(FieldAccessException, MemberAccessException, 0x80131507)
CORVANE_EXCEPTION_CLASS(TypeLoadException, SystemException, 0x80131522)
// System.Runtime.InteropServices.MarshalDirectiveException.
CORVANE_EXCEPTION_CLASS(MarshalDirectiveException, SystemException, 0x80131535)
CORVANE_EXCEPTION_CLASS(FormatException, SystemException, 0x80131537)
CORVANE_EXCEPTION_CLASS(UriFormatException, FormatException, 0x80131537)
CORVANE_EXCEPTION_CLASS(ObjectDisposedException, InvalidOperationException, 0x80131622)

class ArgumentException : public SystemException
{
    CORVANE_CLASS(ArgumentException, SystemException)
    ArgumentException() { set_HResult(static_cast<int32_t>(0x80070057)); }
    corvane::String* get_ParamName() { return m_ParamName; }
    void SetParamName(corvane::String* name) { m_ParamName = name; }

private:
    corvane::String* m_ParamName = nullptr;
};

CORVANE_EXCEPTION_CLASS(ArgumentOutOfRangeException, ArgumentException, 0x80131502)
CORVANE_EXCEPTION_CLASS(ArgumentNullException, ArgumentException, 0x80004003)

// Raised on every use of a class whose initialiser raised; the inner exception is the one the
// initialiser raised.
class TypeInitializationException : public SystemException
{
    CORVANE_CLASS(TypeInitializationException, SystemException)
    TypeInitializationException() { set_HResult(static_cast<int32_t>(0x80131534)); }
    corvane::String* get_TypeName() { return m_TypeName; }
    void SetTypeName(corvane::String* name) { m_TypeName = name; }

private:
    corvane::String* m_TypeName = nullptr;
};

namespace Collections::Generic
{
CORVANE_EXCEPTION_CLASS(KeyNotFoundException, SystemException, 0x80131577)
}

namespace Reflection
{
CORVANE_EXCEPTION_CLASS(AmbiguousMatchException, SystemException, 0x8000211D)
CORVANE_EXCEPTION_CLASS(TargetException, Exception, 0x80131603)
CORVANE_EXCEPTION_CLASS(TargetParameterCountException, Exception, 0x8002000E)
}

namespace Security
{
CORVANE_EXCEPTION_CLASS(SecurityException, SystemException, 0x8013150A)
namespace Cryptography
{
CORVANE_EXCEPTION_CLASS(CryptographicException, SystemException, 0x80004005)
}
}

namespace Threading
{
CORVANE_EXCEPTION_CLASS(SynchronizationLockException, SystemException, 0x80131518)
}

#undef CORVANE_EXCEPTION_CLASS
}

namespace corvane
{
using Exception = System::Exception;

// The C++ exception that carries a script exception. It holds the exception through a handle:
// while the C++ runtime keeps it in memory the collector does not scan, the exception stays alive.
class ScriptThrow
{
public:
    explicit ScriptThrow(Exception* exception) : m_Exception(exception) {}
    ScriptThrow(const ScriptThrow& other) : m_Exception(other.m_Exception.Duplicate()) {}
    ScriptThrow& operator=(const ScriptThrow&) = delete;
    Exception* GetException() const { return m_Exception.Get(); }

private:
    Handle<Exception> m_Exception;
};

// A new exception of the class found by namespace and name in the image, with the UTF-8 message
// (null: none). Null when no such exception class exists there.
Exception* CreateException(const Image& image, const char* namespaceName, const char* name, const char* message);
// System.ArgumentNullException naming the parameter.
Exception* CreateArgumentNullException(const char* parameterName);
// System.MissingMethodException with the message.
Exception* NewMissingMethodException(const char* message);

// Raises the exception into the calling script code: fills its stack trace when it has none and
// throws. Raising null raises System.NullReferenceException, as the script language does.
[[noreturn]] void Raise(Exception* exception);
// The referenced object; null raises System.NullReferenceException, as using it in script code
// does.
template<class T>
T& Required(T* value)
{
    if (value == nullptr)
        Raise(nullptr);
    return *value;
}
// CreateException, then Raise.
[[noreturn]] void RaiseException(const Image& image, const char* namespaceName, const char* name, const char* message);

// Where a script exception that nothing may catch goes (finalizers, host callbacks): the
// domain's unhandled-exception event (System/AppDomain.h), whose first subscriber is the native
// reporter the engine installs here; with no subscriber at all, standard error. When reporting
// fails (out of memory), a fixed line goes to standard error.
typedef void (*UnhandledExceptionReporter)(Exception* exception, const char* where);
void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter);
void ReportUnhandledException(Exception* exception, const char* where);
// Calls the installed native reporter; false when none is installed.
bool CallNativeUnhandledExceptionReporter(Object* exception, const char* where);

// The one System.OutOfMemoryException, made when the runtime starts: the out-of-memory path raises
// and reports it without allocating. Its message and stack trace never change.
Exception* GetOutOfMemoryException();
void PrepareOutOfMemoryException();

// Inside a catch block: the exception being handled as a script exception. A script exception is
// itself; std::bad_alloc is the prepared out-of-memory exception; any other native exception
// becomes a System.InvalidOperationException naming it. A thread's forced unwinding (cancellation)
// is not an error and is thrown on.
Exception* CurrentExceptionAsScriptException();
// Inside a catch block at a boundary nothing may cross: reports the exception being handled,
// whatever its type; rethrows only a thread's forced unwinding.
void ReportCurrentExceptionAtBoundary(const char* where);

// Runs a host callback's body; whatever it raises, a script exception or a native one, is
// reported, never passed on into the C code that called the callback. Returns false when
// something was raised.
template<class Body>
bool CatchAtHostBoundary(const char* where, Body&& body)
{
    try
    {
        body();
        return true;
    }
    catch (...)
    {
        ReportCurrentExceptionAtBoundary(where);
        return false;
    }
}
}
