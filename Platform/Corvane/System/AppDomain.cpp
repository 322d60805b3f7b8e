/*
 * Delivers script exceptions that nothing caught. RaiseUnhandledException calls the native
 * reporter, then runs each delegate combined in m_UnhandledException through CallHandler, and
 * falls back to standard error when neither took the exception. The domain is a single object
 * created on first use, and the class tables at the end register it, its event arguments and its
 * handler type.
 */
#include "Platform/Corvane/System/AppDomain.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Invoke.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <string>

namespace System
{
namespace
{
void PrintToStandardError(corvane::Object* exception, const char* where)
{
    // Null keeps this text. An object that isn't a System.Exception has no exception ToString to
    // call, so only its class name is printed.
    std::string text = "(null exception)";
    if (exception != nullptr && exception->GetClass().IsSubclassOf(corvane::ClassOf<Exception>(), false))
        text = static_cast<Exception*>(exception)->ToString()->ToUtf8();
    else if (exception != nullptr)
        text = exception->GetClass().GetFullName();
    fprintf(stderr, "Unhandled script exception in %s: %s\n", where, text.c_str());
}

// Calls one handler; what it raises is reported, never passed on.
void CallHandler(UnhandledExceptionEventHandler* handler, AppDomain* sender, UnhandledExceptionEventArgs* arguments)
{
    // The order must match the handler's signature: sender first, then the event arguments.
    void* values[] = {sender, arguments};
    Exception* raised = nullptr;
    // An exception from the handler comes back in raised instead of unwinding, which lets the
    // caller's loop go on to the next handler.
    corvane::ScriptRuntimeInvoke(*handler->GetMethod(), handler->get_Target(), values, &raised);
    if (raised != nullptr)
        PrintToStandardError(raised, "unhandled-exception handler");
}
}

AppDomain* AppDomain::get_CurrentDomain()
{
    // A function-local static is initialized once even when threads race here; if the allocation
    // throws, the next call tries again.
    static AppDomain* const s_Domain = [] {
        // Uncollectable: the domain and its handlers live as long as the process.
        const corvane::Class& klass = corvane::ClassOf<AppDomain>();
        // The collector still scans this block for pointers, so delegates reachable only through
        // m_UnhandledException stay alive.
        void* memory = GC_MALLOC_UNCOLLECTABLE(klass.GetInstanceSize());
        if (memory == nullptr)
            throw std::bad_alloc();
        auto* domain = new (memory) AppDomain;
        domain->InitializeClass(klass);
        return domain;
    }();
    return s_Domain;
}

void AppDomain::add_UnhandledException(UnhandledExceptionEventHandler* handler)
{
    // The field is null while there are no handlers, so the first Combine gets null as its left
    // side.
    m_UnhandledException =
        static_cast<UnhandledExceptionEventHandler*>(MulticastDelegate::Combine(m_UnhandledException, handler));
}

void AppDomain::remove_UnhandledException(UnhandledExceptionEventHandler* handler)
{
    m_UnhandledException =
        static_cast<UnhandledExceptionEventHandler*>(MulticastDelegate::Remove(m_UnhandledException, handler));
}

void AppDomain::RaiseUnhandledException(corvane::Object* exception, const char* where)
{
    const bool nativeReported = corvane::CallNativeUnhandledExceptionReporter(exception, where);
    // Read once, after the native reporter has run: a handler that adds or removes others replaces
    // the field, not the delegate this loop walks.
    UnhandledExceptionEventHandler* handlers = m_UnhandledException;
    if (handlers == nullptr)
    {
        if (!nativeReported)
            PrintToStandardError(exception, where);
        return;
    }
    auto* arguments =
        static_cast<UnhandledExceptionEventArgs*>(corvane::NewObject(corvane::ClassOf<UnhandledExceptionEventArgs>()));
    // All handlers share this one arguments object; m_IsTerminating keeps its default, false.
    arguments->m_ExceptionObject = exception;
    for (MulticastDelegate* single : *handlers->GetInvocationList())
        CallHandler(static_cast<UnhandledExceptionEventHandler*>(single), this, arguments);
}
}

using namespace corvane;

// RaiseUnhandledException is not among the methods registered for AppDomain.
CORVANE_DEFINE_CLASS(System::UnhandledExceptionEventArgs, CoreLibrary, "System", "UnhandledExceptionEventArgs",
                     kClassPublic | kClassSerializable, CORVANE_FIELD(m_ExceptionObject, kFieldPrivate),
                     CORVANE_FIELD(m_IsTerminating, kFieldPrivate), CORVANE_METHOD(get_ExceptionObject),
                     CORVANE_METHOD(get_IsTerminating))
CORVANE_DEFINE_CLASS(System::UnhandledExceptionEventHandler, CoreLibrary, "System", "UnhandledExceptionEventHandler",
                     kClassPublic | kClassSealed | kClassSerializable,
                     AbstractMethod<void(Object*, System::UnhandledExceptionEventArgs*)>("Invoke"))
CORVANE_DEFINE_CLASS(System::AppDomain, CoreLibrary, "System", "AppDomain", kClassPublic | kClassSealed,
                     CORVANE_FIELD(m_UnhandledException, kFieldPrivate), CORVANE_METHOD(get_CurrentDomain),
                     CORVANE_METHOD(add_UnhandledException), CORVANE_METHOD(remove_UnhandledException))
