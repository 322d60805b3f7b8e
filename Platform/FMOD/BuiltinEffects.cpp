/*
 * Implements a one-pole low-pass and an echo as sets of plain callbacks, which
 * BuiltinEffectDescription hands out by type. Create puts the effect's state into pluginData;
 * read, reset and the parameter callbacks cast it back, so they may run only between a successful
 * create and the release. Parameters are plain floats in that state, and read works out its
 * coefficient or delay length from them on each block at the unit's current rate.
 */
#include "Platform/FMOD/KitObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The kit's own effect types: each is a description whose create callback makes its state (the
// unit's plug-in data) and whose release frees it; they run on the mixer thread under the system
// lock, like every unit.

namespace akit::detail
{
namespace
{
constexpr int kMaxEffectChannels = 8;
constexpr float kPi = 3.14159265358979f;

// Falls back to 48000 when the unit, its system or a positive rate is missing, so callers can
// divide by the result.
int RateOf(const DSPState* state)
{
    const DSPImpl* unit = static_cast<const DSPImpl*>(state->instance);
    const int rate = unit && unit->system ? unit->system->EffectiveRate() : 0;
    return rate > 0 ? rate : 48000;
}

// Low-pass: one pole per channel at the cutoff.
struct LowPassState
{
    float cutoff = 5000.0f;
    // The last output of each channel, kept between blocks so that the filter runs on without a
    // jump at block edges.
    float memory[kMaxEffectChannels] = {};
};

const DSPParameterDesc kLowPassParameters[] = {
    {10.0f, 22000.0f, 5000.0f, "Cutoff freq", "Hz", "Frequency above which the signal is attenuated"},
};

Result LowPassCreate(DSPState* state)
{
    state->pluginData = New<LowPassState>(kMemoryDspBuffer);
    return state->pluginData ? kOk : kErrMemory;
}

Result LowPassRelease(DSPState* state)
{
    Delete(static_cast<LowPassState*>(state->pluginData), kMemoryDspBuffer);
    state->pluginData = nullptr;
    return kOk;
}

// The output is written with the input's channel count as its stride; the output count passed in
// is ignored.
Result LowPassRead(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    LowPassState& self = *static_cast<LowPassState*>(state->pluginData);
    const float rate = float(RateOf(state));
    // The cutoff is capped at half the rate. 5000 Hz at 48000 gives 1 - exp(-0.654), about 0.48,
    // so each frame moves the memory 48% of the way to the input.
    const float coefficient = 1.0f - std::exp(-2.0f * kPi * std::min(self.cutoff, rate * 0.5f) / rate);
    const int channels = std::min(inChannels, kMaxEffectChannels);
    for (unsigned int frame = 0; frame < length; ++frame)
    {
        for (int channel = 0; channel < inChannels; ++channel)
        {
            const size_t at = size_t(frame) * size_t(inChannels) + size_t(channel);
            // There is memory for kMaxEffectChannels channels only; those beyond pass through
            // unfiltered instead of indexing past the array.
            if (channel >= channels)
            {
                out[at] = in[at];
                continue;
            }
            self.memory[channel] += (in[at] - self.memory[channel]) * coefficient;
            out[at] = self.memory[channel];
        }
    }
    return kOk;
}

Result LowPassReset(DSPState* state)
{
    LowPassState& self = *static_cast<LowPassState*>(state->pluginData);
    std::fill(std::begin(self.memory), std::end(self.memory), 0.0f);
    return kOk;
}

Result LowPassSetParameter(DSPState* state, int index, float value)
{
    if (index != 0)
        return kErrInvalidParam;
    static_cast<LowPassState*>(state->pluginData)->cutoff = value;
    return kOk;
}

Result LowPassGetParameter(DSPState* state, int index, float* value, char* valueText)
{
    if (index != 0)
        return kErrInvalidParam;
    const float cutoff = static_cast<LowPassState*>(state->pluginData)->cutoff;
    if (value)
        *value = cutoff;
    if (valueText)
        std::snprintf(valueText, 16, "%.0f", double(cutoff));
    return kOk;
}

// Echo: a delay line per channel, each repeat scaled by the decay.
struct EchoState
{
    float values[4] = {500.0f, 0.5f, 1.0f, 1.0f}; // delay ms, decay, dry, wet
    // Interleaved ring of lineFrames * lineChannels floats; position is the frame that is read and
    // then overwritten next.
    KitVector<float, kMemoryDspBuffer> line;
    size_t lineFrames = 0;
    int lineChannels = 0;
    size_t position = 0;
};

// The order must match EchoState::values, since one index addresses both.
const DSPParameterDesc kEchoParameters[] = {
    {10.0f, 5000.0f, 500.0f, "Delay", "ms", "Time between the signal and its echo"},
    {0.0f, 1.0f, 0.5f, "Decay", "", "Level of each repeat relative to the one before"},
    {0.0f, 1.0f, 1.0f, "Dry mix", "", "Level of the original signal"},
    {0.0f, 1.0f, 1.0f, "Wet mix", "", "Level of the echo"},
};

Result EchoCreate(DSPState* state)
{
    state->pluginData = New<EchoState>(kMemoryDspBuffer);
    return state->pluginData ? kOk : kErrMemory;
}

Result EchoRelease(DSPState* state)
{
    Delete(static_cast<EchoState*>(state->pluginData), kMemoryDspBuffer);
    state->pluginData = nullptr;
    return kOk;
}

Result EchoRead(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    EchoState& self = *static_cast<EchoState*>(state->pluginData);
    // 500 ms at 48000 is 24000 frames. The minimum of one frame keeps the modulo below from
    // dividing by zero, and it differs from the initial lineFrames of 0, so the first read always
    // allocates the line.
    const size_t frames = std::max<size_t>(1, size_t(double(self.values[0]) * RateOf(state) / 1000.0));
    if (frames != self.lineFrames || inChannels != self.lineChannels)
    {
        // A new delay or layout starts from silence.
        self.line.assign(frames * size_t(inChannels), 0.0f);
        self.lineFrames = frames;
        self.lineChannels = inChannels;
        self.position = 0;
    }
    const float decay = self.values[1], dry = self.values[2], wet = self.values[3];
    for (unsigned int frame = 0; frame < length; ++frame)
    {
        float* delayed = self.line.data() + self.position * size_t(inChannels);
        for (int channel = 0; channel < inChannels; ++channel)
        {
            const size_t at = size_t(frame) * size_t(inChannels) + size_t(channel);
            const float echo = delayed[channel];
            out[at] = in[at] * dry + echo * wet;
            // The slot is read before it is overwritten, which makes the delay exactly lineFrames.
            // With the default values an impulse of 1.0 is heard at once, again at 1.0 after 24000
            // frames, then at 0.5 after 48000.
            delayed[channel] = in[at] + echo * decay;
        }
        self.position = (self.position + 1) % self.lineFrames;
    }
    return kOk;
}

// Silences the line but keeps its size, so the next read goes on without allocating.
Result EchoReset(DSPState* state)
{
    EchoState& self = *static_cast<EchoState*>(state->pluginData);
    std::fill(self.line.begin(), self.line.end(), 0.0f);
    self.position = 0;
    return kOk;
}

Result EchoSetParameter(DSPState* state, int index, float value)
{
    if (index < 0 || index > 3)
        return kErrInvalidParam;
    static_cast<EchoState*>(state->pluginData)->values[index] = value;
    return kOk;
}

Result EchoGetParameter(DSPState* state, int index, float* value, char* valueText)
{
    if (index < 0 || index > 3)
        return kErrInvalidParam;
    const float answered = static_cast<EchoState*>(state->pluginData)->values[index];
    if (value)
        *value = answered;
    if (valueText)
        std::snprintf(valueText, 16, "%.2f", double(answered));
    return kOk;
}
}

// Returns false for a type the kit does not build, with the description left zeroed.
bool BuiltinEffectDescription(int type, DSPDescription* description)
{
    // Zeroing first leaves the callbacks an effect does not set null, and terminates the name, as
    // strncpy below never writes the last byte.
    std::memset(description, 0, sizeof(*description));
    switch (type)
    {
    case kDSPTypeLowPass:
        std::strncpy(description->name, "LowPass", sizeof(description->name) - 1);
        description->create = LowPassCreate;
        description->release = LowPassRelease;
        description->read = LowPassRead;
        description->reset = LowPassReset;
        description->numParameters = int(std::size(kLowPassParameters));
        description->paramDesc = kLowPassParameters;
        description->setParameter = LowPassSetParameter;
        description->getParameter = LowPassGetParameter;
        return true;
    case kDSPTypeEcho:
        std::strncpy(description->name, "Echo", sizeof(description->name) - 1);
        description->create = EchoCreate;
        description->release = EchoRelease;
        description->read = EchoRead;
        description->reset = EchoReset;
        description->numParameters = int(std::size(kEchoParameters));
        description->paramDesc = kEchoParameters;
        description->setParameter = EchoSetParameter;
        description->getParameter = EchoGetParameter;
        return true;
    default: return false;
    }
}
}
