#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class Object;

// The engine's fixed script messages, by their index in a class's method table. Registered
// engine messages follow at kScriptFixedMessageCount + message ID.
enum ScriptMessageIndex : int32_t
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    // Start and Main as plain methods; a coroutine form leaves these empty.
    kScriptStartPlain = 4,
    kScriptMainPlain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    // Start and Main, coroutines allowed: the entries the start step calls.
    kScriptStart = 10,
    kScriptMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    // Filled by the animator module at start-up.
    kScriptOnStateEnter = 21,
    kScriptOnStateMachineExit = 27,
    kScriptFixedMessageCount = 28,
    // One more name slot than entries; the last stays empty.
    kScriptMessageSlotCount = 29,
};

// Decides whether a class's method may serve a message: the method when acceptable, else null.
// behaviour is the log context (may be null).
typedef ScriptingMethodPtr (*ScriptMethodValidator)(ScriptingMethodPtr method, ScriptingClassPtr klass,
                                                    Object* behaviour);

// The name of a fixed message slot, null when the slot is empty.
const char* GetScriptMessageName(int index);
ScriptMethodValidator GetScriptMessageValidator(int index);
// Fills a name slot and its validator; modules call it at start-up, before any cache is built.
void RegisterScriptMessage(int index, ScriptMethodValidator validator, const char* name);

// True when the method takes exactly count parameters and each parameter's class is the core
// library's Object or a base of the expected class; otherwise logs why and returns false.
bool CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                 int count, Object* behaviour);
bool CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first,
                                 ScriptingClassPtr second, Object* behaviour);

// Logs one error of a cache build: file "Runtime/Scripting/CorvaneScriptCache", the behaviour's
// instance ID as context and the script manager's instance ID as identifier.
void LogScriptCacheError(Object* behaviour, const char* message);

// True when the method's declared return type is exactly the core library's IEnumerator
// ("System.Collections"), so that its result may run as a coroutine.
bool MethodReturnsEnumerator(ScriptingMethodPtr method);
// The core library's IEnumerator interface.
ScriptingClassPtr GetEnumeratorInterface();
