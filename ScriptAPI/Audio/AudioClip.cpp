/*
 * Connects audio clips with script code in both directions. The length is fetched by an internal
 * call, while sample reading and seeking come in through the two _Internal methods, which pass
 * them to the delegate stored in the clip, if there is one.
 */
#include "ScriptAPI/Audio/AudioClip.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <atomic>

namespace KestrumEngine
{
void AudioClip::PCMReaderCallback::Invoke(corvane::Array<float>* data)
{
    // An array is a reference object, so its pointer is itself the argument.
    void* arguments[] = {data};
    MulticastDelegate::InvokeInto(arguments, nullptr);
}

void AudioClip::PCMSetPositionCallback::Invoke(int32_t position)
{
    // A plain value is passed by address instead. It points at this call's own parameter, so it
    // must not be kept after the call returns.
    void* arguments[] = {&position};
    MulticastDelegate::InvokeInto(arguments, nullptr);
}

float AudioClip::get_length()
{
    return KS_INTERNAL_CALL("KestrumEngine.AudioClip::get_length()", float(AudioClip*))(this);
}

// The kit's threads call these while script code may set the fields: one relaxed read each.
void AudioClip::InvokePCMReaderCallback_Internal(corvane::Array<float>* data)
{
    // The test and the call use the same local pointer, so a field cleared in between cannot turn
    // the call into one on null.
    if (PCMReaderCallback* callback = std::atomic_ref(m_PCMReaderCallback).load(std::memory_order_relaxed))
        callback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (PCMSetPositionCallback* callback = std::atomic_ref(m_PCMSetPositionCallback).load(std::memory_order_relaxed))
        callback->Invoke(position);
}

using corvane::NestedIn;

// The delegates' Invoke is registered by signature only, as an abstract method, and NestedIn ties
// both classes to AudioClip.
CORVANE_DEFINE_CLASS(AudioClip::PCMReaderCallback, KestrumEngineAssembly, "KestrumEngine", "PCMReaderCallback",
                     corvane::kClassNestedPublic | corvane::kClassSealed, NestedIn<AudioClip>(),
                     corvane::AbstractMethod<void(corvane::Array<float>*)>("Invoke"))
CORVANE_DEFINE_CLASS(AudioClip::PCMSetPositionCallback, KestrumEngineAssembly, "KestrumEngine",
                     "PCMSetPositionCallback", corvane::kClassNestedPublic | corvane::kClassSealed,
                     NestedIn<AudioClip>(), corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(AudioClip, KestrumEngineAssembly, "KestrumEngine", "AudioClip",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_PCMReaderCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PCMSetPositionCallback, corvane::kFieldPrivate), CORVANE_METHOD(get_length),
                     CORVANE_METHOD(InvokePCMReaderCallback_Internal),
                     CORVANE_METHOD(InvokePCMSetPositionCallback_Internal))
}
