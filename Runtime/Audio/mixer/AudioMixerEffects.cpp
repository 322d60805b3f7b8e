#include "Runtime/Audio/mixer/AudioMixerEffects.h"

#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The mixer's own unit types, run by the kit on its mixer thread (interleaved floats, frames x
// channels). Their effect data is the runtime's record of the effect or the group's fader state;
// nothing here takes a lock.

void AudioMixerFaderState::InitializeForSampleRate(int sampleRate)
{
    const float rate = float(sampleRate);
    rmsCoefficient = AudioMixerCoefficient(0.99f, 0.3f * rate);
    peakDecayFactor = rate > 0.0f ? std::pow(0.1f, 1.0f / (1.7f * rate)) : 0.0f;
    levelDecayFactor = rate > 0.0f ? std::pow(10.0f, -0.5f / rate) : 0.0f;
    peakHoldLength = int32_t(2.0f * rate);
}

float AudioMixerCoefficient(float a, float n)
{
    if (n <= 0.0f)
        return 1.0f;
    return 1.0f - std::pow(1.0f - a, 1.0f / n);
}

float AudioMixerDecibelToLevel(float decibel)
{
    if (!(decibel > -80.0f))
        return 0.0f;
    const float exponent = 3.322996f * 0.05f * decibel;
    const float whole = std::floor(exponent);
    const float f = exponent - whole;
    return std::ldexp(0.31772992f * f * f + 0.6822701f * f + 1.0f, int(whole));
}

float AudioMixerInterpolate(int type, float p)
{
    switch (type)
    {
    case 0: return p;
    case 1: return 3.0f * p * p - 2.0f * p * p * p;
    case 2: return p * p;
    case 3: return std::sqrt(std::max(p, 0.0f));
    case 4: return p > 1e-9f ? 1.0f : 0.0f;
    case 5: return p == 1.0f ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

namespace
{
constexpr float kTiny = 1e-16f;

size_t SamplesOf(unsigned int length, int channels)
{
    return size_t(length) * size_t(std::max(channels, 0));
}

int FaderProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int channels, int)
{
    AudioMixerFaderState& fader = *static_cast<AudioMixerFaderState*>(state->effectData);
    const size_t samples = SamplesOf(length, channels);
    const uint32_t flags = fader.flags.load(std::memory_order_relaxed);
    const float target = fader.targetGain.load(std::memory_order_relaxed);
    if ((flags & AudioMixerFaderState::kFlagGainRamp) && std::fabs(target - 1.0f) >= 0.001f && length > 0)
    {
        const float step = (target - fader.currentGain) / float(length);
        for (unsigned int frame = 0; frame < length; ++frame)
        {
            const float gain = fader.currentGain + step * float(frame + 1);
            for (int c = 0; c < channels; ++c)
                out[size_t(frame) * size_t(channels) + size_t(c)] =
                    in[size_t(frame) * size_t(channels) + size_t(c)] * gain;
        }
    }
    else
        std::memcpy(out, in, samples * sizeof(float));
    fader.currentGain = target;

    if (flags & AudioMixerFaderState::kFlagMetering)
    {
        const int metered = std::min(channels, AudioMixerFaderState::kMaxChannels);
        for (unsigned int frame = 0; frame < length; ++frame)
        {
            for (int c = 0; c < metered; ++c)
            {
                const float x = out[size_t(frame) * size_t(channels) + size_t(c)];
                fader.rmsLevel[c] += (x * x - fader.rmsLevel[c]) * fader.rmsCoefficient + kTiny;
                fader.peakLevel[c] = std::fabs(x) > fader.peakLevel[c]
                                         ? std::fabs(x)
                                         : fader.peakLevel[c] * fader.peakDecayFactor + kTiny;
            }
        }
        float rms = 0.0f, peak = 0.0f;
        for (int c = 0; c < metered; ++c)
        {
            rms = std::max(rms, fader.rmsLevel[c]);
            peak = std::max(peak, fader.peakLevel[c]);
        }
        fader.loudestRms.store(rms, std::memory_order_relaxed);
        fader.loudestPeak.store(peak, std::memory_order_relaxed);
    }
    if (flags & AudioMixerFaderState::kFlagSilenceDetection)
    {
        float level = fader.measuredLevel.load(std::memory_order_relaxed);
        for (unsigned int frame = 0; frame < length; ++frame)
        {
            float loudest = 0.0f;
            for (int c = 0; c < channels; ++c)
                loudest = std::max(loudest, std::fabs(out[size_t(frame) * size_t(channels) + size_t(c)]));
            level += (loudest * loudest - level) * fader.rmsCoefficient + kTiny;
        }
        fader.measuredLevel.store(level, std::memory_order_relaxed);
        const int32_t countdown = fader.countdown.load(std::memory_order_relaxed);
        if (countdown > 0)
            fader.countdown.store(std::max<int32_t>(0, countdown - int32_t(length)), std::memory_order_relaxed);
    }
    return 0;
}

int ReceiveProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int channels, int)
{
    const AudioMixerRuntime::Effect& effect = *static_cast<AudioMixerRuntime::Effect*>(state->effectData);
    const size_t samples = SamplesOf(length, channels);
    const size_t sent = std::min(samples, effect.sendBufferFloats);
    for (size_t i = 0; i < samples; ++i)
        out[i] = in[i] + (i < sent ? state->sideChainBuffer[i] : 0.0f);
    return 0;
}

int SendProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int channels, int)
{
    AudioMixerRuntime::Effect& effect = *static_cast<AudioMixerRuntime::Effect*>(state->effectData);
    const size_t samples = SamplesOf(length, channels);
    std::memcpy(out, in, samples * sizeof(float));
    const float level = effect.wetLevel.load(std::memory_order_relaxed);
    float* slice = effect.sendBuffer;
    const size_t room = std::min(samples, effect.sendBufferFloats);
    if (slice != nullptr && length > 0)
    {
        const float step = (level - effect.previousSendLevel) / float(length);
        for (size_t i = 0; i < room; ++i)
        {
            const size_t frame = i / size_t(std::max(channels, 1));
            slice[i] += (effect.previousSendLevel + step * float(frame + 1)) * in[i];
        }
    }
    effect.previousSendLevel = level;
    return 0;
}

int DuckProcess(AudioEffectState* state, float* in, float* out, unsigned int length, int channels, int)
{
    AudioMixerRuntime::Effect& effect = *static_cast<AudioMixerRuntime::Effect*>(state->effectData);
    AudioMixerRuntime::DuckState& duck = effect.duck;
    const float threshold = duck.parameters[0], ratio = duck.parameters[1], attack = duck.parameters[2],
                release = duck.parameters[3], makeUp = duck.parameters[4], knee = duck.parameters[5],
                mix = duck.parameters[6];
    const float rate = float(state->sampleRate > 0 ? state->sampleRate : 48000);
    const float perSample = float(std::max(channels, 1)) * rate;
    const float attackCoefficient = attack > 0.0f ? AudioMixerCoefficient(0.99f, perSample * attack) : 1.0f;
    const float releaseCoefficient = release > 0.0f ? AudioMixerCoefficient(0.99f, perSample * release) : 1.0f;
    const float thresholdScale = std::pow(10.0f, -threshold / 10.0f);
    const float makeUpGain = std::pow(10.0f, makeUp / 20.0f);
    const float kneeLow = std::pow(10.0f, -knee / 10.0f), kneeHigh = std::pow(10.0f, knee / 10.0f);
    const float exponent = (1.0f / std::max(ratio, 0.2f) - 1.0f) * 0.5f;
    const size_t samples = SamplesOf(length, channels);
    const size_t sideChain = state->sideChainBuffer != nullptr ? std::min(samples, effect.sendBufferFloats) : 0;
    for (size_t i = 0; i < samples; ++i)
    {
        const float s = in[i];
        const float c = i < sideChain ? state->sideChainBuffer[i] : 0.0f;
        const float mixed = s + (c - s) * mix;
        const float detector = mixed * mixed + 1e-11f;
        duck.envelope +=
            (detector - duck.envelope) * (detector > duck.envelope ? attackCoefficient : releaseCoefficient) + kTiny;
        const float x = thresholdScale * duck.envelope;
        float gain = makeUpGain;
        if (x >= kneeLow)
        {
            if (x < kneeHigh)
            {
                const float w = 10.0f * std::log10(x) + knee;
                gain = makeUpGain * std::pow(10.0f, w * w * exponent * 0.025f / std::max(knee, 1.0f));
            }
            else
                gain = makeUpGain * std::pow(x, exponent);
        }
        duck.gain = gain;
        out[i] = s * gain;
    }
    return 0;
}

int DuckSetParameter(AudioEffectState* state, int index, float value)
{
    if (index < 0 || index >= 7)
        return 1;
    static_cast<AudioMixerRuntime::Effect*>(state->effectData)->duck.parameters[index] = value;
    return 0;
}

int DuckGetParameter(AudioEffectState* state, int index, float* value, char* valueText)
{
    if (index < 0 || index >= 7)
        return 1;
    const AudioMixerRuntime::DuckState& duck = static_cast<AudioMixerRuntime::Effect*>(state->effectData)->duck;
    if (value != nullptr)
        *value = duck.parameters[index];
    // The text tells what the detector hears and the gain it applies, in dB.
    if (valueText != nullptr)
        std::snprintf(valueText, 16, "%.0f/%.0f", double(10.0f * std::log10(std::max(duck.envelope, 1e-30f))),
                      double(20.0f * std::log10(std::max(duck.gain, 1e-30f))));
    return 0;
}

AudioEffectParameterDefinition DuckParameter(const char* name, const char* label, const char* description, float min,
                                             float max, float value, float scale, float exponent)
{
    AudioEffectParameterDefinition parameter{};
    std::strncpy(parameter.name, name, sizeof(parameter.name) - 1);
    std::strncpy(parameter.label, label, sizeof(parameter.label) - 1);
    parameter.description = description;
    parameter.min = min;
    parameter.max = max;
    parameter.defaultValue = value;
    std::memcpy(parameter.carried, &scale, sizeof(float));
    std::memcpy(parameter.carried + 4, &exponent, sizeof(float));
    return parameter;
}

AudioEffectParameterDefinition* DuckParameters()
{
    static AudioEffectParameterDefinition parameters[7] = {
        DuckParameter("Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f,
                      1.0f, 1.0f),
        DuckParameter("Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f),
        DuckParameter("Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f),
        DuckParameter("Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f),
        DuckParameter("Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f),
        DuckParameter("Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f),
        DuckParameter("Sidechain Mix", "%",
                      "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain "
                      "signal.",
                      0.0f, 1.0f, 1.0f, 100.0f, 1.0f),
    };
    return parameters;
}

AudioEffectDefinition OwnDefinition(const char* name, uint64_t flags, AudioEffectProcessFunction process)
{
    AudioEffectDefinition definition{};
    definition.recordSize = AudioEffectDefinition::kRecordSize;
    definition.parameterRecordSize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.flags = flags;
    definition.process = process;
    return definition;
}
}

const AudioEffectParameterDefinition* GetAudioMixerDuckParameters()
{
    return DuckParameters();
}

AudioEffectDefinition GetAudioMixerOwnDefinition(AudioMixerOwnUnit unit)
{
    switch (unit)
    {
    case AudioMixerOwnUnit::kDuckVolume:
    {
        AudioEffectDefinition definition =
            OwnDefinition("Ducker", AudioEffectDefinition::kFlagSideChainTarget, DuckProcess);
        definition.parameterCount = 7;
        definition.parameters = DuckParameters();
        definition.setFloatParameter = DuckSetParameter;
        definition.getFloatParameter = DuckGetParameter;
        return definition;
    }
    case AudioMixerOwnUnit::kReceive:
        return OwnDefinition("Receive", AudioEffectDefinition::kFlagSideChainTarget, ReceiveProcess);
    case AudioMixerOwnUnit::kSend: return OwnDefinition("Send", 0, SendProcess);
    case AudioMixerOwnUnit::kMeter: return OwnDefinition("GroupMeter", 0, FaderProcess);
    case AudioMixerOwnUnit::kFader:
    default: return OwnDefinition("GroupFader", 0, FaderProcess);
    }
}
