#pragma once

#include "Runtime/Audio/sound/SoundHandle.h"

namespace akit
{
class Channel;
class ChannelGroup;
struct ReverbChannelProperties;
struct Vector;
}
class AudioSource;

// The engine's wrapper of one kit channel. It exists before its kit channel does (a sound still
// loading, or a channel started paused), so values set meanwhile are buffered and pushed when the
// kit channel is attached. It deletes itself when the kit reports the channel's end.
class SoundChannelInstance
{
public:
    SoundChannelInstance(const SoundHandle& sound, bool paused);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    typedef WeakPtr<SoundChannelInstance>::SharedData SharedData;
    static uint32_t GetUserDataTag();

    void SetFMODChannel(akit::Channel* channel);
    akit::Channel* GetFMODChannel() const { return m_FMODChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Update();
    void Stop();

    // Buffered until the kit channel is attached.
    int setDelay(int delayType, unsigned int high, unsigned int low);
    int getDelay(int delayType, unsigned int* high, unsigned int* low) const;
    int isPlaying(bool* playing);
    // True without a kit channel (nothing is heard).
    int isVirtual(bool* isVirtual);
    int setMute(bool mute);
    int SetLoop(bool loop);
    // Each passed vector is kept; a velocity reaches a channel attached later only with a position.
    int set3DAttributes(const akit::Vector* position, const akit::Vector* velocity);
    // Clamped to 0..1.
    int set3DPanLevel(float level);
    // Degrees, clamped to 0..360.
    int set3DSpread(float angle);
    int set3DDopplerLevel(float level);
    // Pushed with the minimum raised to 0 and the maximum to the minimum.
    int set3DMinMaxDistance(float minDistance, float maxDistance);
    int setPan(float pan);
    int setPriority(int priority);
    int setChannelGroup(akit::ChannelGroup* group);
    int setReverbProperties(const akit::ReverbChannelProperties* properties);
    // The buffered send, overwritten by the kit channel's own when there is one.
    int getReverbProperties(akit::ReverbChannelProperties* properties);
    // Seeks to the sample; a seek the kit cannot take yet (a sound still opening) is retried in
    // Update until it is taken. Always succeeds.
    int SetPositionPCM(unsigned int samples);

    // The source that plays this channel; told when the channel stops or ends.
    void SetAudioSource(AudioSource* source) { m_AudioSource = source; }
    AudioSource* GetAudioSource() const { return m_AudioSource; }
    // Whether the buffer still holds values for the kit channel.
    bool HasPendingParameters() const { return m_Buffer.pending != 0; }

    bool IsStoppedBeforeStart() const { return m_StoppedBeforeStart; }
    bool IsPendingStart() const { return m_PendingLink.IsInList(); }
    SharedData* GetSharedData() const { return m_SharedData; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }

    static int FMODChannelCallback(akit::Channel* channel, int type, void* commandData1, void* commandData2);

    float m_Volume;
    float m_OneShotVolumeScale;
    float m_Pitch;
    float m_BaseFrequency;
    bool m_SourcePaused;
    uint32_t m_Flags;

private:
    friend class SoundHandle::Instance;
    friend class SoundManager;

    static constexpr int kDelayTypeCount = 4;
    // Pending bits: one per delay type, then the other buffered values; the 3D values above 16.
    static constexpr uint32_t kPendingPan = 1u << 8;
    static constexpr uint32_t kPendingPosition = 1u << 9;
    static constexpr uint32_t kPendingPriority = 1u << 11;
    static constexpr uint32_t kPendingReverb = 1u << 12;
    static constexpr uint32_t kPendingMute = 1u << 13;
    static constexpr uint32_t kPendingLoop = 1u << 14;
    static constexpr uint32_t kPending3DPosition = 1u << 16;
    static constexpr uint32_t kPending3DVelocity = 1u << 17;
    static constexpr uint32_t kPendingDopplerLevel = 1u << 22;
    static constexpr uint32_t kPendingMinDistance = 1u << 23;
    static constexpr uint32_t kPendingMaxDistance = 1u << 24;
    static constexpr uint32_t kPendingPanLevel = 1u << 25;
    static constexpr uint32_t kPendingSpread = 1u << 26;
    static constexpr uint32_t kPendingGroup = 1u << 28;
    struct ParameterBuffer
    {
        float position[3];
        float velocity[3];
        float dopplerLevel;
        float minDistance;
        float maxDistance;
        float panLevel;
        float spread;
        unsigned int delayHigh[kDelayTypeCount];
        unsigned int delayLow[kDelayTypeCount];
        float pan;
        unsigned int positionPCM;
        int priority;
        int reverb[4]; // direct, room, flags, connection point
        akit::ChannelGroup* group;
        bool mute;
        bool loop;
        uint32_t pending;
        // Pushed in this order: mute, loop, sample position, group, priority, reverb send, delays, pan,
        // 3D position with velocity, Doppler level, minimum and maximum distance, 3D pan level, spread.
        void Apply(akit::Channel* channel);
    };
    // Calls the kit channel at once when there is one (clearing the bit), else marks the value
    // pending; the kit's result, 0 without a channel.
    template<typename Call>
    int PushOrBuffer(uint32_t bit, const char* callText, int line, Call call);
    void DetachFromSource();

    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    akit::Channel* m_FMODChannel;
    SoundHandle m_Sound;
    ListNode<SoundChannelInstance> m_InstanceLink;
    ListNode<SoundChannelInstance> m_PendingLink;
    ListNode<SoundChannelInstance> m_ManagerLink;
    bool m_StoppedBeforeStart;
    SharedData* m_SharedData;
    AudioSource* m_AudioSource;
};

// A weak handle on a channel wrapper: empty once the wrapper is gone.
class SoundChannel
{
public:
    SoundChannel() : m_Shared(nullptr) {}
    explicit SoundChannel(SoundChannelInstance::SharedData* shared);
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    // Allocates a wrapper for the sound and returns a handle to it.
    static SoundChannel Create(const SoundHandle& sound, bool paused);

    SoundChannelInstance* operator->() const;
    bool IsValid() const { return m_Shared != nullptr && m_Shared->GetObject() != nullptr; }
    explicit operator bool() const { return IsValid(); }

private:
    SoundChannelInstance::SharedData* m_Shared;
};
