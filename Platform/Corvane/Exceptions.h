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
    // "ClassFullName: message", then the stack trace on the next line when there is one.
    virtual corvane::String* ToString();

    void SetMessage(corvane::String* message) { m_Message = message; }
    void SetStackTrace(corvane::String* stackTrace) { m_StackTrace = stackTrace; }
    void SetInnerException(Exception* inner) { m_InnerException = inner; }

private:
    corvane::String* m_Message = nullptr;
    corvane::String* m_StackTrace = nullptr;
    Exception* m_InnerException = nullptr;
};

class SystemException : public Exception
{
    CORVANE_CLASS(SystemException, Exception)
};

class NullReferenceException : public SystemException
{
    CORVANE_CLASS(NullReferenceException, SystemException)
};

class ArgumentException : public SystemException
{
    CORVANE_CLASS(ArgumentException, SystemException)
    corvane::String* get_ParamName() { return m_ParamName; }
    void SetParamName(corvane::String* name) { m_ParamName = name; }

private:
    corvane::String* m_ParamName = nullptr;
};

class ArgumentOutOfRangeException : public ArgumentException
{
    CORVANE_CLASS(ArgumentOutOfRangeException, ArgumentException)
};

class ArgumentNullException : public ArgumentException
{
    CORVANE_CLASS(ArgumentNullException, ArgumentException)
};

class InvalidOperationException : public SystemException
{
    CORVANE_CLASS(InvalidOperationException, SystemException)
};

class IndexOutOfRangeException : public SystemException
{
    CORVANE_CLASS(IndexOutOfRangeException, SystemException)
};

class OverflowException : public SystemException
{
    CORVANE_CLASS(OverflowException, SystemException)
};

class MissingMethodException : public SystemException
{
    CORVANE_CLASS(MissingMethodException, SystemException)
};

class OutOfMemoryException : public SystemException
{
    CORVANE_CLASS(OutOfMemoryException, SystemException)
};

class StackOverflowException : public SystemException
{
    CORVANE_CLASS(StackOverflowException, SystemException)
};

namespace Security
{
class SecurityException : public SystemException
{
    CORVANE_CLASS(SecurityException, SystemException)
};
}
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
// CreateException, then Raise.
[[noreturn]] void RaiseException(const Image& image, const char* namespaceName, const char* name, const char* message);

// Where a script exception that nothing may catch goes (finalizers, host callbacks): to the
// installed reporter, else to standard error. A reporter that fails (out of memory) falls back
// to a fixed line on standard error.
typedef void (*UnhandledExceptionReporter)(Exception* exception, const char* where);
void SetUnhandledExceptionReporter(UnhandledExceptionReporter reporter);
void ReportUnhandledException(Exception* exception, const char* where);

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
