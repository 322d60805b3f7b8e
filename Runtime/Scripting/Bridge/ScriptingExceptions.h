#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdarg>

// Raising script exceptions from natives that serve script code. A raise does not return: it
// unwinds the native frames up to the innermost script frame, so every lock a native holds must
// be a scoped one. Messages are formatted into 5120 bytes; longer text is cut to 5119 characters.

constexpr int kScriptExceptionMessageSize = 5120;

[[noreturn]] void RaiseExceptionFormatV(const char* namespaceName, const char* className, const char* format,
                                        va_list arguments);
[[noreturn]] void RaiseNullReferenceExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidOperationExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// KestrumEngine.KestrumException of the first script assembly (the engine's script API).
[[noreturn]] void RaiseKestrumException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentNullException(const char* parameterName);
[[noreturn]] void RaiseManagedException(ScriptingExceptionPtr exception);

// The pointer, or System.NullReferenceException "(null)" when it is null.
template<class T>
T* RaiseIfNullArgument(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceExceptionFormat("%s", "(null)");
    return pointer;
}

// Where RaiseKestrumException finds its class: the script manager installs the first image of its
// assembly list. Until then the compiled-in "KestrumEngine.dll" is used.
typedef ScriptingImagePtr (*FirstScriptAssemblyImageFunction)();
void SetFirstScriptAssemblyImageFunction(FirstScriptAssemblyImageFunction function);
