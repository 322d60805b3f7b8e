// An audio source's two channel groups: its channels play into the dry group (with the spatializer,
// see AudioSourceSpatializer.cpp), which leads through
// the wet group (where the game object's script filters sit, see AudioSourceFilters.cpp) into the
// audio manager's output group that follows the listener volume, or past the wet group with the
// effects bypassed.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

namespace
{
// Source name given to the log with failed kit calls.
constexpr char kAudioSourceSource[] = "Runtime/Audio/AudioSource";
}

#define SOURCE_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kAudioSourceSource, __LINE__)

void AudioSource::ForgetGroupsOfAnEarlierKit()
{
    AudioManager* manager = GetAudioManagerIfExists();
    // A differing generation means the kit was replaced since the groups were made. The handles
    // are then only cleared, not released, because they belong to the earlier kit. Methods here
    // call this before using a group.
    if (manager == nullptr || manager->GetKitGeneration() != m_GroupsKitGeneration)
    {
        m_dryGroup = m_wetGroup = nullptr;
        m_SpatializerDSP = nullptr;
        m_SpatializerData = nullptr;
    }
}

void AudioSource::SetupGroups()
{
    ForgetGroupsOfAnEarlierKit();
    AudioManager* manager = GetAudioManagerIfExists();
    akit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return;
    // Recorded before the groups are created; otherwise the check in ApplyOutputRouting would take
    // the new handles for those of an earlier kit and clear them.
    m_GroupsKitGeneration = manager->GetKitGeneration();
    // Groups that already exist are kept, so calling this again only fills in what is absent and
    // refreshes the routing.
    if (m_dryGroup == nullptr)
        SOURCE_KIT_LOGGED(system->createChannelGroup("ASrcDryGroup", &m_dryGroup));
    if (m_wetGroup == nullptr)
        SOURCE_KIT_LOGGED(system->createChannelGroup("ASrcWetGroup", &m_wetGroup));
    SetupSpatializer(*system);
    ApplyOutputRouting();
    UpdateAllChannels3D();
}

void AudioSource::ApplyOutputRouting()
{
    ForgetGroupsOfAnEarlierKit();
    AudioManager* manager = GetAudioManagerIfExists();
    if (m_dryGroup == nullptr || m_wetGroup == nullptr || manager == nullptr)
        return;
    akit::ChannelGroup* parent = m_Layout.m_BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume()
                                                                  : manager->GetChannelGroup_FX_UseVolume();
    if (parent == nullptr)
        return;
    akit::ChannelGroup* parentGroup = nullptr;
    SOURCE_KIT_LOGGED(m_dryGroup->getParentGroup(&parentGroup));
    // Bypassing the effects skips the wet group, and with it the script filters, by hanging the
    // dry group directly under the parent.
    akit::ChannelGroup* dryTarget = m_Layout.m_BypassEffects ? parent : m_wetGroup;
    // A group already under its target is left alone, so repeated calls don't rebuild the
    // connection.
    if (parentGroup != dryTarget)
        SOURCE_KIT_LOGGED(dryTarget->addGroup(m_dryGroup));
    SOURCE_KIT_LOGGED(m_wetGroup->getParentGroup(&parentGroup));
    // The wet group stays attached even while bypassed, so turning the bypass off needs only the
    // dry group to move.
    if (parentGroup != parent)
        SOURCE_KIT_LOGGED(parent->addGroup(m_wetGroup));
    UpdateSpatializerActivity(false);
}

void AudioSource::JoinDryGroup(SoundChannelInstance& channel)
{
    ForgetGroupsOfAnEarlierKit();
    // Without a dry group the channel keeps the group it has.
    if (m_dryGroup != nullptr)
        channel.setChannelGroup(m_dryGroup);
}

void AudioSource::ReleaseGroups()
{
    // Clears handles of an earlier kit first, so release is called only on groups of the current
    // one.
    ForgetGroupsOfAnEarlierKit();
    if (m_dryGroup != nullptr)
        SOURCE_KIT_LOGGED(m_dryGroup->release());
    if (m_wetGroup != nullptr)
        SOURCE_KIT_LOGGED(m_wetGroup->release());
    m_dryGroup = m_wetGroup = nullptr;
}
