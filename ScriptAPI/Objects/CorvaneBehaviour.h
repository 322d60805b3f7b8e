#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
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
    bool get_useGUILayout();
    void set_useGUILayout(bool use);
};
}
