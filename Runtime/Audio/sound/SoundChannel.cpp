#include "Runtime/Audio/sound/SoundChannel.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
constexpr char kSoundChannelSource[] = "Runtime/Audio/sound/SoundChannel";
}

#define CHANNEL_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSoundChannelSource, __LINE__)

uint32_t SoundChannelInstance::GetUserDataTag()
{
    static const uint32_t tag = SoundUserDataGeneric::TagOfTypeName("SoundChannelInstance");
    return tag;
}

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused)
    : m_Volume(1.0f),
      m_OneShotVolumeScale(1.0f),
      m_Pitch(1.0f),
      m_BaseFrequency(1.0f),
      m_SourcePaused(paused),
      m_Flags(0),
      m_UserData{GetUserDataTag(), this, "SoundChannelInstance"},
      m_FMODChannel(nullptr),
      m_Sound(sound),
      m_InstanceLink(this),
      m_PendingLink(this),
      m_ManagerLink(this),
      m_StoppedBeforeStart(false),
      m_SharedData(KS_NEW_ALIGNED(SharedData, MemoryLabel::Audio, 16)(this, MemoryLabel::Audio)),
      m_AudioSource(nullptr)
{
    std::memset(&m_Buffer, 0, sizeof(m_Buffer));
    if (SoundManager* manager = GetSoundManager())
        manager->m_Channels.push_back(m_ManagerLink);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // A kit channel that outlives its wrapper must not call back into it.
    if (m_FMODChannel)
        m_FMODChannel->setUserData(nullptr);
    DetachFromSource();
    m_InstanceLink.RemoveFromList();
    m_PendingLink.RemoveFromList();
    m_ManagerLink.RemoveFromList();
    m_SharedData->Clear();
    m_SharedData->Release();
}

void SoundChannelInstance::SetFMODChannel(akit::Channel* channel)
{
    AssertIsMainThread("void SoundChannelInstance::SetFMODChannel(FMOD::Channel*)");
    m_FMODChannel = channel;
    if (!channel)
        return;
    akit::Channel* fmodchannel = channel;
    CHANNEL_KIT_LOGGED(fmodchannel->setUserData(&m_UserData));
    CHANNEL_KIT_LOGGED(fmodchannel->setCallback(FMODChannelCallback));
    CHANNEL_KIT_LOGGED(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::DetachFromSource()
{
    AudioSource* source = m_AudioSource;
    m_AudioSource = nullptr;
    if (source)
        source->RemoveChannel(SoundChannel(m_SharedData));
}

void SoundChannelInstance::ParameterBuffer::Apply(akit::Channel* channel)
{
    if (pending & kPendingMute)
    {
        CHANNEL_KIT_LOGGED(channel->setMute(mute));
        pending &= ~kPendingMute;
    }
    if (pending & kPendingLoop)
    {
        // A kit that cannot change a sound's loop mode leaves it as it was; nothing to report.
        channel->setMode(loop ? akit::kLoopNormal : akit::kLoopOff);
        pending &= ~kPendingLoop;
    }
    if (pending & kPendingPosition)
    {
        if (channel->setPosition(positionPCM, akit::kTimeUnitPcm) != akit::kErrNotReady)
            pending &= ~kPendingPosition;
    }
    for (int type = 0; type < kDelayTypeCount; ++type)
    {
        if (!(pending & (1u << type)))
            continue;
        CHANNEL_KIT_LOGGED(channel->setDelay(type, delayHigh[type], delayLow[type]));
        pending &= ~(1u << type);
    }
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    AssertIsMainThread("void SoundChannelInstance::ApplyBufferedParameters()");
    if (!m_FMODChannel)
        return;
    m_Buffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

void SoundChannelInstance::UpdateVolume()
{
    AssertIsMainThread("void SoundChannelInstance::UpdateVolume()");
    if (!m_FMODChannel)
        return;
    const float mixVolume = m_Volume * ((m_Flags & 1) ? m_OneShotVolumeScale : 1.0f);
    CHANNEL_KIT_LOGGED(m_FMODChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    AssertIsMainThread("void SoundChannelInstance::UpdatePitch()");
    if (m_FMODChannel)
        CHANNEL_KIT_LOGGED(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    AssertIsMainThread("void SoundChannelInstance::UpdatePauseState()");
    const bool paused = m_SourcePaused;
    if (m_FMODChannel)
        CHANNEL_KIT_LOGGED(m_FMODChannel->setPaused(paused));
}

void SoundChannelInstance::Update()
{
    AssertIsMainThread("void SoundChannelInstance::Update()");
    if (m_FMODChannel && (m_Buffer.pending & kPendingPosition) &&
        m_FMODChannel->setPosition(m_Buffer.positionPCM, akit::kTimeUnitPcm) != akit::kErrNotReady)
        m_Buffer.pending &= ~kPendingPosition;
}

void SoundChannelInstance::Stop()
{
    AssertIsMainThread("void SoundChannelInstance::Stop()");
    if (m_PendingLink.IsInList())
    {
        DetachFromSource();
        m_StoppedBeforeStart = true;
    }
    if (m_FMODChannel)
        CHANNEL_KIT_LOGGED(m_FMODChannel->stop());
}

int SoundChannelInstance::setDelay(int delayType, unsigned int high, unsigned int low)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)");
    if (delayType < 0 || delayType >= kDelayTypeCount)
        return akit::kErrInvalidParam;
    m_Buffer.delayHigh[delayType] = high;
    m_Buffer.delayLow[delayType] = low;
    if (!m_FMODChannel)
    {
        m_Buffer.pending |= 1u << delayType;
        return akit::kOk;
    }
    m_Buffer.pending &= ~(1u << delayType);
    const int result = m_FMODChannel->setDelay(delayType, high, low);
    CHANNEL_KIT_LOGGED(result);
    return result;
}

int SoundChannelInstance::getDelay(int delayType, unsigned int* high, unsigned int* low) const
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE, unsigned int*, unsigned int*)");
    if (delayType < 0 || delayType >= kDelayTypeCount || !high || !low)
        return akit::kErrInvalidParam;
    *high = m_Buffer.delayHigh[delayType];
    *low = m_Buffer.delayLow[delayType];
    return akit::kOk;
}

int SoundChannelInstance::isPlaying(bool* playing)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::isPlaying(bool*)");
    *playing = false;
    if (!m_FMODChannel)
        return akit::kOk;
    const int result = m_FMODChannel->isPlaying(playing);
    CHANNEL_KIT_LOGGED(result);
    return result;
}

int SoundChannelInstance::isVirtual(bool* isVirtual)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::isVirtual(bool*)");
    *isVirtual = true;
    if (!m_FMODChannel)
        return akit::kOk;
    const int result = m_FMODChannel->isVirtual(isVirtual);
    CHANNEL_KIT_LOGGED(result);
    return result;
}

int SoundChannelInstance::setMute(bool mute)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setMute(bool)");
    m_Buffer.mute = mute;
    if (!m_FMODChannel)
    {
        m_Buffer.pending |= kPendingMute;
        return akit::kOk;
    }
    m_Buffer.pending &= ~kPendingMute;
    const int result = m_FMODChannel->setMute(mute);
    CHANNEL_KIT_LOGGED(result);
    return result;
}

int SoundChannelInstance::SetLoop(bool loop)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::SetLoop(bool)");
    m_Buffer.loop = loop;
    if (!m_FMODChannel)
    {
        m_Buffer.pending |= kPendingLoop;
        return akit::kOk;
    }
    m_Buffer.pending &= ~kPendingLoop;
    const int result = m_FMODChannel->setMode(loop ? akit::kLoopNormal : akit::kLoopOff);
    CHANNEL_KIT_LOGGED(result);
    return result;
}

int SoundChannelInstance::SetPositionPCM(unsigned int samples)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Buffer.positionPCM = samples;
    m_Buffer.pending |= kPendingPosition;
    if (m_FMODChannel && m_FMODChannel->setPosition(samples, akit::kTimeUnitPcm) != akit::kErrNotReady)
        m_Buffer.pending &= ~kPendingPosition;
    return akit::kOk;
}

int SoundChannelInstance::FMODChannelCallback(akit::Channel* fmodchannel, int type, void*, void*)
{
    void* userData = nullptr;
    CHANNEL_KIT_LOGGED(fmodchannel->getUserData((void**)&userData));
    SoundChannelInstance* channel = SoundUserDataGeneric::Get<SoundChannelInstance>(userData);
    if (!channel || type != akit::kChannelCallbackEnd)
        return akit::kOk;
    CHANNEL_KIT_LOGGED(fmodchannel->setUserData(NULL));
    // The kit channel is gone once this returns.
    channel->m_FMODChannel = nullptr;
    if (channel->m_Sound.IsStream())
        channel->m_Sound.ReleaseFromClip();
    KS_DELETE(channel, MemoryLabel::Audio);
    return akit::kOk;
}

SoundChannel::SoundChannel(SoundChannelInstance::SharedData* shared) : m_Shared(shared)
{
    if (m_Shared)
        m_Shared->AddRef();
}

SoundChannel::SoundChannel(const SoundChannel& other) : SoundChannel(other.m_Shared) {}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    if (other.m_Shared)
        other.m_Shared->AddRef();
    if (m_Shared)
        m_Shared->Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Shared)
        m_Shared->Release();
}

SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SoundChannelInstance* instance = KS_NEW(SoundChannelInstance, MemoryLabel::Audio)(sound, paused);
    return SoundChannel(instance->GetSharedData());
}

SoundChannelInstance* SoundChannel::operator->() const
{
    AssertIsMainThread("SoundChannelInstance* SoundChannel::operator->() const");
    return m_Shared ? m_Shared->GetObject() : nullptr;
}
