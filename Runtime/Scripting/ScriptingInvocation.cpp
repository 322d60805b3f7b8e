/*
 * Runs script methods from native code and reports a result together with an exception slot. The
 * Invoke variants meet in InvokeWithArguments, which clears the slot, skips a null method, and
 * records and optionally logs what was thrown. The typed variants unbox the result and fall back
 * to false or 0. ScriptingMethodInvoke is the bare layer beneath, without those checks or logging.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/Scripting/ScriptStackTraces.h"
#include "Runtime/Scripting/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments& arguments,
                                                                  ScriptingExceptionPtr* exceptionOut)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    *exceptionOut = nullptr;
    // The slot is already cleared, so a null method looks to the caller like a method that
    // returned null without throwing.
    if (method.IsNull())
        return nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, object, arguments, exceptionOut);
    if (*exceptionOut == nullptr)
        return result;
    // Kept in the invocation as well, since some callers pass a slot that is only a local variable
    // and would otherwise lose the exception.
    exception = *exceptionOut;
    if (logException)
        LogScriptingException(exception, logContextInstanceID, "");
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingArguments noArguments;
    return InvokeWithArguments(noArguments, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    // A failed check gives null without running the method or logging anything.
    if (!Check())
        return nullptr;
    ScriptingExceptionPtr local = nullptr;
    return Invoke(&local);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithoutExceptionOut()
{
    ScriptingExceptionPtr local = nullptr;
    return Invoke(&local);
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className,
                                         const char* methodName)
    : ScriptingInvocationNoArgs(FindScriptingMethod(assemblyName, namespaceName, className, methodName))
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
    : ScriptingInvocationNoArgs(ScriptingFindMethod(klass, methodName, -1, kFindMethodAnyFlags))
{
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeWithArguments(arguments, exceptionOut);
}

// The argument count must match exactly: two arguments for a method with three parameters fail.
// The null test comes first because the method is dereferenced after it.
bool ScriptingInvocation::Check()
{
    return !method.IsNull() && arguments.GetCount() == method.method->GetParameterCount();
}

// The slot is read after the call, so exceptionOut must not be null. False may mean a false
// result, a null result or an exception; only the slot tells the last apart.
bool ScriptingInvocation::InvokeReturningBool(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr || result == nullptr)
        return false;
    // Reads the boxed value as one byte without checking its type, so the method must return a
    // boolean.
    return *static_cast<const uint8_t*>(corvane::Unbox(result)) != 0;
}

int32_t ScriptingInvocation::InvokeReturningInt(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut);
    if (*exceptionOut != nullptr || result == nullptr)
        return 0;
    // Reads four bytes from the box unchecked, so the method must return a 32-bit integer value.
    return *static_cast<const int32_t*>(corvane::Unbox(result));
}

// Drops surplus trailing arguments, so a caller may offer more than the method declares: three
// arguments for a one-parameter method become one. Missing arguments are not filled in, and Check
// still fails for them. Call it after adding arguments and before invoking.
void ScriptingInvocation::AdjustArgumentsToMatchMethod()
{
    if (method.IsNull())
        return;
    const int parameterCount = method.method->GetParameterCount();
    if (arguments.count > parameterCount)
        arguments.count = parameterCount;
}

ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception)
{
    // The method is dereferenced directly, so callers must rule out a null method first.
    return corvane::ScriptRuntimeInvoke(*method.method, object, arguments.GetArgumentArray(), exception);
}

// Goes past InvokeWithArguments: an exception is neither logged nor stored in the invocation, and
// the method must not be null.
ScriptingObjectPtr ScriptingMethodInvokeWithArgs(ScriptingInvocation& invocation, ScriptingExceptionPtr* exception)
{
    return ScriptingMethodInvoke(invocation.method, invocation.object, invocation.arguments, exception);
}

ScriptingObjectPtr InvokeWithEngineObjectArgument(ScriptingMethodPtr method, Object* object)
{
    ScriptingInvocation invocation(method);
    // For a null object the wrapper is null, and the method is invoked all the same.
    invocation.arguments.AddObject(GetScriptingWrapper(object));
    // The exception stays in this local, so the caller sees only a null result when the method
    // throws.
    ScriptingExceptionPtr exception = nullptr;
    return invocation.Invoke(&exception);
}
