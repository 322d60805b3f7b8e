/*
 * Gives script behaviours their delayed calls, coroutines and GUI layout flag. Natives for delayed
 * calls resolve self with Receiver, turn the method name into UTF-8 and call the scheduler
 * functions. Starting a coroutine, or stopping one by enumerator or by record, first goes through
 * the stricter RequireCoroutineOwner, which reports an unsuitable self with a message that fits
 * the operation. Coroutines that have been started go back to the script as wrapped objects.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/DelayedInvoke.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <string>

namespace
{
// Passed to RequireCoroutineOwner, so that a script is told whether starting or stopping was
// refused.
constexpr const char kStartOnBehaviourOnly[] = "Coroutines can only be started from a CorvaneBehaviour";
constexpr const char kStopOnBehaviourOnly[] = "Coroutines can only be stopped on a CorvaneBehaviour";

CorvaneBehaviour& Receiver(ScriptingObjectPtr self)
{
    return *RequireNativeObject<CorvaneBehaviour>(self);
}

// Coroutines belong to script behaviours made by the engine: a script object of another class, or
// one constructed by script code without an engine object (instance ID 0), cannot run them.
CorvaneBehaviour& RequireCoroutineOwner(ScriptingObjectPtr self, const char* message)
{
    // The order of the tests matters: the class table and self are both checked for null before
    // either is used, and a null in either place counts as not being a behaviour.
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    const bool isBehaviour = core != nullptr && self != nullptr &&
                             ScriptingClassIsSubclassOf(ScriptingObjectGetClass(self), core->corvaneBehaviour);
    // The instance ID is read only once isBehaviour holds, which also proves that self is not
    // null.
    if (!isBehaviour || ScriptingObjectGetInstanceID(self) == 0)
        RaiseArgumentExceptionFormat("%s", message);
    return Receiver(self);
}

// Returns the string by value. Callers that write MethodName(x).c_str() inside a call rely on the
// temporary living until that statement ends, so the pointer must not be kept in a variable.
std::string MethodName(ScriptingStringPtr name)
{
    return ScriptStringArg(name).ToUTF8();
}

void CancelInvokeAllNative(ScriptingObjectPtr self)
{
    CancelInvokeAll(Receiver(self));
}

bool IsInvokingAllNative(ScriptingObjectPtr self)
{
    return IsInvokingAny(Receiver(self));
}

void InvokeNative(ScriptingObjectPtr self, ScriptingStringPtr methodName, float delaySeconds)
{
    CorvaneBehaviour& behaviour = Receiver(self);
    // The last argument is the repeat interval, and 0 stands for a call without one.
    // InvokeRepeating with a delay of 2 and a rate of 0 therefore passes the same values as Invoke
    // with a delay of 2.
    InvokeDelayed(behaviour, MethodName(methodName).c_str(), delaySeconds, 0.0f);
}

void InvokeRepeatingNative(ScriptingObjectPtr self, ScriptingStringPtr methodName, float delaySeconds, float repeatRate)
{
    CorvaneBehaviour& behaviour = Receiver(self);
    InvokeDelayed(behaviour, MethodName(methodName).c_str(), delaySeconds, repeatRate);
}

void CancelInvokeNative(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    CorvaneBehaviour& behaviour = Receiver(self);
    CancelInvokeByName(behaviour, MethodName(methodName).c_str());
}

bool IsInvokingNative(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    CorvaneBehaviour& behaviour = Receiver(self);
    return IsInvokingByName(behaviour, MethodName(methodName).c_str());
}

ScriptingObjectPtr StartCoroutineAutoNative(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The argument is tested before the owner, so a null routine on an unsuitable object is
    // reported as the null argument.
    RaiseIfNullArgument(routine);
    CorvaneBehaviour& behaviour = RequireCoroutineOwner(self, kStartOnBehaviourOnly);
    return WrapCoroutine(StartCoroutineFromScript(behaviour, routine));
}

ScriptingObjectPtr StartCoroutineNative(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                        ScriptingObjectPtr value)
{
    RaiseIfNullArgument(methodName);
    CorvaneBehaviour& behaviour = RequireCoroutineOwner(self, kStartOnBehaviourOnly);
    // Naming the string keeps its characters valid until the coroutine has been started and
    // wrapped.
    const std::string name = MethodName(methodName);
    return WrapCoroutine(StartCoroutineByName(behaviour, name.c_str(), value));
}

// Stopping by name resolves self with Receiver, so an unsuitable object does not get the coroutine
// message here.
void StopCoroutineNative(ScriptingObjectPtr self, ScriptingStringPtr methodName)
{
    CorvaneBehaviour& behaviour = Receiver(self);
    StopCoroutineByName(behaviour, MethodName(methodName).c_str());
}

void StopCoroutineViaEnumeratorNative(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    RaiseIfNullArgument(routine);
    // The owner check runs as part of this call's arguments, so nothing is stopped if it raises.
    StopCoroutineByEnumerator(RequireCoroutineOwner(self, kStopOnBehaviourOnly), routine);
}

void StopCoroutineAutoNative(ScriptingObjectPtr self, ScriptingObjectPtr coroutine)
{
    // The script's coroutine object holds the address of an engine record. The cast is unchecked,
    // so the script method must accept nothing but coroutine objects. This is resolved before the
    // owner, so a missing record is reported first.
    auto* record = static_cast<Coroutine*>(RequireNativeRecord(coroutine, "(null)"));
    StopCoroutineRecord(RequireCoroutineOwner(self, kStopOnBehaviourOnly), record);
}

// Takes no routine and needs only the behaviour, which Receiver resolves.
void StopAllCoroutinesNative(ScriptingObjectPtr self)
{
    StopAllCoroutines(Receiver(self));
}

bool GetUseGUILayoutNative(ScriptingObjectPtr self)
{
    return Receiver(self).GetUseGUILayout();
}

void SetUseGUILayoutNative(ScriptingObjectPtr self, bool use)
{
    Receiver(self).SetUseGUILayout(use);
}

// Several script names differ from the function names, such as StopCoroutineViaEnumerator_Auto.
// The string is what the script side is matched by, so renaming a function is harmless but
// changing a string is not.
const InternalCallEntry kCorvaneBehaviourNatives[] = {
    {"KestrumEngine.CorvaneBehaviour::Internal_CancelInvokeAll", reinterpret_cast<const void*>(&CancelInvokeAllNative)},
    {"KestrumEngine.CorvaneBehaviour::Internal_IsInvokingAll", reinterpret_cast<const void*>(&IsInvokingAllNative)},
    {"KestrumEngine.CorvaneBehaviour::Invoke", reinterpret_cast<const void*>(&InvokeNative)},
    {"KestrumEngine.CorvaneBehaviour::InvokeRepeating", reinterpret_cast<const void*>(&InvokeRepeatingNative)},
    {"KestrumEngine.CorvaneBehaviour::CancelInvoke", reinterpret_cast<const void*>(&CancelInvokeNative)},
    {"KestrumEngine.CorvaneBehaviour::IsInvoking", reinterpret_cast<const void*>(&IsInvokingNative)},
    {"KestrumEngine.CorvaneBehaviour::StartCoroutine_Auto", reinterpret_cast<const void*>(&StartCoroutineAutoNative)},
    {"KestrumEngine.CorvaneBehaviour::StartCoroutine", reinterpret_cast<const void*>(&StartCoroutineNative)},
    {"KestrumEngine.CorvaneBehaviour::StopCoroutine", reinterpret_cast<const void*>(&StopCoroutineNative)},
    {"KestrumEngine.CorvaneBehaviour::StopCoroutineViaEnumerator_Auto",
     reinterpret_cast<const void*>(&StopCoroutineViaEnumeratorNative)},
    {"KestrumEngine.CorvaneBehaviour::StopCoroutine_Auto", reinterpret_cast<const void*>(&StopCoroutineAutoNative)},
    {"KestrumEngine.CorvaneBehaviour::StopAllCoroutines", reinterpret_cast<const void*>(&StopAllCoroutinesNative)},
    {"KestrumEngine.CorvaneBehaviour::get_useGUILayout", reinterpret_cast<const void*>(&GetUseGUILayoutNative)},
    {"KestrumEngine.CorvaneBehaviour::set_useGUILayout", reinterpret_cast<const void*>(&SetUseGUILayoutNative)},
};
}

InternalCallFamily GetCorvaneBehaviourNatives()
{
    return MakeInternalCallFamily(kCorvaneBehaviourNatives);
}
