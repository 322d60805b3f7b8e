/*
 * Finds the audio source behind a kit channel through the wrapper in the channel's user data and
 * answers with that source's attenuation, or with a gain of 1 when a link is absent.
 */
#include "Runtime/Audio/AudioSourceRolloff.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundUserData.h"

// The kit's distance goes unused, since the source measures its own to the listener.
float AudioSourceRolloffCallback(akit::Channel* channel, float)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != akit::kOk)
        return 1.0f;
    const SoundChannelInstance* wrapper = SoundUserDataGeneric::Get<SoundChannelInstance>(userData);
    const AudioSource* source = wrapper != nullptr ? wrapper->GetAudioSource() : nullptr;
    // A spatialized source takes its attenuation through its volume instead.
    return source != nullptr && source->GetSpatializerDSP() == nullptr ? source->GetDistanceAttenuation() : 1.0f;
}
