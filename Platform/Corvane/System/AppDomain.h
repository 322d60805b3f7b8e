#pragma once

#include "Platform/Corvane/System/Delegate.h"

// The application domain's unhandled-exception event. Where the runtime meets a script exception
// that nothing may catch (a finalizer, a host callback: ReportUnhandledException), it raises the
// event: the native reporter the engine installs (SetUnhandledExceptionReporter) is called first,
// then the script handlers in the order they were added. A handler that raises is reported on
// standard error and the next one runs. With neither, the exception goes to standard error.

namespace System
{
class UnhandledExceptionEventArgs : public corvane::Object
{
    CORVANE_CLASS(UnhandledExceptionEventArgs, corvane::Object)
    corvane::Object* get_ExceptionObject() { return m_ExceptionObject; }
    bool get_IsTerminating() { return m_IsTerminating; }

private:
    friend class AppDomain;
    corvane::Object* m_ExceptionObject = nullptr;
    bool m_IsTerminating = false;
};

// Handlers take (sender: the domain, UnhandledExceptionEventArgs).
class UnhandledExceptionEventHandler : public MulticastDelegate
{
    CORVANE_CLASS(UnhandledExceptionEventHandler, MulticastDelegate)
};

class AppDomain : public corvane::Object
{
    CORVANE_CLASS(AppDomain, corvane::Object)
    // The one domain (kept for the process).
    static AppDomain* get_CurrentDomain();
    void add_UnhandledException(UnhandledExceptionEventHandler* handler);
    void remove_UnhandledException(UnhandledExceptionEventHandler* handler);
    // Raises the event for the exception; where names the boundary for the standard-error report.
    void RaiseUnhandledException(corvane::Object* exception, const char* where);

private:
    UnhandledExceptionEventHandler* m_UnhandledException = nullptr;
};
}
