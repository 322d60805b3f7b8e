/*
 * Passes a change of the audio configuration on to the script handler held in a static field, and
 * registers both classes.
 */
#include "ScriptAPI/Audio/AudioSettings.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

#include <atomic>

namespace KestrumEngine
{
void AudioSettings::ConfigurationChangedHandler::Invoke(bool deviceWasChanged)
{
    // The flag is a plain value, so its address is passed.
    void* arguments[] = {&deviceWasChanged};
    MulticastDelegate::InvokeInto(arguments, nullptr);
}

void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // One load into a local keeps the null test and the call on the same handler.
    if (ConfigurationChangedHandler* handler =
            std::atomic_ref(OnAudioConfigurationChanged).load(std::memory_order_relaxed))
        handler->Invoke(deviceWasChanged);
}

// AudioSettings is both sealed and abstract: it has no instances, only static members.
CORVANE_DEFINE_CLASS(AudioSettings::ConfigurationChangedHandler, KestrumEngineAssembly, "KestrumEngine",
                     "ConfigurationChangedHandler", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<AudioSettings>(), corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(AudioSettings, KestrumEngineAssembly, "KestrumEngine", "AudioSettings",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassAbstract,
                     CORVANE_STATIC_FIELD(OnAudioConfigurationChanged, corvane::kFieldPublic),
                     CORVANE_METHOD(InvokeOnAudioConfigurationChanged))
}
