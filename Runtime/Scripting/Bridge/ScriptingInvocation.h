#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/Scripting/Bridge/ScriptingArguments.h"

// The only way engine code calls a script method: a prepared call on the caller's stack. A
// script exception never reaches engine code: it is stored on the call, handed out through the
// exception out value and, unless logException is cleared, logged with logContextInstanceID.
class ScriptingInvocation;
namespace corvane
{
struct ResultSlot;
}

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method) : method(method) {}

    // Runs the call; the result (values boxed) or null. A null method runs nothing.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    // True when the call can run as prepared.
    virtual bool Check() { return true; }

    // Null without calling when Check is false.
    ScriptingObjectPtr InvokeChecked();
    ScriptingObjectPtr InvokeWithoutExceptionOut();

    ScriptingMethodPtr method;
    ScriptingObjectPtr object = nullptr;
    int32_t logContextInstanceID = 0;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWithArguments(ScriptingArguments& arguments, ScriptingExceptionPtr* exceptionOut);
    // Runs the call with its result written into the slot instead of boxed; false after an
    // exception (kept and logged as Invoke does) or without a method.
    bool InvokeIntoSlot(ScriptingArguments& arguments, corvane::ResultSlot& slot, ScriptingExceptionPtr* exceptionOut);

private:
    // Stores and logs the raised exception; false when none was raised.
    bool KeepException(ScriptingExceptionPtr* exceptionOut);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocationNoArgs(method) {}
    // The method found by FindScriptingMethod; null, silently, when the class or method is absent.
    ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className,
                        const char* methodName);
    // The first method of that name, any parameter count, in the class or its bases.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override;
    // True only when the argument count equals the method's parameter count.
    bool Check() override;

    // True only when no exception was raised and the result is true. The result is read from a
    // slot, unboxed: a value result is never boxed.
    bool InvokeReturningBool(ScriptingExceptionPtr* exception);
    // The 32-bit result (narrower values widened, a boxed value returned as an object unboxed);
    // 0 after an exception.
    int32_t InvokeReturningInt(ScriptingExceptionPtr* exception);
    // Drops trailing arguments beyond the method's parameter count; never pads.
    void AdjustArgumentsToMatchMethod();

    ScriptingArguments arguments;

private:
    int32_t InvokeReturningWord(ScriptingExceptionPtr* exception);
};

// The runtime invoke with an argument block's pointers (no logging: the invocation classes add it).
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception);
ScriptingObjectPtr ScriptingMethodInvokeWithArgs(ScriptingInvocation& invocation, ScriptingExceptionPtr* exception);

class Object;
// Calls the static method with the engine object's wrapper as its one argument; exceptions are
// logged. The result, or null.
ScriptingObjectPtr InvokeWithEngineObjectArgument(ScriptingMethodPtr method, Object* object);
