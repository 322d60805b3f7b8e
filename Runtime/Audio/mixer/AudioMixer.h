#pragma once

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace akit
{
class ChannelGroup;
}
class AudioMixerRuntime;

// What a mixer asset does with its runtime: the asset classes themselves are outside this build's
// class set, so this holds the asset's compiled block, its name, start snapshot, silence settings
// and output group. A block that does not read, or a runtime that cannot be made, leaves the mixer
// answering "Mixer is not initialized". Main thread only; nothing while audio is disabled.
class AudioMixer
{
public:
    static constexpr char kNotInitializedMessage[] = "Mixer is not initialized";

    AudioMixer(std::string name, std::vector<uint8_t> constantBlock);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool EnsureRuntime();
    void ReleaseRuntime();
    void ApplyMuteAndSolo();
    void ApplyBypass();
    void UpdateMixer(float deltaTime);
    akit::ChannelGroup* GetGroupForIdentifier(const uint32_t identifier[4]);
    void WakeUp();
    void RouteOutput();

    // The group of another mixer this one plays into (null: the device's effect group).
    void SetOutput(AudioMixer* mixer, const uint32_t identifier[4]);
    void SetStartSnapshot(int snapshot) { m_StartSnapshot = snapshot; }
    void SetSilenceDetection(bool enabled, float thresholdDecibel)
    {
        m_SilenceDetection = enabled;
        m_SilenceThresholdDecibel = thresholdDecibel;
    }
    // The groups' mute, solo and bypass settings (the next ApplyMuteAndSolo or ApplyBypass uses them).
    AudioMixerConstant& GetConstant() { return m_Constant; }
    AudioMixerRuntime* GetRuntime() const { return m_Runtime; }
    const std::string& GetName() const { return m_Name; }

private:
    bool BuildConstant();

    std::string m_Name;
    std::vector<uint8_t> m_ConstantBlock;
    AudioMixerConstant m_Constant;
    bool m_ConstantBuilt = false;
    AudioMixerRuntime* m_Runtime = nullptr;
    int m_StartSnapshot = 0;
    bool m_SilenceDetection = false;
    float m_SilenceThresholdDecibel = -80.0f;
    AudioMixer* m_OutputMixer = nullptr;
    uint32_t m_OutputGroup[4] = {};
};
