#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
class Coroutine;

// The base of every script component.
class CorvaneBehaviour : public Behaviour
{
    CORVANE_CLASS(CorvaneBehaviour, Behaviour)
    // Calls the named method once after the delay in seconds.
    void Invoke(corvane::String* methodName, float delaySeconds);
    // Calls it after the delay, then every repeat interval.
    void InvokeRepeating(corvane::String* methodName, float delaySeconds, float repeatRate);
    void CancelInvoke() { Internal_CancelInvokeAll(); }
    void CancelInvoke(corvane::String* methodName);
    bool IsInvoking() { return Internal_IsInvokingAll(); }
    bool IsInvoking(corvane::String* methodName);
    void Internal_CancelInvokeAll();
    bool Internal_IsInvokingAll();
    // Runs the enumerator as a coroutine of this behaviour; its first step runs now. The handle,
    // or null when it finished in that step or could not start.
    Coroutine* StartCoroutine(corvane::Object* routine) { return StartCoroutine_Auto(routine); }
    // Calls the named method with the value (none when null) and runs the enumerator it returns.
    Coroutine* StartCoroutine(corvane::String* methodName, corvane::Object* value);
    Coroutine* StartCoroutine(corvane::String* methodName) { return StartCoroutine(methodName, nullptr); }
    Coroutine* StartCoroutine_Auto(corvane::Object* routine);
    // Drops the timed resumptions of the coroutines started under the name and detaches the first.
    void StopCoroutine(corvane::String* methodName);
    void StopCoroutine(corvane::Object* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void StopCoroutineViaEnumerator_Auto(corvane::Object* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();
    bool get_useGUILayout();
    void set_useGUILayout(bool use);
};
}
