#pragma once

class CorvaneBehaviour;
class Object;

// Invoke and InvokeRepeating: a parameterless method of a behaviour's script, called by name once
// or repeatedly through the delayed-call manager, in the fixed-step and frame passes. Main thread.

// Queues the call after the delay; a repeat rate of 0 runs it once. A repeat rate that is neither 0
// nor above 0.00001 raises KestrumEngine.KestrumException.
void InvokeDelayed(CorvaneBehaviour& behaviour, const char* methodName, float delaySeconds, float repeatRate);
// What a due call runs: the parameterless method of that name in the behaviour's script class or a
// base, its exception logged; nothing, silently, when there is none or no script instance.
void DelayedInvokeCallback(Object* behaviour, void* methodName);

void CancelInvokeByName(CorvaneBehaviour& behaviour, const char* methodName);
void CancelInvokeAll(CorvaneBehaviour& behaviour);
bool IsInvokingByName(const CorvaneBehaviour& behaviour, const char* methodName);
bool IsInvokingAny(const CorvaneBehaviour& behaviour);
