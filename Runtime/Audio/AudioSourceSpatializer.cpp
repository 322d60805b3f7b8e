// An audio source's spatializer: the unit of the plug-in the audio settings name, at the head of
// the source's dry group, placing the source's sound itself from the record the source fills each
// update. It rests while every channel of the source is virtual.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
constexpr char kSpatializerLogSource[] = "Runtime/Audio/AudioSource";
constexpr char kSpatializerNotFoundMessage[] =
    "Audio source failed to initialize audio spatializer. An audio spatializer is specified in the audio project "
    "settings, but the associated plugin was not found or initialized properly. Please make sure that the selected "
    "spatializer is compatible with the target.";
constexpr char kSpatializerFailedMessage[] =
    "Audio source failed to initialize audio spatializer. Please check that the project audio settings and make sure "
    "that the selected spatializer is compatible with the target.";

// A channel that is gone counts as virtual, like one the kit no longer hears.
bool IsVirtualOrGone(const SoundChannel& channel)
{
    if (!channel)
        return true;
    bool isVirtual = true;
    channel->isVirtual(&isVirtual);
    return isVirtual;
}
}

#define SPATIALIZER_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSpatializerLogSource, __LINE__)

AudioEffectDefinitionHolder* AudioManager::GetSpatializerDefinition() const
{
    if (!HasSpatializerPlugin())
        return nullptr;
    AudioEffectDefinitionHolder* holder = FindAudioEffectDefinition(m_SpatializerPlugin.c_str());
    const AudioEffectDefinition* definition = holder != nullptr ? holder->GetDefinition() : nullptr;
    return definition != nullptr && (definition->flags & AudioEffectDefinition::kFlagSpatializer) ? holder : nullptr;
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Layout.m_Spatialize = spatialize ? 1 : 0;
    ForgetGroupsOfAnEarlierKit();
    if (spatialize != (m_SpatializerDSP != nullptr))
        SetupGroups();
}

void AudioSource::SetupSpatializer(akit::System& system)
{
    if (!GetSpatialize())
    {
        ReleaseSpatializer();
        return;
    }
    AudioManager& manager = GetAudioManager();
    if (m_SpatializerDSP != nullptr || !manager.HasSpatializerPlugin())
        return;
    AudioEffectDefinitionHolder* definition = manager.GetSpatializerDefinition();
    if (definition == nullptr)
    {
        WarningStringF(GetInstanceID(), "%s", kSpatializerNotFoundMessage);
        return;
    }
    m_SpatializerDSP = CreateAudioEffectInstance(*definition, &system, nullptr, nullptr, &m_SpatializerData);
    if (m_SpatializerDSP == nullptr)
    {
        m_SpatializerData = nullptr;
        WarningStringF(GetInstanceID(), "%s", kSpatializerFailedMessage);
        return;
    }
    if (m_dryGroup != nullptr)
        SPATIALIZER_KIT_LOGGED(m_dryGroup->addDSP(m_SpatializerDSP, nullptr));
}

void AudioSource::ReleaseSpatializer()
{
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP != nullptr)
        SPATIALIZER_KIT_LOGGED(m_SpatializerDSP->release());
    m_SpatializerDSP = nullptr;
}

void AudioSource::UpdateSpatializerActivity(bool force)
{
    AudioManager* manager = GetAudioManagerIfExists();
    const bool virtualizeEffects = manager != nullptr && manager->GetVirtualizeEffects();
    if (!force && !virtualizeEffects)
        return;
    ForgetGroupsOfAnEarlierKit();
    if (m_SpatializerDSP == nullptr)
        return;
    bool active = true;
    if (virtualizeEffects)
    {
        bool allVirtual = IsVirtualOrGone(m_Channel);
        for (const SoundChannel& shot : m_OneShots)
            allVirtual = allVirtual && IsVirtualOrGone(shot);
        active = !allVirtual;
    }
    SPATIALIZER_KIT_LOGGED(m_SpatializerDSP->setActive(active));
}
