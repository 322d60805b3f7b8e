#include "Runtime/Audio/mixer/AudioMixer.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>
#include <cstring>

namespace
{
AudioManager* EnabledAudio()
{
    AudioManager* audio = GetAudioManagerIfExists();
    return audio != nullptr && !audio->IsAudioDisabled() && audio->GetKitSystem() != nullptr ? audio : nullptr;
}
}

AudioMixer::AudioMixer(std::string name, std::vector<uint8_t> constantBlock)
    : m_Name(std::move(name)),
      m_ConstantBlock(std::move(constantBlock))
{
}

AudioMixer::~AudioMixer()
{
    ReleaseRuntime();
}

bool AudioMixer::BuildConstant()
{
    if (m_ConstantBuilt)
        return true;
    std::string error;
    if (!ReadAudioMixerConstant(m_ConstantBlock.data(), m_ConstantBlock.size(), m_Constant, &error))
    {
        ErrorStringF("AudioMixer %s: its constant data is damaged: %s", m_Name.c_str(), error.c_str());
        return false;
    }
    m_ConstantBuilt = true;
    return true;
}

bool AudioMixer::EnsureRuntime()
{
    if (m_Runtime != nullptr)
        return true;
    AudioManager* audio = EnabledAudio();
    if (audio == nullptr || !BuildConstant())
        return false;
    m_Runtime = AudioMixerRuntime::Create(m_Constant, audio->GetKitSystem(), MemoryLabel::Audio, m_StartSnapshot,
                                          m_SilenceDetection);
    if (m_Runtime == nullptr)
        return false;
    ApplyMuteAndSolo();
    ApplyBypass();
    return true;
}

void AudioMixer::ReleaseRuntime()
{
    if (m_Runtime == nullptr)
        return;
    AudioManager* audio = GetAudioManagerIfExists();
    AudioMixerRuntime::Release(m_Runtime, m_Constant, audio != nullptr ? audio->GetKitSystem() : nullptr,
                               MemoryLabel::Audio);
    m_Runtime = nullptr;
}

void AudioMixer::ApplyMuteAndSolo()
{
    if (m_Runtime == nullptr || EnabledAudio() == nullptr)
        return;
    const std::vector<AudioMixerConstant::Group>& groups = m_Constant.groups;
    bool anySolo = false;
    for (const AudioMixerConstant::Group& group : groups)
        anySolo = anySolo || group.record.solo != 0;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        // The path to the master, the group itself included; the reader refused cycles.
        bool soloOnPath = false, muteOnPath = false;
        for (int32_t at = int32_t(g); at >= 0; at = groups[size_t(at)].record.parent)
        {
            soloOnPath = soloOnPath || groups[size_t(at)].record.solo != 0;
            muteOnPath = muteOnPath || groups[size_t(at)].record.mute != 0;
        }
        const bool muted = anySolo ? !soloOnPath : muteOnPath;
        AudioMixerRuntime::SetGroupMute(m_Constant, *m_Runtime, int(g), muted);
    }
}

void AudioMixer::ApplyBypass()
{
    if (m_Runtime == nullptr || EnabledAudio() == nullptr)
        return;
    AudioMixerRuntime::UpdateBypass(m_Constant, *m_Runtime);
}

void AudioMixer::UpdateMixer(float deltaTime)
{
    AudioManager* audio = EnabledAudio();
    if (audio == nullptr)
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitializedMessage);
        return;
    }
    const float threshold = m_SilenceDetection ? std::pow(10.0f, m_SilenceThresholdDecibel / 10.0f) : 0.0f;
    AudioMixerRuntime::Update(m_Constant, *m_Runtime, audio->GetKitSystem(), deltaTime, threshold);
}

akit::ChannelGroup* AudioMixer::GetGroupForIdentifier(const uint32_t identifier[4])
{
    if (EnabledAudio() == nullptr)
        return nullptr;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitializedMessage);
        return nullptr;
    }
    return AudioMixerRuntime::GetGroupForIdentifier(m_Constant, *m_Runtime, identifier);
}

void AudioMixer::WakeUp()
{
    if (EnabledAudio() == nullptr)
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitializedMessage);
        return;
    }
    AudioMixerRuntime::SetActive(*m_Runtime, false);
    // Up the chain of mixers this one plays into; a chain that runs in a circle stops.
    int steps = 0;
    for (AudioMixer* next = m_OutputMixer; next != nullptr && next != this && steps < 64;
         next = next->m_OutputMixer, ++steps)
    {
        if (next->EnsureRuntime())
            AudioMixerRuntime::SetActive(*next->m_Runtime, false);
    }
}

void AudioMixer::RouteOutput()
{
    AudioManager* audio = EnabledAudio();
    if (audio == nullptr)
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitializedMessage);
        return;
    }
    akit::ChannelGroup* parent = nullptr;
    if (m_OutputMixer != nullptr)
    {
        parent = m_OutputMixer != this ? m_OutputMixer->GetGroupForIdentifier(m_OutputGroup) : nullptr;
        if (parent == nullptr)
            ErrorStringF("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.",
                         m_Name.c_str());
    }
    if (parent == nullptr)
        parent = audio->GetChannelGroup_FX_UseVolume();
    AudioMixerRuntime::ConnectOutput(*m_Runtime, parent);
}

void AudioMixer::SetOutput(AudioMixer* mixer, const uint32_t identifier[4])
{
    m_OutputMixer = mixer;
    if (identifier != nullptr)
        std::memcpy(m_OutputGroup, identifier, sizeof(m_OutputGroup));
}
