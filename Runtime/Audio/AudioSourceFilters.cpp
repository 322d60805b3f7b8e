// An audio source and the script audio filters of its game object: they sit at the head of its wet
// group while it plays, and a source without a clip plays the first of them as its sound.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
// Name passed with each failed kit call to the log, together with the call's own text and its line
// number.
constexpr char kSourceFiltersSource[] = "Runtime/Audio/AudioSource";
// Software mixing, 3D, looping.
constexpr uint32_t kFilterChannelMode = 0x52;

// The cast relies on the registration in InitializeClass, which ties this handler to AudioSource's
// own class ID. A filter added while the source already has its groups joins the wet group through
// this message.
void HandleSourceComponentAdded(Object* receiver, int32_t, MessageData*)
{
    static_cast<AudioSource*>(receiver)->MoveFilterDSPsToWetGroup();
}
}

// A macro rather than a function, so that #call yields the text of the kit call and __LINE__ the
// line where it was made.
#define FILTERS_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSourceFiltersSource, __LINE__)

void AudioSource::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleSourceComponentAdded, kOnDidAddComponent.parameterType);
}

void AudioSource::MoveFilterDSPsToWetGroup()
{
    ForgetGroupsOfAnEarlierKit();
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    // Without a wet group there is nothing to attach to, so filters join only once SetupGroups has
    // created one for the current kit.
    if (m_wetGroup == nullptr || gameObject == nullptr)
        return;
    for (akit::DSP* dsp : AudioFilterChain::Collect(*gameObject, true))
    {
        // This filter is the sound itself, generating for the source's channel. Removing it and
        // adding it to the wet group would take it away from that channel.
        if (dsp == m_PlayingDSP)
            continue;
        // The filter may already be in the wet group from an earlier call, so it is detached first
        // and a repeated call does not try to insert it twice.
        FILTERS_KIT_LOGGED(dsp->remove());
        FILTERS_KIT_LOGGED(m_wetGroup->addDSP(dsp, nullptr));
    }
}

void AudioSource::RemoveFilterDSPs()
{
    if (const Kestrum::GameObject* gameObject = GetGameObjectPtr())
    {
        for (akit::DSP* dsp : AudioFilterChain::Collect(*gameObject, false))
            FILTERS_KIT_LOGGED(dsp->remove());
    }
}

void AudioSource::StopPlayingDSP()
{
    if (m_PlayingDSP == nullptr)
        return;
    akit::DSP* dsp = m_PlayingDSP;
    // Cleared before the kit call, so that a second call returns at the check above. The local
    // copy keeps the pointer for the remaining steps.
    m_PlayingDSP = nullptr;
    FILTERS_KIT_LOGGED(dsp->remove());
    // Undoes the claim PlayFilterAsSound made on the filter.
    if (AudioCustomFilter* filter = AudioFilterChain::FilterOf(dsp))
        filter->source = nullptr;
}

void AudioSource::ReleaseResources()
{
    // Playback ends before the filters and groups it runs through are released.
    Stop(true);
    if (const Kestrum::GameObject* gameObject = GetGameObjectPtr())
        AudioFilterChain::Release(*gameObject);
    // Drops handles from an earlier kit, so that the releases below don't act on objects of a kit
    // that has been replaced.
    ForgetGroupsOfAnEarlierKit();
    ReleaseSpatializer();
    ReleaseGroups();
}

bool AudioSource::PlayFilterAsSound()
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    akit::System* system = GetAudioManager().GetKitSystem();
    if (gameObject == nullptr || system == nullptr)
        return false;
    const std::vector<akit::DSP*> dsps = AudioFilterChain::Collect(*gameObject, true);
    AudioCustomFilter* filter = dsps.empty() ? nullptr : AudioFilterChain::FilterOf(dsps.front());
    if (filter == nullptr)
        return false;
    // A filter already serving a listener can't also be a source's sound, so the request is
    // refused before any state has changed.
    if (filter->listener != nullptr)
    {
        WarningStringF(GetInstanceID(), "%s", kFilterUsedByListenerMessage);
        return false;
    }
    akit::DSP* dsp = dsps.front();
    // Both links are set before the kit is asked to play, which lets StopPlayingDSP undo them
    // together if that fails.
    filter->source = this;
    m_PlayingDSP = dsp;
    // MoveFilterDSPsToWetGroup may have put the filter in the wet group; it has to leave before it
    // can become a channel's generator.
    FILTERS_KIT_LOGGED(dsp->remove());
    akit::Channel* kitChannel = nullptr;
    // The channel starts paused, so its mode and frequency are in place before it is heard.
    const int result = system->playDSP(-1, dsp, true, &kitChannel);
    if (result != akit::kOk || kitChannel == nullptr)
    {
        if (result == akit::kErrChannelAlloc)
            WarningStringF(GetInstanceID(), "Ran out of virtual channels. Sound will not be played.");
        else
            ErrorStringF(GetInstanceID(), "Sound could not be played. FMOD Error: %s", akit::ErrorText(result));
        StopPlayingDSP();
        return false;
    }
    FILTERS_KIT_LOGGED(kitChannel->setMode(kFilterChannelMode));
    int rate = 0;
    // A filter has no sample rate of its own as a clip does, so its channel runs at the mixer's
    // output rate.
    FILTERS_KIT_LOGGED(system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    FILTERS_KIT_LOGGED(kitChannel->setFrequency(float(rate)));
    // The wrapper gets an empty sound handle, as no clip stands behind this channel.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    m_Channel->SetFMODChannel(kitChannel);
    m_Channel->SetAudioSource(this);
    return true;
}
