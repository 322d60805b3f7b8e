/*
 * Runs prepared script calls and turns their outcome into what engine code can use. The public
 * calls clear the exception out value, skip a null method, run the method through the runtime and
 * pass through KeepException, which decides between result and failure. Results leave by two
 * paths: as an object, with values boxed, or through a stack slot that InvokeReturningWord reduces
 * to 32 bits. The free functions at the end reach the runtime without that bookkeeping, except the
 * last, which builds an invocation of its own.
 */
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstring>

namespace
{
// A result value as a 32-bit number: narrower integers widen by their signedness, wider values
// keep their low 32 bits (the machine is little endian).
int32_t LowWordOf(const void* value, const corvane::Class& valueClass)
{
    // An enum is read as its underlying integer type, so its width and signedness decide the
    // widening. A signed byte holding 0xFF gives -1, an unsigned one 255.
    const corvane::Class& numeric = valueClass.IsEnum() ? *valueClass.GetElementClass() : valueClass;
    switch (numeric.GetKind())
    {
    case corvane::TypeKind::kI1: return *static_cast<const int8_t*>(value);
    case corvane::TypeKind::kI2: return *static_cast<const int16_t*>(value);
    case corvane::TypeKind::kBoolean:
    case corvane::TypeKind::kU1: return *static_cast<const uint8_t*>(value);
    case corvane::TypeKind::kChar:
    case corvane::TypeKind::kU2: return *static_cast<const uint16_t*>(value);
    default:
    {
        // Starts at zero so that a value shorter than four bytes leaves the upper bytes clear. A
        // 64-bit 0x100000002 gives 2; a float gives its bit pattern, not a converted number.
        int32_t word = 0;
        const size_t size = numeric.GetArrayElementSize();
        memcpy(&word, value, size < sizeof(word) ? size : sizeof(word));
        return word;
    }
    }
}
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(ScriptingArguments& arguments,
                                                                  ScriptingExceptionPtr* exceptionOut)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    *exceptionOut = nullptr;
    if (method.IsNull())
        return nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, object, arguments, exceptionOut);
    // After an exception the result is dropped, so a caller never gets an object from a call that
    // failed.
    return KeepException(exceptionOut) ? nullptr : result;
}

bool ScriptingInvocationNoArgs::InvokeIntoSlot(ScriptingArguments& arguments, corvane::ResultSlot& slot,
                                               ScriptingExceptionPtr* exceptionOut)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    *exceptionOut = nullptr;
    if (method.IsNull())
        return false;
    // The runtime writes the raw result straight into the slot, so the slot must be large enough
    // for the return type; InvokeReturningWord checks this before it comes here.
    corvane::ScriptRuntimeInvokeInto(*method.method, object, arguments.GetArgumentArray(), slot.bytes, exceptionOut);
    return !KeepException(exceptionOut);
}

bool ScriptingInvocationNoArgs::KeepException(ScriptingExceptionPtr* exceptionOut)
{
    // Both callers clear the out value before the run, so a non-null value here comes from this
    // call.
    if (*exceptionOut == nullptr)
        return false;
    exception = *exceptionOut;
    if (logException)
        LogScriptingException(exception, logContextInstanceID, "");
    return true;
}

int32_t ScriptingInvocation::InvokeReturningWord(ScriptingExceptionPtr* exceptionOut)
{
    if (method.IsNull())
    {
        *exceptionOut = nullptr;
        return 0;
    }
    const corvane::Class& returned = method.method->returnType.ResolveClass();
    // A structure larger than the slot would be written past its end, so such a result takes the
    // boxed path and its low 32 bits are read from the box.
    if (returned.IsValueType() && returned.GetArrayElementSize() > corvane::ResultSlot::kSize)
    {
        ScriptingObjectPtr boxed = Invoke(exceptionOut);
        return boxed != nullptr ? LowWordOf(corvane::Unbox(boxed), returned) : 0;
    }
    // The result lands in a slot on the stack: no box is made for a value.
    corvane::ResultSlot slot{};
    // The call stands first in the condition, so a void method still runs; it just has no result
    // to read and gives 0.
    if (!InvokeIntoSlot(arguments, slot, exceptionOut) || returned.GetKind() == corvane::TypeKind::kVoid)
        return 0;
    if (returned.IsValueType())
        return LowWordOf(slot.bytes, returned);
    // A method typed as returning an object may hand back a boxed value.
    ScriptingObjectPtr reference = *reinterpret_cast<ScriptingObjectPtr*>(slot.bytes);
    // A null reference, or an object that is not a boxed value, such as a string, has no number to
    // give and counts as 0.
    if (reference == nullptr || !reference->GetClass().IsValueType())
        return 0;
    return LowWordOf(corvane::Unbox(reference), reference->GetClass());
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingArguments noArguments;
    // Invoke is virtual: a call through InvokeChecked on a ScriptingInvocation reaches the
    // override, which passes its own arguments instead of this empty block.
    return InvokeWithArguments(noArguments, exceptionOut);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    if (!Check())
        return nullptr;
    // The out value is discarded here, but KeepException has already stored the exception on the
    // call and logged it if logging is on.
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

bool ScriptingInvocation::Check()
{
    // The null test must come first, because the parameter count is read through the method.
    return !method.IsNull() && arguments.GetCount() == method.method->GetParameterCount();
}

bool ScriptingInvocation::InvokeReturningBool(ScriptingExceptionPtr* exceptionOut)
{
    // Only the low byte counts, the size of a script boolean. An integer result of 256 therefore
    // reads as false, 257 as true.
    return (InvokeReturningWord(exceptionOut) & 0xFF) != 0;
}

int32_t ScriptingInvocation::InvokeReturningInt(ScriptingExceptionPtr* exceptionOut)
{
    return InvokeReturningWord(exceptionOut);
}

void ScriptingInvocation::AdjustArgumentsToMatchMethod()
{
    if (method.IsNull())
        return;
    const int parameterCount = method.method->GetParameterCount();
    // With three arguments added and a method taking one, the count becomes 1 and Check then
    // passes. With too few arguments nothing changes and Check still fails.
    if (arguments.count > parameterCount)
        arguments.count = parameterCount;
}

// The method must not be null, since it is dereferenced at once; the invocation classes test that
// before calling.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr object,
                                         ScriptingArguments& arguments, ScriptingExceptionPtr* exception)
{
    const corvane::Method& target = *method.method;
    // Only a value result is handed out as an object, boxed; callers that want the value read it
    // unboxed through InvokeReturningInt and InvokeReturningBool.
    if (target.resultKind == corvane::ResultKind::kValue)
        return corvane::ScriptRuntimeInvoke(target, object, arguments.GetArgumentArray(), exception);
    ScriptingObjectPtr reference = nullptr;
    // A void method gets no result address, and the reference stays null.
    corvane::ScriptRuntimeInvokeInto(target, object, arguments.GetArgumentArray(),
                                     target.resultKind == corvane::ResultKind::kVoid ? nullptr : &reference, exception);
    return reference;
}

ScriptingObjectPtr ScriptingMethodInvokeWithArgs(ScriptingInvocation& invocation, ScriptingExceptionPtr* exception)
{
    // Bypasses Invoke: the exception goes only to the out value, and the invocation's own
    // exception field is left as it was.
    return ScriptingMethodInvoke(invocation.method, invocation.object, invocation.arguments, exception);
}

ScriptingObjectPtr InvokeWithEngineObjectArgument(ScriptingMethodPtr method, Object* object)
{
    // The target object stays null, as a static method needs, and logging stays on by default, so
    // the local exception can be dropped.
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetScriptingWrapper(object));
    ScriptingExceptionPtr exception = nullptr;
    return invocation.Invoke(&exception);
}
