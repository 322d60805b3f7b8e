/*
 * Passes delayed calls, coroutine control and the GUI layout switch from a script behaviour to the
 * engine. The C++ side keeps no timers and no list of running coroutines: each method hands over
 * the behaviour and its arguments, and the engine answers for that behaviour. Delayed calls are
 * known by method name, while a coroutine can be stopped by name, by its enumerator or by its
 * Coroutine object. The class table at the end gives these routes their script names.
 */
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// The method is given by its name as text, so renaming a script method without changing this
// string is not caught when compiling.
void CorvaneBehaviour::Invoke(corvane::String* methodName, float delaySeconds)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::Invoke(System.String,System.Single)",
                     void(CorvaneBehaviour*, corvane::String*, float))
    (this, methodName, delaySeconds);
}

void CorvaneBehaviour::InvokeRepeating(corvane::String* methodName, float delaySeconds, float repeatRate)
{
    // The delay goes before the repeat rate. Both are floats, so swapping them would still compile
    // and silently change the timing.
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::InvokeRepeating(System.String,System.Single,System.Single)",
                     void(CorvaneBehaviour*, corvane::String*, float, float))
    (this, methodName, delaySeconds, repeatRate);
}

// Takes the same name that was given to Invoke or InvokeRepeating; cancelling without regard to
// the name is a separate engine call.
void CorvaneBehaviour::CancelInvoke(corvane::String* methodName)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::CancelInvoke(System.String)",
                     void(CorvaneBehaviour*, corvane::String*))
    (this, methodName);
}

// Asks about one method name; Internal_IsInvokingAll is the question without a name.
bool CorvaneBehaviour::IsInvoking(corvane::String* methodName)
{
    return KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::IsInvoking(System.String)",
                            bool(CorvaneBehaviour*, corvane::String*))(this, methodName);
}

// Has an engine function of its own that takes no name, so a null name need not stand for "all".
void CorvaneBehaviour::Internal_CancelInvokeAll()
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::Internal_CancelInvokeAll()", void(CorvaneBehaviour*))(this);
}

bool CorvaneBehaviour::Internal_IsInvokingAll()
{
    return KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::Internal_IsInvokingAll()", bool(CorvaneBehaviour*))(this);
}

// Starts a coroutine by method name and hands it one value, which is passed on unchanged even when
// null. The returned object is what StopCoroutine_Auto takes.
Coroutine* CorvaneBehaviour::StartCoroutine(corvane::String* methodName, corvane::Object* value)
{
    return KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StartCoroutine(System.String,System.Object)",
                            Coroutine * (CorvaneBehaviour*, corvane::String*, corvane::Object*))(this, methodName,
                                                                                                 value);
}

// The parameter is a plain object here, but the engine signature asks for an IEnumerator. Nothing
// in this method checks that, so the caller must pass an enumerator.
Coroutine* CorvaneBehaviour::StartCoroutine_Auto(corvane::Object* routine)
{
    return KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)",
                            Coroutine * (CorvaneBehaviour*, corvane::Object*))(this, routine);
}

// Stops by method name, the counterpart of starting by name.
void CorvaneBehaviour::StopCoroutine(corvane::String* methodName)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StopCoroutine(System.String)",
                     void(CorvaneBehaviour*, corvane::String*))
    (this, methodName);
}

// Takes the enumerator object itself, not the Coroutine returned when it was started. As with
// starting, the declared type is wider than the IEnumerator that the engine signature names.
void CorvaneBehaviour::StopCoroutineViaEnumerator_Auto(corvane::Object* routine)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)",
                     void(CorvaneBehaviour*, corvane::Object*))
    (this, routine);
}

// Stops by the object that a start call returned. The three stop routes have different engine
// functions, so the argument's kind decides which one is right.
void CorvaneBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StopCoroutine_Auto(KestrumEngine.Coroutine)",
                     void(CorvaneBehaviour*, Coroutine*))
    (this, routine);
}

// Needs no name or handle; the behaviour passed as the argument sets the scope.
void CorvaneBehaviour::StopAllCoroutines()
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::StopAllCoroutines()", void(CorvaneBehaviour*))(this);
}

// Read from the engine on each call, so it reflects the last value the engine holds.
bool CorvaneBehaviour::get_useGUILayout()
{
    return KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::get_useGUILayout()", bool(CorvaneBehaviour*))(this);
}

void CorvaneBehaviour::set_useGUILayout(bool use)
{
    KS_INTERNAL_CALL("KestrumEngine.CorvaneBehaviour::set_useGUILayout(System.Boolean)", void(CorvaneBehaviour*, bool))
    (this, use);
}
}

using KestrumEngine::Coroutine;
using KestrumEngine::CorvaneBehaviour;

// The casts separate overloads that share a script name: CancelInvoke and IsInvoking with and
// without a method name, StartCoroutine from an enumerator, a name, or a name and value, and
// StopCoroutine by name, enumerator or Coroutine. Since the enumerator forms take a plain object,
// the parameter type in the cast is what tells them from the string forms. A new overload needs
// its own entry with its own cast, and adding one to a name listed without a cast makes that entry
// ambiguous.
CORVANE_DEFINE_CLASS(
    KestrumEngine::CorvaneBehaviour, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CorvaneBehaviour",
    corvane::kClassPublic, CORVANE_METHOD(Invoke), CORVANE_METHOD(InvokeRepeating),
    CORVANE_METHOD_NAMED("CancelInvoke", static_cast<void (CorvaneBehaviour::*)()>(&CorvaneBehaviour::CancelInvoke)),
    CORVANE_METHOD_NAMED("CancelInvoke",
                         static_cast<void (CorvaneBehaviour::*)(corvane::String*)>(&CorvaneBehaviour::CancelInvoke)),
    CORVANE_METHOD_NAMED("IsInvoking", static_cast<bool (CorvaneBehaviour::*)()>(&CorvaneBehaviour::IsInvoking)),
    CORVANE_METHOD_NAMED("IsInvoking",
                         static_cast<bool (CorvaneBehaviour::*)(corvane::String*)>(&CorvaneBehaviour::IsInvoking)),
    CORVANE_METHOD(Internal_CancelInvokeAll), CORVANE_METHOD(Internal_IsInvokingAll), CORVANE_METHOD(get_useGUILayout),
    CORVANE_METHOD(set_useGUILayout),
    CORVANE_METHOD_NAMED("StartCoroutine", static_cast<Coroutine* (CorvaneBehaviour::*)(corvane::Object*)>(
                                               &CorvaneBehaviour::StartCoroutine)),
    CORVANE_METHOD_NAMED("StartCoroutine",
                         static_cast<Coroutine* (CorvaneBehaviour::*)(corvane::String*, corvane::Object*)>(
                             &CorvaneBehaviour::StartCoroutine)),
    CORVANE_METHOD_NAMED("StartCoroutine", static_cast<Coroutine* (CorvaneBehaviour::*)(corvane::String*)>(
                                               &CorvaneBehaviour::StartCoroutine)),
    CORVANE_METHOD(StartCoroutine_Auto),
    CORVANE_METHOD_NAMED("StopCoroutine",
                         static_cast<void (CorvaneBehaviour::*)(corvane::String*)>(&CorvaneBehaviour::StopCoroutine)),
    CORVANE_METHOD_NAMED("StopCoroutine",
                         static_cast<void (CorvaneBehaviour::*)(corvane::Object*)>(&CorvaneBehaviour::StopCoroutine)),
    CORVANE_METHOD_NAMED("StopCoroutine",
                         static_cast<void (CorvaneBehaviour::*)(Coroutine*)>(&CorvaneBehaviour::StopCoroutine)),
    CORVANE_METHOD(StopCoroutineViaEnumerator_Auto), CORVANE_METHOD(StopCoroutine_Auto),
    CORVANE_METHOD(StopAllCoroutines))
