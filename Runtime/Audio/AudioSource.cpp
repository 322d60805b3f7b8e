/*
 * Drives the channels of a sound source from request to end. Play prepares the groups, creates the
 * main channel and leaves its start to the audio manager, which later calls StartScheduled;
 * PlayOneShot starts its channel itself. The setters store a value in the layout and push it to
 * the live channels, and ApplyParameters runs them all for a new or resumed channel.
 * UpdatePauseState decides whether a channel is held, from the manager's pause state and the
 * pending-start list. Stop and RemoveChannel take channels out again, the first on request, the
 * second when a channel reports its end.
 */
#include "Runtime/Audio/AudioSource.h"

#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Leaves exactly one key, the form that ClampSingleKey and the 2D upgrade in CheckConsistency
// recognise as a plain constant.
void SetSingleKey(AnimationCurve& curve, float value)
{
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(Keyframe(0.0f, value));
}

void AddKeyWhenEmpty(AnimationCurve& curve, float time, float value)
{
    if (curve.GetKeyCount() == 0)
        curve.AddKey(Keyframe(time, value));
}

// Only a constant curve is limited; a curve with several keys passes untouched.
void ClampSingleKey(AnimationCurve& curve, float high)
{
    if (curve.GetKeyCount() == 1)
        curve.GetKeys()[0].value = std::clamp(curve.GetKeys()[0].value, 0.0f, high);
}

// The one test for "audio can be used now": a manager exists, audio is not disabled and the kit
// system is up.
AudioManager* ActiveAudioManager()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager != nullptr && !manager->IsAudioDisabled() && manager->GetKitSystem() != nullptr ? manager : nullptr;
}

// Samples from now until a start delay, saturated at the clock's range.
uint64_t DelayInSamples(double seconds, int sampleRate)
{
    const double samples = seconds * double(sampleRate);
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(samples > 0.0))
        return 0;
    // As a double the maximum rounds up to 2^64. The test therefore has to be >=, since converting
    // 2^64 back to uint64_t would be undefined.
    if (samples >= double(std::numeric_limits<uint64_t>::max()))
        return std::numeric_limits<uint64_t>::max();
    return uint64_t(samples);
}
}

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode),
      m_PlayingLink(this),
      m_ScheduledLink(this),
      m_HasScheduledStart(false),
      m_PauseStartClock(0),
      m_ScheduledDelay(0.0),
      m_VelocityUpdateMode(0),
      m_LastPosition(0.0f, 0.0f, 0.0f)
{
    m_Layout.m_PlayOnAwake = 1;
    m_Layout.m_Volume = 1.0f;
    m_Layout.m_Pitch = 1.0f;
    m_Layout.m_Priority = 128;
    m_Layout.m_DopplerLevel = 1.0f;
    m_Layout.m_MinDistance = 1.0f;
    m_Layout.m_MaxDistance = 500.0f;
    // A new source is fully 3D with full reverb send; Reset makes it 2D.
    SetSingleKey(m_Layout.m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_Layout.m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_Layout.m_ReverbZoneMixCustomCurve, 1.0f);
}

AudioSource::~AudioSource()
{
    // A channel that outlives its source must not report back to it.
    ForEachChannel([](SoundChannelInstance& channel, bool) { channel.SetAudioSource(nullptr); });
    ReleaseGroups();
    // The links are members of this object, so a list that still held them would point into freed
    // memory.
    m_ScheduledLink.RemoveFromList();
    m_PlayingLink.RemoveFromList();
}

int32_t AudioSource::GetDynamicClassID() const
{
    return kClassID;
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Layout.m_Pitch = 1.0f;
    m_Layout.m_Volume = 1.0f;
    m_Layout.m_Priority = 128;
    m_Layout.m_Loop = m_Layout.m_Mute = m_Layout.m_Spatialize = 0;
    m_Layout.m_BypassEffects = m_Layout.m_BypassListenerEffects = m_Layout.m_BypassReverbZones = 0;
    m_Layout.m_Pan2D = 0.0f;
    m_Layout.m_DopplerLevel = 1.0f;
    m_Layout.m_MinDistance = 1.0f;
    m_Layout.m_MaxDistance = 500.0f;
    m_Layout.m_RolloffMode = 0;
    m_Layout.m_PlayOnAwake = 1;
    // Emptied curves are the signal for CheckConsistency below to insert its defaults: rolloff
    // from 1 to 0, pan level 0, spread 0, reverb mix 1. Without that call the curves would stay
    // without keys.
    for (AnimationCurve* curve : {&m_Layout.m_RolloffCustomCurve, &m_Layout.m_PanLevelCustomCurve,
                                  &m_Layout.m_SpreadCustomCurve, &m_Layout.m_ReverbZoneMixCustomCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    AudioSourceLayout& layout = m_Layout;
    layout.m_Volume = std::clamp(layout.m_Volume, 0.0f, 1.0f);
    layout.m_Priority = std::clamp(layout.m_Priority, 0, 256);
    layout.m_Pitch = std::clamp(layout.m_Pitch, -3.0f, 3.0f);
    layout.m_DopplerLevel = std::clamp(layout.m_DopplerLevel, 0.0f, 5.0f);
    layout.m_MinDistance = std::max(layout.m_MinDistance, 0.0f);
    // Keeps the maximum from falling below the minimum and, with a minimum of 0, from becoming 0,
    // since the distance curves are read at distance / maximum.
    layout.m_MaxDistance = std::max(layout.m_MaxDistance, layout.m_MinDistance + 0.000001f);
    if (layout.m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        layout.m_RolloffCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
        layout.m_RolloffCustomCurve.AddKey(Keyframe(1.0f, 0.0f));
    }
    AddKeyWhenEmpty(layout.m_PanLevelCustomCurve, 0.0f, 0.0f);
    AddKeyWhenEmpty(layout.m_SpreadCustomCurve, 0.0f, 0.0f);
    AddKeyWhenEmpty(layout.m_ReverbZoneMixCustomCurve, 0.0f, 1.0f);
    // Runs after the defaults were added, so each curve has at least one key here. The reverb mix
    // alone may go up to 1.1.
    ClampSingleKey(layout.m_RolloffCustomCurve, 1.0f);
    ClampSingleKey(layout.m_PanLevelCustomCurve, 1.0f);
    ClampSingleKey(layout.m_SpreadCustomCurve, 1.0f);
    ClampSingleKey(layout.m_ReverbZoneMixCustomCurve, 1.1f);
    // Old 2D clips become 2D sources without reverb.
    AudioClip* clip = GetAudioClip();
    if (layout.m_NeedsLayoutUpgrade && clip != nullptr && layout.m_PanLevelCustomCurve.GetKeyCount() == 1 &&
        !clip->m_Legacy3D)
    {
        layout.m_PanLevelCustomCurve.GetKeys()[0].value = 0.0f;
        if (layout.m_ReverbZoneMixCustomCurve.GetKeyCount() == 1)
            layout.m_ReverbZoneMixCustomCurve.GetKeys()[0].value = 0.0f;
    }
}

void AudioSource::AwakeFromLoad(int32_t awakeMode)
{
    if (IsActive() && GetEnabled())
    {
        // An inactive or disabled source only keeps its values; Play pushes them to the channel
        // once it starts.
        ApplyParameters();
        // A source that appears or moves on load does not start with a jump in velocity.
        if (awakeMode & (0x1 | 0x4 | 0x8))
            m_LastPosition = GetWorldPosition();
    }
    Super::AwakeFromLoad(awakeMode);
}

// Resolved from the instance ID at each call, so no pointer to the clip is held. The result can be
// null and callers test it.
AudioClip* AudioSource::GetAudioClip() const
{
    return static_cast<AudioClip*>(ResolvePPtrInstanceID(m_Layout.m_AudioClip.GetInstanceID(), AudioClip::kClassID));
}

// Handles whose channel is gone are skipped. The flag tells the action whether it got the main
// channel. The action must not add or remove one-shots, because the loop is walking m_OneShots.
template<class Action>
void AudioSource::ForEachChannel(Action action)
{
    if (m_Channel)
        action(*m_Channel.operator->(), true);
    for (const SoundChannel& channel : m_OneShots)
        if (channel)
            action(*channel.operator->(), false);
}

void AudioSource::ApplyParameters()
{
    ApplyOutputRouting();
    SetDopplerLevel(m_Layout.m_DopplerLevel);
    SetPitch(m_Layout.m_Pitch);
    SetPriority(m_Layout.m_Priority);
    SetMinDistance(m_Layout.m_MinDistance);
    SetMaxDistance(m_Layout.m_MaxDistance);
    // Pan has no setter of its own, so its range is enforced here, before the 3D update below
    // sends it to the channels.
    m_Layout.m_Pan2D = std::clamp(m_Layout.m_Pan2D, -1.0f, 1.0f);
    UpdateAllChannels3D();
    SetVolume(m_Layout.m_Volume);
    SetLoop(GetLoop());
    SetMute(GetMute());
    SetSpatialize(GetSpatialize());
}

// Fails silently when audio is unavailable, and with a warning when the source itself is not
// active in its manager.
bool AudioSource::CanPlay()
{
    if (ActiveAudioManager() == nullptr)
        return false;
    if (!IsInManager())
    {
        WarningStringF(GetInstanceID(), "%s", kDisabledSourceMessage);
        return false;
    }
    return true;
}

// Starts the main channel from the beginning, or resumes it when it is still held. The channel is
// only prepared here: until the manager takes the source from its pending-start list,
// UpdatePauseState keeps it paused.
void AudioSource::Play(double delay)
{
    if (!CanPlay())
        return;
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::Unloaded)
        clip->LoadAudioData();
    if (m_Channel)
    {
        // SetupGroups may just have made new groups, so a channel that already exists has to join
        // again.
        JoinDryGroup(*m_Channel.operator->());
        // A channel still waiting for its start (or paused with the audio system) resumes.
        if (m_Channel->m_SourcePaused)
        {
            ApplyParameters();
            // The start already pending stays in force on this path, and the delay of this call is
            // not used.
            UpdatePauseState();
            return;
        }
        // Ends only the main channel, so one-shots play on over the restart.
        Stop(false);
    }
    if (clip == nullptr)
    {
        if (!PlayFilterAsSound())
            return;
    }
    else
    {
        m_Channel = clip->CreateChannel(true, 0);
        if (!m_Channel)
            return;
        // The link back lets the channel report its end, which RemoveChannel turns into an empty
        // m_Channel.
        m_Channel->SetAudioSource(this);
    }
    JoinDryGroup(*m_Channel.operator->());
    // Needed again at this point because the Stop above takes the filters out when no one-shot was
    // left.
    MoveFilterDSPsToWetGroup();
    ApplyParameters();
    m_Channel->SetPositionPCM(0);
    GetAudioManager().ScheduleSource(this, delay);
}

// Each call adds a channel, so the same clip can overlap itself. The one-shot skips the
// pending-start list and is released by UpdatePauseState at the end, unless the audio system is
// paused.
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    if (clip == nullptr || !CanPlay())
        return;
    if (clip->GetLoadState() == SoundHandle::Unloaded)
        clip->LoadAudioData();
    SoundChannel channel = clip->CreateChannel(true, 0);
    if (!channel)
        return;
    SoundChannelInstance& instance = *channel.operator->();
    instance.m_Flags |= 1;
    instance.m_OneShotVolumeScale = volumeScale;
    instance.UpdateVolume();
    // A one-shot has no handle the caller could stop it by, so it must end by itself; SetLoop
    // keeps to this as well.
    instance.SetLoop(false);
    instance.SetAudioSource(this);
    SetupGroups();
    MoveFilterDSPsToWetGroup();
    JoinDryGroup(instance);
    const Vector3f position = GetWorldPosition();
    const akit::Vector at{position.x, position.y, position.z};
    instance.set3DAttributes(&at, nullptr);
    // The channel has to be in the list before ApplyParameters, which reaches channels only
    // through ForEachChannel.
    m_OneShots.push_back(channel);
    ApplyParameters();
    UpdateChannel3D(instance, position, CurrentVelocity(position));
    // Stored after the velocity was computed, because CurrentVelocity may measure from the
    // previous position.
    m_LastPosition = position;
    GetAudioManager().AddAudioSource(this);
    UpdatePauseState();
}

// Leaves the manager's list and removes the filters only when nothing is left playing; with
// one-shots still running both stay.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (m_Channel)
    {
        // The member is cleared and the back link cut before the kit is told to stop, so a report
        // from the ending channel finds nothing here to change.
        SoundChannel main = m_Channel;
        m_Channel = SoundChannel();
        main->SetAudioSource(nullptr);
        main->Stop();
    }
    m_Channel = SoundChannel();
    if (stopOneShots && !m_OneShots.empty())
    {
        // A stopped channel may leave the list at once, so stop a copy.
        const std::vector<SoundChannel> stopping = m_OneShots;
        for (const SoundChannel& channel : stopping)
        {
            if (!channel)
                continue;
            channel->SetAudioSource(nullptr);
            channel->Stop();
        }
        m_OneShots.clear();
    }
    StopPlayingDSP();
    if (m_OneShots.empty())
    {
        RemoveFilterDSPs();
        m_ScheduledLink.RemoveFromList();
        if (AudioManager* manager = GetAudioManagerIfExists())
            manager->RemoveAudioSource(this);
    }
}

bool AudioSource::IsPlaying() const
{
    bool anyPlaying = false;
    auto check = [&](const SoundChannel& channel) {
        if (!channel)
            return;
        // Starts as false, so a failed query counts as not playing.
        bool playing = false;
        channel->isPlaying(&playing);
        // A channel waiting for its start counts as playing.
        anyPlaying = anyPlaying || playing || channel->m_SourcePaused;
    };
    check(m_Channel);
    for (const SoundChannel& channel : m_OneShots)
        check(channel);
    return anyPlaying;
}

// Called for a channel that ended or stopped. Losing the main channel also cancels its pending or
// scheduled start, so that a later update doesn't act on it.
void AudioSource::RemoveChannel(const SoundChannel& channel)
{
    const SoundChannelInstance* instance = channel.operator->();
    if (m_Channel && m_Channel.operator->() == instance)
    {
        m_Channel = SoundChannel();
        m_HasScheduledStart = false;
        m_ScheduledLink.RemoveFromList();
        return;
    }
    // Handles that have died in the meantime are dropped in the same pass.
    std::erase_if(m_OneShots, [&](const SoundChannel& shot) { return !shot || shot.operator->() == instance; });
}

void AudioSource::SetVolume(float volume)
{
    if (!std::isfinite(volume))
    {
        WarningStringF(GetInstanceID(),
                       "Attempt to set volume to a non-finite value in AudioSource::SetVolume ignored!");
        return;
    }
    m_Layout.m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // The stored volume stays as set; only the channels get the scaled one. With attenuation 0.25
    // and spatialBlend 0.5 the factor is (0.25 - 1) * 0.5 + 1 = 0.625, so a volume of 0.8 reaches
    // the channels as 0.5. A blend of 0 gives factor 1, a blend of 1 the full attenuation.
    float channelVolume = m_Layout.m_Volume;
    // A spatializer leaves the distance to the source: its attenuation comes in through the
    // volume, as far as the sound is 3D.
    if (m_SpatializerData != nullptr)
        channelVolume *= (GetDistanceAttenuation() - 1.0f) * m_SpatializerData->spatialBlend + 1.0f;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.m_Volume = channelVolume;
        channel.UpdateVolume();
    });
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WarningStringF(GetInstanceID(), "%s", kInfinitePitchMessage);
        return;
    }
    if (std::isnan(pitch))
    {
        WarningStringF(GetInstanceID(), "%s", kNaNPitchMessage);
        return;
    }
    // The clip decides whether negative pitch is possible: a source without one, an uncompressed
    // clip or one decompressed on load accepts it. A refused value is neither stored nor pushed,
    // so the channels keep their earlier pitch.
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && pitch < 0.0f && clip->GetCompressionFormat() != 0 &&
        clip->m_LoadType != SampleClip::kDecompressOnLoad)
    {
        WarningStringF(GetInstanceID(), "%s", kNegativePitchMessage);
        return;
    }
    // Stored without clamping; the range -3 to 3 is applied in CheckConsistency.
    m_Layout.m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.m_Pitch = pitch;
        channel.UpdatePitch();
    });
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Layout.m_Priority = std::clamp(priority, 0, 256);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.setPriority(m_Layout.m_Priority); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Layout.m_Loop = loop ? 1 : 0;
    // One-shots get false whatever the setting, as a looping one would never end.
    ForEachChannel([&](SoundChannelInstance& channel, bool isMain) { channel.SetLoop(isMain && loop); });
}

void AudioSource::SetMute(bool mute)
{
    m_Layout.m_Mute = mute ? 1 : 0;
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.setMute(mute); });
}

// Everything is stopped while the old clip is still assigned. Null is stored as instance ID 0, so
// clearing an empty source changes nothing.
void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int32_t instanceID = clip != nullptr ? clip->GetInstanceID() : 0;
    if (instanceID == m_Layout.m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_Layout.m_AudioClip.SetInstanceID(instanceID);
}

// Can be called repeatedly: m_PauseStartClock holds the clock at which the pause began, and 0
// means no pause is being measured, so only the first call of a pause records it. Without a
// manager the source counts as not paused.
void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerIfExists();
    const bool paused = manager != nullptr && manager->IsPaused(false);
    const uint64_t now = manager != nullptr ? manager->GetDSPClock() : 0;
    if (paused && m_PauseStartClock == 0)
        m_PauseStartClock = now;
    else if (!paused && m_PauseStartClock != 0)
    {
        // A scheduled start moves by the time the audio system was paused.
        if (m_HasScheduledStart && m_Channel)
        {
            unsigned int high = 0, low = 0;
            m_Channel->getDelay(akit::kDelayDspClockStart, &high, &low);
            // The kit gives the 64-bit clock as two 32-bit halves. A start at 100000, paused from
            // 40000 to 60000, moves to 120000; left alone, the sound would come in early by the
            // length of the pause.
            const uint64_t start = (uint64_t(high) << 32 | low) + (now - m_PauseStartClock);
            m_Channel->setDelay(akit::kDelayDspClockStart, unsigned(start >> 32), unsigned(start));
        }
        m_PauseStartClock = 0;
    }
    // A main channel not yet taken from the pending-start list stays paused.
    const bool mainWaits = m_ScheduledLink.IsInList();
    ForEachChannel([&](SoundChannelInstance& channel, bool isMain) {
        // One-shots follow the system's pause alone, while the main channel is also held as long
        // as it waits for its start.
        channel.m_SourcePaused = paused || (isMain && mainWaits);
        channel.UpdatePauseState();
    });
    UpdateSpatializerActivity(false);
}

// Only a negative delay sets a start clock on the channel; otherwise it starts as soon as it is
// unpaused. At 48000 Hz a delay of -0.5 becomes 24000 samples after dspClock.
void AudioSource::StartScheduled(uint64_t dspClock, int sampleRate)
{
    if (m_Channel && m_ScheduledDelay < 0.0)
    {
        const uint64_t samples = DelayInSamples(-m_ScheduledDelay, sampleRate);
        // Compares against the room left above dspClock, because the plain sum could wrap round to
        // a clock already passed and start the sound at once.
        const uint64_t start = samples > std::numeric_limits<uint64_t>::max() - dspClock
                                   ? std::numeric_limits<uint64_t>::max()
                                   : dspClock + samples;
        m_Channel->setDelay(akit::kDelayDspClockStart, unsigned(start >> 32), unsigned(start));
        m_HasScheduledStart = true;
    }
    // The channels are placed before they are released, so the first samples are already heard
    // from the right position. The release works only if the manager has taken m_ScheduledLink off
    // its list by now.
    UpdateAllChannels3D();
    UpdatePauseState();
}

// Play on awake applies in play mode only, so a source that is merely loaded for editing stays
// silent.
void AudioSource::AddToManager()
{
    if (GetPlayOnAwake() && IsPlayModeActive())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    ReleaseResources();
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    // The base class's fields go first, then the layout's; the order is part of the stored form.
    Super::template Transfer<TransferFunction>(transfer);
    m_Layout.Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFER(AudioSource)
