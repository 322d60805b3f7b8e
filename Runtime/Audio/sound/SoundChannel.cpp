/*
 * Keeps an engine-side record of a sound channel that can be configured before a kit channel
 * exists, and forwards its settings once one does. Setters store each value in a buffer and either
 * call the attached kit channel at once or set a pending bit. SetFMODChannel ties the two together
 * and replays the pending values, followed by volume, pitch and pause. Update retries a seek that
 * the kit was not ready to take. The kit's end event comes back through FMODChannelCallback, which
 * deletes the wrapper, so outside code holds it through the weak SoundChannel handle.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundMainThread.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char kSoundChannelSource[] = "Runtime/Audio/sound/SoundChannel";
}

// The argument is evaluated once, and its source text is logged with the line. Wrapping a stored
// result therefore logs only the variable's name, not the kit call that produced it.
#define CHANNEL_KIT_LOGGED(call) LogAudioKitFailure((call), #call, kSoundChannelSource, __LINE__)

uint32_t SoundChannelInstance::GetUserDataTag()
{
    // Computed on the first call and then shared by every instance, so the tag put into m_UserData
    // is the same for each wrapper.
    static const uint32_t tag = SoundUserDataGeneric::TagOfTypeName("SoundChannelInstance");
    return tag;
}

// Nothing here touches the kit: the wrapper starts without a channel, and the paused flag is just
// kept until SetFMODChannel pushes it. m_UserData carries the tag and this pointer, which is how
// the static callback finds its way back to the wrapper.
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
    // Zeroing the buffer also clears its pending mask, so a fresh wrapper pushes none of the
    // buffered values on attach unless a setter has marked them.
    std::memset(&m_Buffer, 0, sizeof(m_Buffer));
    if (SoundManager* manager = GetSoundManager())
        manager->m_Channels.push_back(m_ManagerLink);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // A kit channel that outlives its wrapper must not call back into it.
    if (m_FMODChannel)
        m_FMODChannel->setUserData(nullptr);
    // Must run before the shared data is cleared: the source is handed a handle built on that data
    // and can still resolve it to this object while removing the channel.
    DetachFromSource();
    m_InstanceLink.RemoveFromList();
    m_PendingLink.RemoveFromList();
    m_ManagerLink.RemoveFromList();
    // Clearing comes before the release because handles may keep the shared data alive longer than
    // the wrapper; they then find no object instead of a dangling pointer.
    m_SharedData->Clear();
    m_SharedData->Release();
}

void SoundChannelInstance::SetFMODChannel(akit::Channel* channel)
{
    AssertIsMainThread("void SoundChannelInstance::SetFMODChannel(FMOD::Channel*)");
    // Null only drops the pointer: nothing is undone on the former kit channel, and the setters go
    // back to buffering.
    m_FMODChannel = channel;
    if (!channel)
        return;
    akit::Channel* fmodchannel = channel;
    // The user data is set before the callback is installed, so an event that arrives straight
    // away can already find this wrapper.
    CHANNEL_KIT_LOGGED(fmodchannel->setUserData(&m_UserData));
    CHANNEL_KIT_LOGGED(fmodchannel->setCallback(FMODChannelCallback));
    // The sound's own frequency must be read before the parameters are applied, because
    // UpdatePitch overwrites the kit's frequency with a multiple of this value. Read afterwards,
    // it would already contain the pitch.
    CHANNEL_KIT_LOGGED(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::DetachFromSource()
{
    // The member is cleared before the source is told, so a nested call back into this function
    // finds no source and does not remove the channel twice.
    AudioSource* source = m_AudioSource;
    m_AudioSource = nullptr;
    if (source)
        source->RemoveChannel(SoundChannel(m_SharedData));
}

// Each block pushes one marked value and clears its bit whether or not the kit accepted it, so a
// failed call is logged and not repeated. The sample position is the exception.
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
        // Only a "not ready" answer keeps the bit, leaving the seek for Update to retry. Any other
        // result, including a different error, ends the attempt.
        if (channel->setPosition(positionPCM, akit::kTimeUnitPcm) != akit::kErrNotReady)
            pending &= ~kPendingPosition;
    }
    if (pending & kPendingGroup)
    {
        CHANNEL_KIT_LOGGED(channel->setChannelGroup(group));
        pending &= ~kPendingGroup;
    }
    if (pending & kPendingPriority)
    {
        CHANNEL_KIT_LOGGED(channel->setPriority(priority));
        pending &= ~kPendingPriority;
    }
    if (pending & kPendingReverb)
    {
        const akit::ReverbChannelProperties reverbproperties{reverb[0], reverb[1], unsigned(reverb[2]), reverb[3]};
        CHANNEL_KIT_LOGGED(channel->setReverbProperties(&reverbproperties));
        pending &= ~kPendingReverb;
    }
    // Type 0 is kept but never pushed: the kit has no such delay.
    for (int type = 1; type < kDelayTypeCount; ++type)
    {
        // The low bit alone decides, but both bits of the type are cleared. For type 2 the test is
        // on 0x4 and the clear removes 0x44, the pair that setDelay marked.
        if (!(pending & (1u << type)))
            continue;
        CHANNEL_KIT_LOGGED(channel->setDelay(type, delayHigh[type], delayLow[type]));
        pending &= ~((1u << type) | (1u << (4 + type)));
    }
    if (pending & kPendingPan)
    {
        CHANNEL_KIT_LOGGED(channel->setPan(pan));
        pending &= ~kPendingPan;
    }
    // The kit takes both vectors in one call, so the position bit stands for the pair. If no
    // velocity was ever set, the zeros from the constructor are sent.
    if (pending & kPending3DPosition)
    {
        const akit::Vector pos{position[0], position[1], position[2]};
        const akit::Vector vel{velocity[0], velocity[1], velocity[2]};
        CHANNEL_KIT_LOGGED(channel->set3DAttributes(&pos, &vel));
        pending &= ~(kPending3DPosition | kPending3DVelocity);
    }
    if (pending & kPendingDopplerLevel)
    {
        CHANNEL_KIT_LOGGED(channel->set3DDopplerLevel(dopplerLevel));
        pending &= ~kPendingDopplerLevel;
    }
    // The setter marks both distance bits together, so testing the minimum's bit is enough for the
    // pair.
    if (pending & kPendingMinDistance)
    {
        CHANNEL_KIT_LOGGED(channel->set3DMinMaxDistance(minDistance, maxDistance));
        pending &= ~(kPendingMinDistance | kPendingMaxDistance);
    }
    if (pending & kPendingPanLevel)
    {
        CHANNEL_KIT_LOGGED(channel->set3DPanLevel(panLevel));
        pending &= ~kPendingPanLevel;
    }
    if (pending & kPendingSpread)
    {
        CHANNEL_KIT_LOGGED(channel->set3DSpread(spread));
        pending &= ~kPendingSpread;
    }
}

// Common path of the setters, which write the value into m_Buffer before calling it, so that a
// later Apply finds the value there. The call text and line are passed in because the kit call
// sits inside a lambda; the log then points at the setter instead of this template.
template<typename Call>
int SoundChannelInstance::PushOrBuffer(uint32_t bit, const char* callText, int line, Call call)
{
    if (!m_FMODChannel)
    {
        m_Buffer.pending |= bit;
        return akit::kOk;
    }
    // The direct call carries the newest value, so an older pending mark is dropped. It is dropped
    // before the result is known, which means a failure is returned and logged but not retried.
    m_Buffer.pending &= ~bit;
    const int result = call(m_FMODChannel);
    LogAudioKitFailure(result, callText, kSoundChannelSource, line);
    return result;
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    AssertIsMainThread("void SoundChannelInstance::ApplyBufferedParameters()");
    if (!m_FMODChannel)
        return;
    m_Buffer.Apply(m_FMODChannel);
    // Volume, pitch and pause have no pending bits, so they are pushed on every attach. Pause goes
    // last: a kit channel handed over paused does not start until its other settings are in place.
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_AudioSource)
        m_AudioSource->UpdateSpatializerActivity(false);
}

void SoundChannelInstance::UpdateVolume()
{
    AssertIsMainThread("void SoundChannelInstance::UpdateVolume()");
    if (!m_FMODChannel)
        return;
    // The one-shot scale counts only while bit 0 of m_Flags is set. With a volume of 0.5 and a
    // scale of 0.5, the kit gets 0.25 with the bit set and 0.5 without it.
    const float mixVolume = m_Volume * ((m_Flags & 1) ? m_OneShotVolumeScale : 1.0f);
    CHANNEL_KIT_LOGGED(m_FMODChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    AssertIsMainThread("void SoundChannelInstance::UpdatePitch()");
    // Pitch is a ratio on the frequency read at attach: 1.5 on a 44100 Hz sound sets 66150 Hz.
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
    // The seek is the one buffered value that can stay pending with a channel attached, so it is
    // the only one retried here. The bit stays set until the kit answers something other than "not
    // ready".
    if (m_FMODChannel && (m_Buffer.pending & kPendingPosition) &&
        m_FMODChannel->setPosition(m_Buffer.positionPCM, akit::kTimeUnitPcm) != akit::kErrNotReady)
        m_Buffer.pending &= ~kPendingPosition;
}

void SoundChannelInstance::Stop()
{
    AssertIsMainThread("void SoundChannelInstance::Stop()");
    // A wrapper still waiting in the pending list may have no kit channel to stop, so the stop is
    // recorded in a flag and the source lets go of it now.
    if (m_PendingLink.IsInList())
    {
        DetachFromSource();
        m_StoppedBeforeStart = true;
    }
    // Keep this last: the kit's end event deletes the wrapper, so no member may be used after a
    // stop that raises it.
    if (m_FMODChannel)
        CHANNEL_KIT_LOGGED(m_FMODChannel->stop());
}

int SoundChannelInstance::setDelay(int delayType, unsigned int high, unsigned int low)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)");
    // Valid types are 0 to 3. The check must come before the buffer writes, since the type is used
    // as an array index.
    if (delayType < 0 || delayType >= kDelayTypeCount)
        return akit::kErrInvalidParam;
    m_Buffer.delayHigh[delayType] = high;
    m_Buffer.delayLow[delayType] = low;
    // Each type owns two bits, one for each half of the delay: type 1 marks bits 1 and 5, which is
    // 0x22.
    return PushOrBuffer((1u << delayType) | (1u << (4 + delayType)),
                        "m_FMODChannel->setDelay(delaytype, delayhi, delaylo)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setDelay(delayType, high, low); });
}

// Answers from the buffer alone, which setDelay fills with or without a kit channel. It therefore
// returns the last value requested, even if the kit refused it.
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
    // A sound still waiting for its kit channel counts as not playing, and that is reported as
    // success.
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
    return PushOrBuffer(kPendingMute, "m_FMODChannel->setMute(mute)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setMute(mute); });
}

int SoundChannelInstance::SetLoop(bool loop)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::SetLoop(bool)");
    m_Buffer.loop = loop;
    return PushOrBuffer(
        kPendingLoop, "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)", __LINE__,
        [&](akit::Channel* channel) { return channel->setMode(loop ? akit::kLoopNormal : akit::kLoopOff); });
}

int SoundChannelInstance::set3DAttributes(const akit::Vector* position, const akit::Vector* velocity)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR*, const FMOD_VECTOR*)");
    // Only the vectors actually passed are marked, so giving one alone leaves the other's buffered
    // value and pending bit as they were.
    uint32_t bits = 0;
    if (position)
    {
        std::memcpy(m_Buffer.position, position, sizeof(m_Buffer.position));
        bits |= kPending3DPosition;
    }
    if (velocity)
    {
        std::memcpy(m_Buffer.velocity, velocity, sizeof(m_Buffer.velocity));
        bits |= kPending3DVelocity;
    }
    return PushOrBuffer(bits, "m_FMODChannel->set3DAttributes(pos, vel)", __LINE__,
                        [&](akit::Channel* channel) { return channel->set3DAttributes(position, velocity); });
}

int SoundChannelInstance::set3DPanLevel(float level)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::set3DPanLevel(float)");
    m_Buffer.panLevel = level;
    return PushOrBuffer(kPendingPanLevel, "m_FMODChannel->set3DPanLevel(panlevel)", __LINE__,
                        [&](akit::Channel* channel) { return channel->set3DPanLevel(std::clamp(level, 0.0f, 1.0f)); });
}

int SoundChannelInstance::set3DSpread(float angle)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::set3DSpread(float)");
    m_Buffer.spread = angle;
    // On an attached channel 370 arrives as 360: the angle is clamped, not wrapped round to 10.
    return PushOrBuffer(kPendingSpread, "m_FMODChannel->set3DSpread(spread)", __LINE__,
                        [&](akit::Channel* channel) { return channel->set3DSpread(std::clamp(angle, 0.0f, 360.0f)); });
}

int SoundChannelInstance::set3DDopplerLevel(float level)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float)");
    m_Buffer.dopplerLevel = level;
    return PushOrBuffer(kPendingDopplerLevel, "m_FMODChannel->set3DDopplerLevel(dopplerlevel)", __LINE__,
                        [&](akit::Channel* channel) { return channel->set3DDopplerLevel(level); });
}

int SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float, float)");
    m_Buffer.minDistance = minDistance;
    m_Buffer.maxDistance = maxDistance;
    return PushOrBuffer(kPendingMinDistance | kPendingMaxDistance,
                        "m_FMODChannel->set3DMinMaxDistance(minDist, maxDist)", __LINE__, [&](akit::Channel* channel) {
                            // The maximum is compared with the already raised minimum, so the pair
                            // sent here is never inverted: -1 and -5 become 0 and 0, while 3 and 1
                            // become 3 and 3.
                            const float nearest = std::max(minDistance, 0.0f);
                            return channel->set3DMinMaxDistance(nearest, std::max(maxDistance, nearest));
                        });
}

int SoundChannelInstance::setPan(float pan)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setPan(float)");
    m_Buffer.pan = pan;
    return PushOrBuffer(kPendingPan, "m_FMODChannel->setPan(pan)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setPan(pan); });
}

int SoundChannelInstance::setPriority(int priority)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setPriority(int)");
    m_Buffer.priority = priority;
    return PushOrBuffer(kPendingPriority, "m_FMODChannel->setPriority(priority)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setPriority(priority); });
}

int SoundChannelInstance::setChannelGroup(akit::ChannelGroup* group)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup*)");
    m_Buffer.group = group;
    return PushOrBuffer(kPendingGroup, "m_FMODChannel->setChannelGroup(group)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setChannelGroup(group); });
}

int SoundChannelInstance::setReverbProperties(const akit::ReverbChannelProperties* properties)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES*)");
    if (properties)
    {
        m_Buffer.reverb[0] = properties->direct;
        m_Buffer.reverb[1] = properties->room;
        // The flags share an int array with the other three values and are cast back to unsigned
        // when read.
        m_Buffer.reverb[2] = int(properties->flags);
        m_Buffer.reverb[3] = properties->connectionPoint;
    }
    return PushOrBuffer(kPendingReverb, "m_FMODChannel->setReverbProperties(reverbproperties)", __LINE__,
                        [&](akit::Channel* channel) { return channel->setReverbProperties(properties); });
}

int SoundChannelInstance::getReverbProperties(akit::ReverbChannelProperties* properties)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES*)");
    if (!properties)
        return akit::kErrInvalidParam;
    *properties = {m_Buffer.reverb[0], m_Buffer.reverb[1], unsigned(m_Buffer.reverb[2]), m_Buffer.reverb[3]};
    if (!m_FMODChannel)
        return akit::kOk;
    const int result = m_FMODChannel->getReverbProperties(properties);
    LogAudioKitFailure(result, "m_FMODChannel->getReverbProperties(reverbproperties)", kSoundChannelSource, __LINE__);
    return result;
}

int SoundChannelInstance::SetPositionPCM(unsigned int samples)
{
    AssertIsMainThread("FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int)");
    m_Buffer.positionPCM = samples;
    // Marked first and cleared only if the kit takes the seek, so a missing channel and a "not
    // ready" answer end in the same pending state. A newer seek replaces the stored sample, so
    // only the latest one is retried.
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
    // With no wrapper behind the kit channel, the event is ignored and reported as success.
    if (!channel)
        return akit::kOk;
    if (type == akit::kChannelCallbackVirtualVoice)
    {
        // The source's spatializer rests while every channel of it is virtual.
        if (channel->m_AudioSource)
            channel->m_AudioSource->UpdateSpatializerActivity(false);
        return akit::kOk;
    }
    if (type != akit::kChannelCallbackEnd)
        return akit::kOk;
    // Done while the source still has this channel attached; the detaching happens later, in the
    // destructor.
    if (channel->m_AudioSource)
        channel->m_AudioSource->UpdateSpatializerActivity(false);
    // Cuts the link from the kit channel to the wrapper before the wrapper is deleted. Clearing
    // m_FMODChannel next keeps the destructor from calling the ended channel.
    CHANNEL_KIT_LOGGED(fmodchannel->setUserData(NULL));
    // The kit channel is gone once this returns.
    channel->m_FMODChannel = nullptr;
    // A stream's sound is released from its clip here because m_Sound is a member and goes away
    // with the wrapper.
    if (channel->m_Sound.IsStream())
        channel->m_Sound.ReleaseFromClip();
    // The destructor detaches the source, leaves the lists and empties the handles. Nothing may
    // use the wrapper after this line.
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
    // The new reference is taken before the old one is dropped, so assigning a handle to itself
    // cannot release the last reference in between.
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

// The returned handle does not own the wrapper: letting it go releases only the shared data, and
// the wrapper lives on until it is deleted, as the end event does.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SoundChannelInstance* instance = KS_NEW(SoundChannelInstance, MemoryLabel::Audio)(sound, paused);
    return SoundChannel(instance->GetSharedData());
}

SoundChannelInstance* SoundChannel::operator->() const
{
    AssertIsMainThread("SoundChannelInstance* SoundChannel::operator->() const");
    // An empty handle gives null here, so test it with IsValid before calling through the arrow,
    // especially after anything that may have ended the channel.
    return m_Shared ? m_Shared->GetObject() : nullptr;
}
