#pragma once

#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
// The audio output as a whole: script code hears here when its configuration changed.
class AudioSettings : public corvane::Object
{
    CORVANE_CLASS(AudioSettings, corvane::Object)
    // Takes whether the output device changed.
    class ConfigurationChangedHandler;

    static inline ConfigurationChangedHandler* OnAudioConfigurationChanged = nullptr;

    // Invokes the handler read once, with the flag; nothing without one.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
};

class AudioSettings::ConfigurationChangedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ConfigurationChangedHandler, System::MulticastDelegate)
    void Invoke(bool deviceWasChanged);
};
}
