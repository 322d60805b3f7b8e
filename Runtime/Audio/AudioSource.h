#pragma once

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSourceLayout.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <cstdint>
#include <vector>

namespace akit
{
class ChannelGroup;
class DSP;
class System;
}
struct AudioSpatializerData;

// A component that plays sound at its place in the scene: one main channel for its clip (Play)
// and any number of one-shot channels (PlayOneShot). Its channels are reached through weak
// handles, so a channel the kit ended is simply gone. While something plays it is in the audio
// manager's list of playing sources; Play waits in the manager's pending-start list until the
// manager's next update starts it.
class AudioSource : public AudioBehaviour
{
public:
    typedef AudioBehaviour Super;
    static constexpr int32_t kClassID = 82;
    static constexpr char kClassName[] = "AudioSource";

    static constexpr char kDisabledSourceMessage[] = "Can not play a disabled audio source";
    static constexpr char kInfinitePitchMessage[] =
        "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!";
    static constexpr char kNaNPitchMessage[] = "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!";
    static constexpr char kNegativePitchMessage[] =
        "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for "
        "AudioClips which are stored in an uncompressed format or will be decompressed at load time.";

    static constexpr char kFilterUsedByListenerMessage[] =
        "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
        "instantiated separately, the custom script DSP filter components may only be used by either the "
        "AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so it "
        "remains connected to this.";

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;
    // Adding a component to the game object moves its script filters into the chain again.
    static void InitializeClass();

    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Delay in seconds: 0 at once, a negative delay after -delay seconds.
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops the main channel, with the flag the one-shots too.
    void Stop(bool stopOneShots);
    // Whether the main channel or a one-shot is live and heard or waiting to start.
    bool IsPlaying() const;

    // Each stores the value and pushes it to every live channel. Non-finite values are refused
    // with a warning (one NaN channel volume would silence the whole mix).
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int32_t priority);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    // 0..5.
    void SetDopplerLevel(float level);
    // The minimum at least 0, the maximum at least the minimum; both go to every channel.
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    // Makes or releases the spatializer (the plug-in the audio settings name) when it changes.
    void SetSpatialize(bool spatialize);
    // The same clip changes nothing; another stops every channel first.
    void SetAudioClip(AudioClip* clip);

    float GetVolume() const { return m_Layout.m_Volume; }
    float GetPitch() const { return m_Layout.m_Pitch; }
    int32_t GetPriority() const { return m_Layout.m_Priority; }
    bool GetLoop() const { return m_Layout.m_Loop != 0; }
    bool GetMute() const { return m_Layout.m_Mute != 0; }
    float GetDopplerLevel() const { return m_Layout.m_DopplerLevel; }
    float GetMinDistance() const { return m_Layout.m_MinDistance; }
    float GetMaxDistance() const { return m_Layout.m_MaxDistance; }
    int32_t GetRolloffMode() const { return m_Layout.m_RolloffMode; }
    const AnimationCurve& GetRolloffCustomCurve() const { return m_Layout.m_RolloffCustomCurve; }
    bool GetSpatialize() const { return m_Layout.m_Spatialize != 0; }
    bool GetPlayOnAwake() const { return m_Layout.m_PlayOnAwake != 0; }
    void SetPlayOnAwake(bool value) { m_Layout.m_PlayOnAwake = value ? 1 : 0; }
    AudioClip* GetAudioClip() const;
    const AudioSourceLayout& GetLayout() const { return m_Layout; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    const std::vector<SoundChannel>& GetOneShots() const { return m_OneShots; }
    const SoundChannel& GetMainChannel() const { return m_Channel; }

    // For the audio manager: the channels follow its pause state.
    void UpdatePauseState();
    // For the audio manager: the pending start was taken.
    void StartScheduled(uint64_t dspClock, int sampleRate);
    double GetScheduledDelay() const { return m_ScheduledDelay; }
    // For a channel that stops or ends.
    void RemoveChannel(const SoundChannel& channel);

    // Placement in space, every frame (or every fixed step under a rigid body): position,
    // velocity, spatial blend, spread, pan and reverb send of every live channel, read from the
    // distance curves at the distance to the audio manager's listener.
    void Update() override;
    void FixedUpdate() override;
    void UpdateAllChannels3D();
    // The gain of the rolloff mode at the distance, 0..1.
    float CalculateRolloff(float distance) const;
    // The rolloff at the distance to the listener (0 without one): what the kit asks for.
    float GetDistanceAttenuation() const;

    // The source's dry and wet groups, made when missing, and their place under the audio
    // manager's output groups.
    void SetupGroups();
    void ApplyOutputRouting();
    // The game object's script filters (made on demand), except one played as the source's sound,
    // go to the head of the wet group; nothing without one.
    void MoveFilterDSPsToWetGroup();
    // With the audio settings' effect virtualisation (or forced), the spatializer runs only while
    // some channel of the source is heard; forced without virtualisation it runs.
    void UpdateSpatializerActivity(bool force);
    // The spatializer's unit and the record the source fills for it, null without one.
    akit::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    const AudioSpatializerData* GetSpatializerData() const { return m_SpatializerData; }
    // The script filter played as the sound of a source without a clip, or null.
    akit::DSP* GetPlayingDSP() const { return m_PlayingDSP; }
    akit::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    akit::ChannelGroup* GetWetGroup() const { return m_wetGroup; }

    ListNode<AudioSource> m_PlayingLink;
    ListNode<AudioSource> m_ScheduledLink;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    friend class AudioManager;
    // Every parameter pushed to every live channel.
    void ApplyParameters();
    template<class Action>
    void ForEachChannel(Action action);
    bool CanPlay();
    void JoinDryGroup(SoundChannelInstance& channel);
    void ReleaseGroups();
    // The game object's existing script filters leave their chains.
    void RemoveFilterDSPs();
    // The game object's script filters let go of their effects, then the groups go.
    void ReleaseResources();
    // Without a clip: the game object's first script filter plays on a channel of its own as the
    // main channel; false when there is none, a listener uses it, or the kit has no channel.
    bool PlayFilterAsSound();
    // The filter played as the sound leaves its channel and the source.
    void StopPlayingDSP();
    // Groups and units made before the kit last shut down are gone with it.
    void ForgetGroupsOfAnEarlierKit();
    // Makes the spatializer unit at the dry group's head, or releases it, as Spatialize says.
    void SetupSpatializer(akit::System& system);
    void ReleaseSpatializer();
    // Decided once: fixed under a rigid body, else dynamic (the listener's rule).
    int32_t SettleVelocityUpdateMode();
    // One channel's placement with the velocity of this update.
    void UpdateChannel3D(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity);
    // The velocity of this update: the rigid body's on this game object, else from the last position.
    Vector3f CurrentVelocity(const Vector3f& position) const;
    Vector3f GetWorldPosition() const;
    // A distance curve at distance / max distance (its first key when it has one key).
    float EvaluateDistanceCurve(const AnimationCurve& curve, float distance) const;

    AudioSourceLayout m_Layout;
    SoundChannel m_Channel;
    std::vector<SoundChannel> m_OneShots;
    bool m_HasScheduledStart;
    uint64_t m_PauseStartClock;
    double m_ScheduledDelay;
    int32_t m_VelocityUpdateMode;
    akit::ChannelGroup* m_dryGroup = nullptr;
    akit::ChannelGroup* m_wetGroup = nullptr;
    uint32_t m_GroupsKitGeneration = 0;
    akit::DSP* m_PlayingDSP = nullptr;
    akit::DSP* m_SpatializerDSP = nullptr;
    AudioSpatializerData* m_SpatializerData = nullptr;
    Vector3f m_LastPosition;
};
