#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace akit
{
class System;
class ChannelGroup;
class DSP;
class DSPConnection;
}
struct AudioMixerConstant;
class AudioEffectDefinitionHolder;

// The state of a group's fader or meter, shared without locks between the main thread (targets,
// the countdown on wake) and the mixer thread (everything else): the fields both write are atomic.
struct AudioMixerFaderState
{
    static constexpr uint32_t kFlagGainRamp = 0x1;
    static constexpr uint32_t kFlagMetering = 0x2;
    static constexpr uint32_t kFlagSilenceDetection = 0x4;
    static constexpr int kMaxChannels = 8;

    std::atomic<float> targetGain{1.0f};
    float currentGain = 1.0f;
    float rmsCoefficient = 1.0f;
    float peakDecayFactor = 1.0f;
    float levelDecayFactor = 1.0f;
    std::atomic<float> measuredLevel{0.0f};
    int32_t peakHoldLength = 0;
    std::atomic<uint32_t> flags{0};
    std::atomic<int32_t> countdown{0};
    float rmsLevel[kMaxChannels] = {};
    float peakLevel[kMaxChannels] = {};
    std::atomic<float> loudestRms{0.0f};
    std::atomic<float> loudestPeak{0.0f};
    uint8_t reserved[256 - 108] = {};

    // The meter's coefficients for the sample rate.
    void InitializeForSampleRate(int sampleRate);
};
static_assert(sizeof(AudioMixerFaderState) == 256);

// 10^(dB/20) by the mixer's approximation; 0 at -80 dB or below.
float AudioMixerDecibelToLevel(float decibel);
// 1 - (1 - a)^(1/n); 1 for n <= 0.
float AudioMixerCoefficient(float a, float n);
// The interpolation of a snapshot transition at progress p (0 .. 1) by type 0 .. 5; 0 for others.
float AudioMixerInterpolate(int type, float p);

// A mixer's groups and effects as kit channel groups and units, moved toward its snapshot every
// frame. Built, updated and released on the main thread; the units' callbacks run on the mixer
// thread over the fader states and send buffers.
class AudioMixerRuntime
{
public:
    struct Group
    {
        akit::ChannelGroup* group = nullptr;
        akit::DSP* vuFader = nullptr;
        AudioMixerFaderState fader;
        AudioMixerFaderState meter;
        uint8_t mute = 0;
    };
    // The ducking unit's parameters (in the order of its table) and detector.
    struct DuckState
    {
        float parameters[7];
        float envelope = 0.0f;
        float gain = 1.0f;
    };
    struct Effect
    {
        akit::DSP* unit = nullptr;
        akit::DSPConnection* wet = nullptr;
        akit::DSPConnection* dry = nullptr;
        std::atomic<float> wetLevel{0.0f};
        float* sendBuffer = nullptr;
        size_t sendBufferFloats = 0;
        // Mixer thread: the send level the last block ended at.
        float previousSendLevel = 0.0f;
        DuckState duck{};
    };

    static AudioMixerRuntime* Create(const AudioMixerConstant& constant, akit::System* system, MemoryLabel label,
                                     int startSnapshot, bool silenceDetection);
    static void Update(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, akit::System* system,
                       float deltaTime, float silenceThreshold);
    static void Release(AudioMixerRuntime* runtime, const AudioMixerConstant& constant, akit::System* system,
                        MemoryLabel label);
    static akit::ChannelGroup* GetGroupForIdentifier(const AudioMixerConstant& constant,
                                                     const AudioMixerRuntime& runtime, const uint32_t identifier[4]);
    static void ConnectOutput(AudioMixerRuntime& runtime, akit::ChannelGroup* parent);
    static void SetGroupMute(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, int groupIndex,
                             bool muted);
    static void UpdateBypass(const AudioMixerConstant& constant, AudioMixerRuntime& runtime);
    static void SetActive(AudioMixerRuntime& runtime, bool suspended);

    // Starts a transition to the snapshot over the time (0: at the next update).
    void TransitionToSnapshot(const AudioMixerConstant& constant, int snapshot, float seconds);
    // An exposed parameter's value (-infinity: back to the snapshot's); false for an unknown index
    // or a value that is not a number.
    bool SetExposedParameter(const AudioMixerConstant& constant, int exposedIndex, float value);

    // The units the mixer made for its own effect types, held while their units live.
    AudioEffectDefinitionHolder* m_OwnDefinitions[5] = {};
    std::vector<Group> m_Groups;
    std::vector<Effect> m_Effects;
    akit::ChannelGroup* m_MuteGroup = nullptr;
    std::vector<float> m_StartValues;
    std::vector<float> m_CurrentValues;
    std::vector<float> m_PreviousValues;
    std::vector<uint8_t> m_Changed;
    std::vector<float> m_TargetValues;
    std::vector<float> m_ExposedOverrides;
    int m_CurrentSnapshot = 0;
    float m_TransitionProgress = 1.0f;
    float m_TransitionTime = 0.0f;
    bool m_Blend = false;
    int m_SampleRate = 48000;
    int m_OutputChannels = 2;
    unsigned int m_BufferLength = 1024;
    std::vector<float> m_SendBuffer;
    MemoryLabel m_Label = MemoryLabel::Audio;
};
