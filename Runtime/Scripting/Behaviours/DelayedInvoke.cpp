/*
 * Turns a script's request to run one of its methods later into an entry of the delayed-call
 * manager, and runs the method when that entry falls due. An entry is recognised by the
 * behaviour's instance ID, the shared callback and a private copy of the method name, so
 * cancelling and querying find it by the same key. The copy travels with its entry and is released
 * through FreeMethodName.
 */
#include "Runtime/Scripting/Behaviours/DelayedInvoke.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

#include <cstring>

namespace
{
constexpr MemoryLabel kNameLabel = MemoryLabel::ScriptingNativeRuntime;
// The smallest repeat rate accepted, as script code writes it: 0.00001F.
constexpr float kMinimumRepeatRate = 0.00001f;
constexpr int32_t kInvokeModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate;

void FreeMethodName(void* methodName)
{
    KS_FREE(methodName, kNameLabel);
}

bool SameMethodName(void* userData, void* matchData)
{
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(matchData)) == 0;
}
}

void InvokeDelayed(CorvaneBehaviour& behaviour, const char* methodName, float delaySeconds, float repeatRate)
{
    // Negated so that NaN is refused too: 0 and 0.5 pass, while -1, 0.00001 itself and NaN raise.
    // Checking before the allocation means a refused rate leaves no copy behind.
    if (!(repeatRate > kMinimumRepeatRate || repeatRate == 0.0f))
        RaiseKestrumException("%s", "Invoke repeat rate has to be larger than 0.00001F)");
    const size_t size = std::strlen(methodName) + 1;
    void* copy = KS_MALLOC(size, kNameLabel);
    std::memcpy(copy, methodName, size);
    // The name is copied because the caller's text need not last until the call is due.
    GetDelayedCallManager().CallDelayed(&DelayedInvokeCallback, behaviour.GetInstanceID(), copy, &FreeMethodName,
                                        kInvokeModes, delaySeconds, repeatRate);
}

void DelayedInvokeCallback(Object* behaviour, void* methodName)
{
    auto* scriptBehaviour = static_cast<CorvaneBehaviour*>(behaviour);
    if (scriptBehaviour->GetInstance() != nullptr)
        scriptBehaviour->CallMethodByName(static_cast<const char*>(methodName));
}

void CancelInvokeByName(CorvaneBehaviour& behaviour, const char* methodName)
{
    // SameMethodName only reads the name, so the const_cast is harmless; it compares characters,
    // so any pointer to the same text matches.
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &DelayedInvokeCallback, &SameMethodName,
                                              const_cast<char*>(methodName));
}

void CancelInvokeAll(CorvaneBehaviour& behaviour)
{
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &DelayedInvokeCallback);
}

bool IsInvokingByName(const CorvaneBehaviour& behaviour, const char* methodName)
{
    return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &DelayedInvokeCallback, &SameMethodName,
                                                  const_cast<char*>(methodName));
}

bool IsInvokingAny(const CorvaneBehaviour& behaviour)
{
    return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &DelayedInvokeCallback);
}
