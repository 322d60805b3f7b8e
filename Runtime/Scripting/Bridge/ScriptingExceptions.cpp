/*
 * Turns native errors into script exceptions. The printf-style raisers format their text into a
 * stack buffer, then raise a class named by namespace and class name in a given image; the others
 * raise an exception object directly. The System classes are looked up in the core library, the
 * engine's own exception class in an image chosen at the moment of the raise. That choice reads a
 * function pointer shared between threads.
 */
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<FirstScriptAssemblyImageFunction> s_FirstImage{nullptr};

[[noreturn]] void RaiseFormatted(const corvane::Image& image, const char* namespaceName, const char* className,
                                 const char* format, va_list arguments)
{
    // vsnprintf never writes past the buffer and always ends it: longer text is cut to 5119.
    char message[kScriptExceptionMessageSize];
    vsnprintf(message, sizeof(message), format, arguments);
    corvane::RaiseException(image, namespaceName, className, message);
}

// Tries three sources in turn, so that it has an image to return at any stage of startup: the
// installed function, the engine assembly opened by name, then the core library. An installed
// function that returns null falls through to the second source.
const corvane::Image& FirstScriptAssemblyImage()
{
    if (FirstScriptAssemblyImageFunction function = s_FirstImage.load(std::memory_order_acquire))
    {
        if (ScriptingImagePtr image = function())
            return *image;
    }
    if (corvane::Assembly* engine = corvane::OpenAssembly("KestrumEngine.dll"))
        return engine->GetImage();
    return corvane::CoreLibrary().GetImage();
}
}

// Formats the variadic arguments (ended before the raise unwinds) and raises.
#define KS_RAISE_FORMATTED(image, namespaceName, className)                                                            \
    char message[kScriptExceptionMessageSize];                                                                         \
    va_list arguments;                                                                                                 \
    va_start(arguments, format);                                                                                       \
    vsnprintf(message, sizeof(message), format, arguments);                                                            \
    va_end(arguments);                                                                                                 \
    corvane::RaiseException(image, namespaceName, className, message)

void RaiseExceptionFormatV(const char* namespaceName, const char* className, const char* format, va_list arguments)
{
    RaiseFormatted(corvane::CoreLibrary().GetImage(), namespaceName, className, format, arguments);
}

void RaiseNullReferenceExceptionFormat(const char* format, ...)
{
    // The macro reads the enclosing function's parameter by the name format, so a function using
    // it must keep that name and take its variadic arguments right after it.
    KS_RAISE_FORMATTED(corvane::CoreLibrary().GetImage(), "System", "NullReferenceException");
}

void RaiseArgumentExceptionFormat(const char* format, ...)
{
    KS_RAISE_FORMATTED(corvane::CoreLibrary().GetImage(), "System", "ArgumentException");
}

void RaiseInvalidOperationExceptionFormat(const char* format, ...)
{
    KS_RAISE_FORMATTED(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException");
}

void RaiseSecurityExceptionFormat(const char* format, ...)
{
    KS_RAISE_FORMATTED(corvane::CoreLibrary().GetImage(), "System.Security", "SecurityException");
}

void RaiseKestrumException(const char* format, ...)
{
    // The image expression stands only in the macro's last statement, so the lookup runs after the
    // text is formatted and va_end is done.
    KS_RAISE_FORMATTED(FirstScriptAssemblyImage(), "KestrumEngine", "KestrumException");
}

void RaiseArgumentNullException(const char* parameterName)
{
    corvane::Raise(corvane::CreateArgumentNullException(parameterName));
}

void RaiseManagedException(ScriptingExceptionPtr exception)
{
    corvane::Raise(exception);
}

void SetFirstScriptAssemblyImageFunction(FirstScriptAssemblyImageFunction function)
{
    // The release store pairs with the acquire load in FirstScriptAssemblyImage: a thread that
    // sees the pointer also sees what was written before it was installed. Storing null brings
    // back the fallbacks.
    s_FirstImage.store(function, std::memory_order_release);
}
