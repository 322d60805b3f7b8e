#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerEffects.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr char kMixerRuntimeSource[] = "Runtime/Audio/mixer/audiomixerruntime";
// The kit's answer to a parameter value it cannot take; not worth a line every frame.
constexpr akit::Result kInvalidFloatResult = 35;
constexpr float kNotOverridden = -std::numeric_limits<float>::infinity();

bool KitCall(akit::Result result, int line)
{
    if (result == akit::kOk)
        return true;
    LogStringF("FMOD error in %s line %d: code=%s (%d)\n", kMixerRuntimeSource, line, akit::ErrorText(result), result);
    return false;
}
#define MIXER_KIT(call) KitCall((call), __LINE__)

AudioEffectDefinitionHolder& OwnHolder(AudioMixerRuntime& runtime, AudioMixerOwnUnit unit)
{
    return *runtime.m_OwnDefinitions[int(unit)];
}

bool IsSideChainTarget(const AudioMixerConstant::Effect& effect, AudioEffectDefinitionHolder* plugin)
{
    const int32_t type = effect.record.type;
    if (type == AudioMixerEffectRecord::kTypeDuckVolume || type == AudioMixerEffectRecord::kTypeReceive)
        return true;
    return plugin != nullptr && plugin->GetDefinition() != nullptr &&
           (plugin->GetDefinition()->flags & AudioEffectDefinition::kFlagSideChainTarget);
}

void AddToGroup(akit::ChannelGroup* group, akit::DSP* unit, int line)
{
    if (group != nullptr && unit != nullptr)
        KitCall(group->addDSP(unit, nullptr), line);
}

bool AnyChannelPlaying(akit::ChannelGroup* group, int depth)
{
    if (group == nullptr || depth > 64)
        return false;
    int channels = 0;
    group->getNumChannels(&channels);
    for (int i = 0; i < channels; ++i)
    {
        akit::Channel* channel = nullptr;
        bool playing = false;
        if (group->getChannel(i, &channel) == akit::kOk && channel != nullptr &&
            channel->isPlaying(&playing) == akit::kOk && playing)
            return true;
    }
    int groups = 0;
    group->getNumGroups(&groups);
    for (int i = 0; i < groups; ++i)
    {
        akit::ChannelGroup* child = nullptr;
        if (group->getGroup(i, &child) == akit::kOk && AnyChannelPlaying(child, depth + 1))
            return true;
    }
    return false;
}

float EffectLevel(const AudioMixerRuntime::Effect& effect)
{
    return effect.wetLevel.load(std::memory_order_relaxed);
}

void ApplyEffectBypass(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, size_t index)
{
    AudioMixerRuntime::Effect& effect = runtime.m_Effects[index];
    if (effect.unit == nullptr)
        return;
    const AudioMixerEffectRecord& record = constant.effects[index].record;
    const float level = EffectLevel(effect);
    bool bypass = false;
    if (record.type >= 0 || (record.type == AudioMixerEffectRecord::kTypeSend && level == 0.0f))
        bypass = level == 0.0f || constant.groups[size_t(record.group)].record.bypassEffects != 0 || record.bypass != 0;
    bool current = false;
    if (effect.unit->getBypass(&current) == akit::kOk && current != bypass)
        MIXER_KIT(effect.unit->setBypass(bypass));
}
}

AudioMixerRuntime* AudioMixerRuntime::Create(const AudioMixerConstant& constant, akit::System* system,
                                             MemoryLabel label, int startSnapshot, bool silenceDetection)
{
    if (system == nullptr || constant.groups.empty() || constant.snapshots.empty())
        return nullptr;
    AudioMixerRuntime* runtime = KS_NEW(AudioMixerRuntime, label)();
    runtime->m_Label = label;
    for (int i = 0; i < kAudioMixerOwnUnitCount; ++i)
        runtime->m_OwnDefinitions[i] =
            KS_NEW(AudioEffectDefinitionHolder, label)(GetAudioMixerOwnDefinition(AudioMixerOwnUnit(i)));

    // 1. The start snapshot and the arrays.
    const size_t parameterCount = constant.GetParameterCount();
    runtime->m_CurrentSnapshot = std::clamp(startSnapshot, 0, int(constant.snapshots.size()) - 1);
    runtime->m_Groups = std::vector<Group>(constant.groups.size());
    runtime->m_Effects = std::vector<Effect>(constant.effects.size());

    // 2. The group that muted groups route into.
    if (MIXER_KIT(system->createChannelGroup("MutedGroup", &runtime->m_MuteGroup)))
        MIXER_KIT(runtime->m_MuteGroup->setMute(true));

    // 3. The output's format.
    int rate = 0, channels = 0;
    if (!MIXER_KIT(system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr)) || rate <= 0 ||
        channels <= 0)
    {
        rate = 48000;
        channels = 8;
    }
    unsigned int bufferLength = 0;
    if (!MIXER_KIT(system->getDSPBufferSize(&bufferLength, nullptr)) || bufferLength == 0)
        bufferLength = 1024;
    runtime->m_SampleRate = rate;
    runtime->m_OutputChannels = channels;
    runtime->m_BufferLength = bufferLength;

    // 4. The groups, under the muted group and their parents.
    for (size_t i = 0; i < constant.groups.size(); ++i)
    {
        Group& group = runtime->m_Groups[i];
        if (i == 0)
        {
            group.meter.InitializeForSampleRate(rate);
            group.meter.flags.fetch_or(AudioMixerFaderState::kFlagMetering);
        }
        group.meter.flags.fetch_or(AudioMixerFaderState::kFlagGainRamp);
        MIXER_KIT(system->createChannelGroup(constant.groups[i].name.c_str(), &group.group));
    }
    for (size_t i = 0; i < constant.groups.size(); ++i)
    {
        akit::ChannelGroup* parent =
            i == 0 ? runtime->m_MuteGroup : runtime->m_Groups[size_t(constant.groups[i].record.parent)].group;
        if (parent != nullptr && runtime->m_Groups[i].group != nullptr)
            MIXER_KIT(parent->addGroup(runtime->m_Groups[i].group));
    }

    // 5. One slice of the send buffer per side-chain target.
    const size_t slice = size_t(bufferLength) * size_t(channels);
    std::vector<AudioEffectDefinitionHolder*> plugins(constant.effects.size(), nullptr);
    size_t targets = 0;
    for (size_t i = 0; i < constant.effects.size(); ++i)
    {
        const AudioMixerConstant::Effect& effect = constant.effects[i];
        if (effect.IsPlugin())
            plugins[i] = FindAudioEffectDefinition(effect.pluginName.c_str());
        targets += IsSideChainTarget(effect, plugins[i]) ? 1 : 0;
    }
    runtime->m_SendBuffer.assign(slice * targets, 0.0f);
    for (size_t i = 0, next = 0; i < constant.effects.size(); ++i)
    {
        if (!IsSideChainTarget(constant.effects[i], plugins[i]))
            continue;
        runtime->m_Effects[i].sendBuffer = runtime->m_SendBuffer.data() + slice * next++;
        runtime->m_Effects[i].sendBufferFloats = slice;
    }

    // 6. The effects, in order.
    for (size_t i = 0; i < constant.effects.size(); ++i)
    {
        const AudioMixerConstant::Effect& entry = constant.effects[i];
        Effect& effect = runtime->m_Effects[i];
        Group& group = runtime->m_Groups[size_t(entry.record.group)];
        const int32_t type = entry.record.type;
        if (type == AudioMixerEffectRecord::kTypeDuckVolume)
        {
            const AudioEffectParameterDefinition* parameters = GetAudioMixerDuckParameters();
            for (int p = 0; p < 7; ++p)
                effect.duck.parameters[p] = parameters[p].defaultValue;
            effect.unit = CreateAudioEffectInstance(OwnHolder(*runtime, AudioMixerOwnUnit::kDuckVolume), system,
                                                    &effect, effect.sendBuffer, nullptr);
        }
        else if (type == AudioMixerEffectRecord::kTypeReceive)
            effect.unit = CreateAudioEffectInstance(OwnHolder(*runtime, AudioMixerOwnUnit::kReceive), system, &effect,
                                                    effect.sendBuffer, nullptr);
        else if (type == AudioMixerEffectRecord::kTypeSend)
        {
            const int32_t target = entry.record.sendTarget;
            if (target < 0 || runtime->m_Effects[size_t(target)].sendBuffer == nullptr)
            {
                // A send without a target feeds nothing: it is left out.
                continue;
            }
            effect.sendBuffer = runtime->m_Effects[size_t(target)].sendBuffer;
            effect.sendBufferFloats = runtime->m_Effects[size_t(target)].sendBufferFloats;
            effect.unit = CreateAudioEffectInstance(OwnHolder(*runtime, AudioMixerOwnUnit::kSend), system, &effect,
                                                    nullptr, nullptr);
        }
        else if (type == AudioMixerEffectRecord::kTypeEmbeddedFader)
        {
            group.fader.InitializeForSampleRate(rate);
            group.fader.flags.fetch_or(AudioMixerFaderState::kFlagGainRamp);
            group.meter.flags.fetch_and(~AudioMixerFaderState::kFlagGainRamp);
            effect.unit = CreateAudioEffectInstance(OwnHolder(*runtime, AudioMixerOwnUnit::kFader), system,
                                                    &group.fader, nullptr, nullptr);
            if (effect.unit != nullptr)
                MIXER_KIT(effect.unit->setBypass(true));
        }
        else if (type >= 1 && type < AudioMixerEffectRecord::kFirstPluginType)
        {
            if (!MIXER_KIT(system->createDSPByType(type, &effect.unit)))
            {
                effect.unit = nullptr;
                ErrorString("Could not initialise internal audio effect");
            }
        }
        else
        {
            AudioEffectDefinitionHolder* plugin = plugins[i];
            if (plugin == nullptr)
            {
                ErrorStringF("Audio effect %s could not be found. Check that the project contains the correct native "
                             "audio plugin libraries and that the importer settings are set up correctly.",
                             entry.pluginName.c_str());
                continue;
            }
            effect.unit = CreateAudioEffectInstance(*plugin, system, &effect, effect.sendBuffer, nullptr);
            if (effect.unit == nullptr)
                ErrorStringF("Audio effect %s could not be found. Check that the project contains the correct native "
                             "audio plugin libraries and that the importer settings are set up correctly.",
                             plugin->GetName());
        }
        if (effect.unit == nullptr)
        {
            ErrorStringF("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not "
                         "seem to support it.\n",
                         type);
            continue;
        }
        AddToGroup(group.group, effect.unit, __LINE__);
    }

    // 7. A meter for every group that has no fader of its own (and for the master).
    for (Group& group : runtime->m_Groups)
    {
        if ((group.meter.flags.load() & (AudioMixerFaderState::kFlagGainRamp | AudioMixerFaderState::kFlagMetering)) ==
            0)
            continue;
        group.vuFader = CreateAudioEffectInstance(OwnHolder(*runtime, AudioMixerOwnUnit::kMeter), system, &group.meter,
                                                  nullptr, nullptr);
        if (group.vuFader == nullptr)
            continue;
        MIXER_KIT(group.vuFader->setBypass(true));
        AddToGroup(group.group, group.vuFader, __LINE__);
    }

    // 8. Wet and dry paths of the effects that have a wet level.
    for (size_t i = 0; i < constant.effects.size(); ++i)
    {
        Effect& effect = runtime->m_Effects[i];
        effect.wetLevel.store(effect.unit != nullptr ? 1.0f : 0.0f);
        effect.previousSendLevel = EffectLevel(effect);
        const int32_t type = constant.effects[i].record.type;
        if (effect.unit == nullptr || constant.effects[i].record.wetLevelParameter < 0 ||
            type == AudioMixerEffectRecord::kTypeDuckVolume || type == AudioMixerEffectRecord::kTypeReceive ||
            type == AudioMixerEffectRecord::kTypeSend)
            continue;
        akit::DSP* input = nullptr;
        akit::DSP* output = nullptr;
        if (MIXER_KIT(effect.unit->getInput(0, &input, nullptr)) &&
            MIXER_KIT(effect.unit->getOutput(0, &output, &effect.wet)))
            MIXER_KIT(output->addInput(input, &effect.dry));
    }

    // 9. Parameters: every one counts as changed in the first update.
    runtime->m_TransitionProgress = 1.0f;
    runtime->m_TransitionTime = 0.0f;
    runtime->m_Blend = false;
    runtime->m_StartValues = constant.initialValues;
    runtime->m_CurrentValues = constant.initialValues;
    runtime->m_PreviousValues.assign(parameterCount, std::numeric_limits<float>::quiet_NaN());
    runtime->m_Changed.assign(parameterCount, 1);
    runtime->m_TargetValues.assign(parameterCount, std::numeric_limits<float>::quiet_NaN());
    runtime->m_ExposedOverrides.assign(constant.exposedParameters.size(), kNotOverridden);

    // 10. Everything runs; the first update sets every parameter.
    for (Effect& effect : runtime->m_Effects)
    {
        if (effect.unit != nullptr)
            MIXER_KIT(effect.unit->setBypass(false));
    }
    for (Group& group : runtime->m_Groups)
    {
        if (group.vuFader != nullptr)
            MIXER_KIT(group.vuFader->setBypass(false));
    }
    if (silenceDetection)
        runtime->m_Groups[0].meter.flags.fetch_or(AudioMixerFaderState::kFlagSilenceDetection);
    Update(constant, *runtime, system, 0.0f, 10000.0f);
    return runtime;
}

void AudioMixerRuntime::Update(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, akit::System*,
                               float deltaTime, float silenceThreshold)
{
    // 1. The transition's progress.
    float progress =
        runtime.m_TransitionTime > 0.0f ? runtime.m_TransitionProgress + deltaTime / runtime.m_TransitionTime : 1.0f;
    progress = std::min(progress, 1.0f);
    runtime.m_TransitionProgress = progress;

    // 2. and 3. The current values, the exposed overrides, what changed.
    const AudioMixerConstant::Snapshot& snapshot = constant.snapshots[size_t(runtime.m_CurrentSnapshot)];
    const size_t parameterCount = runtime.m_CurrentValues.size();
    for (size_t p = 0; p < parameterCount; ++p)
    {
        const float start = runtime.m_StartValues[p];
        const float target = runtime.m_Blend ? runtime.m_TargetValues[p] : snapshot.values[p];
        const float t = runtime.m_Blend ? progress : AudioMixerInterpolate(snapshot.interpolation[p], progress);
        runtime.m_CurrentValues[p] = start + (target - start) * t;
    }
    for (size_t e = 0; e < constant.exposedParameters.size(); ++e)
    {
        if (runtime.m_ExposedOverrides[e] != kNotOverridden)
            runtime.m_CurrentValues[size_t(constant.exposedParameters[e])] = runtime.m_ExposedOverrides[e];
    }
    for (size_t p = 0; p < parameterCount; ++p)
        runtime.m_Changed[p] = !(runtime.m_CurrentValues[p] == runtime.m_PreviousValues[p]);
    auto changed = [&](int32_t index) { return index >= 0 && runtime.m_Changed[size_t(index)] != 0; };
    auto value = [&](int32_t index) { return runtime.m_CurrentValues[size_t(index)]; };

    // 4. Group volumes and pitches.
    for (size_t g = 0; g < constant.groups.size(); ++g)
    {
        const AudioMixerGroupRecord& record = constant.groups[g].record;
        Group& group = runtime.m_Groups[g];
        if (changed(record.volumeParameter))
        {
            const float level = AudioMixerDecibelToLevel(value(record.volumeParameter));
            for (AudioMixerFaderState* state : {&group.fader, &group.meter})
            {
                if (state->flags.load() & AudioMixerFaderState::kFlagGainRamp)
                    state->targetGain.store(level);
            }
            if (group.group != nullptr)
                MIXER_KIT(group.group->setMixerVolume(level));
        }
        if (changed(record.pitchParameter) && group.group != nullptr)
            MIXER_KIT(group.group->setPitch(value(record.pitchParameter)));
    }

    // 5. and 6. Wet levels, bypass, effect parameters.
    for (size_t e = 0; e < constant.effects.size(); ++e)
    {
        const AudioMixerConstant::Effect& entry = constant.effects[e];
        Effect& effect = runtime.m_Effects[e];
        if (effect.unit == nullptr)
            continue;
        if (changed(entry.record.wetLevelParameter))
        {
            const float wet = AudioMixerDecibelToLevel(value(entry.record.wetLevelParameter));
            effect.wetLevel.store(wet);
            if (effect.wet != nullptr)
                MIXER_KIT(effect.wet->setMix(wet));
            if (effect.dry != nullptr)
            {
                // A second effect named by the entry scales the dry part by its own wet level.
                const int32_t second = entry.record.wetSourceEffect;
                const float scale = second >= 0 ? EffectLevel(runtime.m_Effects[size_t(second)]) : 1.0f;
                MIXER_KIT(effect.dry->setMix((1.0f - wet) * scale));
            }
            ApplyEffectBypass(constant, runtime, e);
        }
        for (size_t p = 0; p < entry.parameters.size(); ++p)
        {
            const int32_t index = entry.parameters[p];
            if (!changed(index))
                continue;
            const akit::Result result = effect.unit->setParameter(int(p), value(index));
            if (result != kInvalidFloatResult)
                MIXER_KIT(result);
        }
    }

    // 7. This frame's values are the next one's previous.
    runtime.m_PreviousValues = runtime.m_CurrentValues;

    // 8. Awake while anything plays; suspended once silent for a second below the threshold.
    Group& master = runtime.m_Groups[0];
    if (AnyChannelPlaying(master.group, 0))
        SetActive(runtime, false);
    else if ((master.meter.flags.load() & AudioMixerFaderState::kFlagSilenceDetection) &&
             silenceThreshold > master.meter.measuredLevel.load() && master.meter.countdown.load() == 0)
    {
        master.meter.countdown.store(-1);
        SetActive(runtime, true);
    }
}

void AudioMixerRuntime::Release(AudioMixerRuntime* runtime, const AudioMixerConstant&, akit::System* system,
                                MemoryLabel label)
{
    if (runtime == nullptr)
        return;
    for (Effect& effect : runtime->m_Effects)
    {
        if (effect.unit != nullptr)
            MIXER_KIT(effect.unit->release());
        effect.unit = nullptr;
    }
    for (Group& group : runtime->m_Groups)
    {
        if (group.vuFader != nullptr)
            MIXER_KIT(group.vuFader->release());
        group.vuFader = nullptr;
    }
    // Children before their parents: a released group's children would fall back to the master.
    for (size_t i = runtime->m_Groups.size(); i-- > 0;)
    {
        if (runtime->m_Groups[i].group != nullptr)
            MIXER_KIT(runtime->m_Groups[i].group->release());
        runtime->m_Groups[i].group = nullptr;
    }
    if (runtime->m_MuteGroup != nullptr)
        MIXER_KIT(runtime->m_MuteGroup->release());
    if (system != nullptr)
        MIXER_KIT(system->update());
    for (AudioEffectDefinitionHolder*& holder : runtime->m_OwnDefinitions)
    {
        KS_DELETE(holder, label);
        holder = nullptr;
    }
    KS_DELETE(runtime, label);
}

akit::ChannelGroup* AudioMixerRuntime::GetGroupForIdentifier(const AudioMixerConstant& constant,
                                                             const AudioMixerRuntime& runtime,
                                                             const uint32_t identifier[4])
{
    for (size_t g = 0; g < constant.groups.size() && g < runtime.m_Groups.size(); ++g)
    {
        if (std::memcmp(constant.groups[g].identifier, identifier, sizeof(uint32_t) * 4) == 0)
            return runtime.m_Groups[g].mute ? runtime.m_MuteGroup : runtime.m_Groups[g].group;
    }
    return nullptr;
}

void AudioMixerRuntime::ConnectOutput(AudioMixerRuntime& runtime, akit::ChannelGroup* parent)
{
    if (parent != nullptr && !runtime.m_Groups.empty() && runtime.m_Groups[0].group != nullptr)
        MIXER_KIT(parent->addGroup(runtime.m_Groups[0].group));
}

void AudioMixerRuntime::SetGroupMute(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, int groupIndex,
                                     bool muted)
{
    if (groupIndex < 0 || size_t(groupIndex) >= runtime.m_Groups.size())
        return;
    runtime.m_Groups[size_t(groupIndex)].mute = muted ? 1 : 0;
    for (size_t e = 0; e < constant.effects.size(); ++e)
    {
        const AudioMixerConstant::Effect& entry = constant.effects[e];
        akit::DSP* unit = runtime.m_Effects[e].unit;
        if (entry.record.group != groupIndex || !entry.IsPlugin() || unit == nullptr)
            continue;
        void* userData = nullptr;
        if (unit->getUserData(&userData) != akit::kOk || userData == nullptr)
            continue;
        AudioEffectState* state = static_cast<AudioEffectState*>(userData);
        state->flags = muted ? (state->flags | 0x4u) : (state->flags & ~0x4u);
    }
}

void AudioMixerRuntime::UpdateBypass(const AudioMixerConstant& constant, AudioMixerRuntime& runtime)
{
    for (size_t e = 0; e < runtime.m_Effects.size(); ++e)
        ApplyEffectBypass(constant, runtime, e);
}

void AudioMixerRuntime::SetActive(AudioMixerRuntime& runtime, bool suspended)
{
    if (runtime.m_Groups.empty() || runtime.m_Groups[0].group == nullptr)
        return;
    akit::DSP* head = nullptr;
    if (!MIXER_KIT(runtime.m_Groups[0].group->getDSPHead(&head)) || head == nullptr)
        return;
    bool active = false;
    if (MIXER_KIT(head->getActive(&active)) && active && !suspended)
    {
        // Awake: one second of samples before silence may suspend the mixer again.
        int rate = runtime.m_SampleRate;
        runtime.m_Groups[0].meter.countdown.store(rate);
    }
    MIXER_KIT(head->setActive(!suspended));
}

void AudioMixerRuntime::TransitionToSnapshot(const AudioMixerConstant& constant, int snapshot, float seconds)
{
    if (snapshot < 0 || size_t(snapshot) >= constant.snapshots.size())
        return;
    m_StartValues = m_CurrentValues;
    m_CurrentSnapshot = snapshot;
    m_Blend = false;
    m_TransitionProgress = 0.0f;
    m_TransitionTime = std::max(seconds, 0.0f);
}

bool AudioMixerRuntime::SetExposedParameter(const AudioMixerConstant& constant, int exposedIndex, float value)
{
    if (exposedIndex < 0 || size_t(exposedIndex) >= constant.exposedParameters.size() ||
        size_t(exposedIndex) >= m_ExposedOverrides.size())
        return false;
    if (!std::isfinite(value) && value != kNotOverridden)
        return false;
    m_ExposedOverrides[size_t(exposedIndex)] = value;
    return true;
}
