/*
 * Links the kit's effect units to the functions of a plug-in's effect definition. Each callback
 * finds its AudioEffectState through the unit's user data, calls the matching function if the
 * definition has one, and turns the answer into a kit result; a function that is not there counts
 * as success. Create completes the state that CreateAudioEffectInstance allocated, and release
 * frees it together with its hold on the description. Create and process also refresh the state
 * from the shared record, and process looks after the side-chain buffer.
 */
#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

// The kit calls these for every effect instance: create and release inside the main thread's calls
// that make and release units, the others while it mixes. They touch only the instance's own state
// and read the shared record, whose fields are atomic.

namespace
{
// The engine's state of the kit's unit: a kit error, or none (kAudioEffectNoStateResult).
akit::Result StateOf(akit::DSPState* kitState, AudioEffectState** state)
{
    *state = nullptr;
    // These tests also cover a unit whose release has begun: its user data is null by then, so a
    // callback gets the no-state result instead of a freed record.
    if (kitState == nullptr || kitState->instance == nullptr)
        return kAudioEffectNoStateResult;
    void* userData = nullptr;
    const akit::Result result = kitState->instance->getUserData(&userData);
    if (result != akit::kOk)
        return result;
    *state = static_cast<AudioEffectState*>(userData);
    return *state != nullptr ? akit::kOk : kAudioEffectNoStateResult;
}

// Plug-in functions answer 0 for success. Their other codes are not kit results, so they are
// folded into one failure code.
akit::Result Forwarded(int result)
{
    return result == 0 ? akit::kOk : kAudioEffectCallbackFailedResult;
}

void RefreshFromShared(AudioEffectState& state)
{
    const AudioEffectSharedState& shared = *state.shared;
    // Bits inside the mask come from the shared record, the others stay the instance's own. With a
    // mask of 0x3, own flags 0x9 and shared flags 0x2, 0x9 keeps 0x8 and the result is 0xA. An
    // instance flag such as kFlagSideChainTarget survives only if it lies outside the mask.
    state.flags = (state.flags & ~AudioEffectState::kSharedFlagsMask) |
                  (shared.flags.load(std::memory_order_relaxed) & AudioEffectState::kSharedFlagsMask);
    // These are separate relaxed loads, so the values need not come from the same update of the
    // shared record.
    state.currentDSPClock = shared.dspClock.load(std::memory_order_relaxed);
    state.sampleRate = shared.sampleRate.load(std::memory_order_relaxed);
    state.dspBufferLength = shared.dspBufferLength.load(std::memory_order_relaxed);
}

void SetIdentity(float* matrix)
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, whether it is stored by rows or
    // by columns.
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

const AudioEffectDefinition& DefinitionOf(const AudioEffectState& state)
{
    return state.description->definition;
}
}

// Runs while CreateAudioEffectInstance is still inside createDSP, so state->dsp is null here and a
// plug-in's create function cannot use it.
akit::Result AudioEffectCreateCallback(akit::DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    RefreshFromShared(*state);
    if (DefinitionOf(*state).flags & AudioEffectDefinition::kFlagSpatializer)
    {
        // Made before the plug-in's create function is called, so that function already finds
        // zeroed data with identity matrices.
        state->spatializerData =
            static_cast<AudioSpatializerData*>(KS_MALLOC(sizeof(AudioSpatializerData), MemoryLabel::Audio));
        if (state->spatializerData == nullptr)
            return akit::kErrMemory;
        std::memset(state->spatializerData, 0, sizeof(AudioSpatializerData));
        SetIdentity(state->spatializerData->listenerMatrix);
        SetIdentity(state->spatializerData->sourceMatrix);
    }
    kitState->pluginData = state;
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    return definition.create != nullptr ? Forwarded(definition.create(state)) : akit::kOk;
}

akit::Result AudioEffectReleaseCallback(akit::DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    // Cleared first, so a later callback on this unit no longer reaches the state freed below.
    kitState->instance->setUserData(nullptr);
    kitState->pluginData = nullptr;
    AudioEffectDescription* description = state->description;
    // Called while the state and the description are still whole. The answer is kept in a local
    // because both may be gone when it is returned.
    const int result = description->definition.release != nullptr ? description->definition.release(state) : 0;
    KS_FREE(state->spatializerData, MemoryLabel::Audio);
    // May free the description if this was its last reference, so nothing may read the definition
    // after it.
    ReleaseAudioEffectDescription(description);
    KS_FREE(state, MemoryLabel::Audio);
    return Forwarded(result);
}

akit::Result AudioEffectResetCallback(akit::DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    return definition.reset != nullptr ? Forwarded(definition.reset(state)) : akit::kOk;
}

akit::Result AudioEffectProcessCallback(akit::DSPState* kitState, float* inBuffer, float* outBuffer,
                                        unsigned int length, int inChannels, int outChannels)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    RefreshFromShared(*state);
    // The side-chain buffer must hold at least this many floats, for example 2048 for 1024 frames
    // of 2 channels.
    const size_t sideChainFloats = size_t(length) * size_t(inChannels > 0 ? inChannels : 0);
    const bool sideChainTarget =
        state->sideChainBuffer != nullptr && (state->flags & AudioEffectState::kFlagSideChainTarget);
    // After a gap in the clock what the senders left is stale.
    const bool contiguous = state->currentDSPClock - state->previousDSPClock == length;
    // With blocks of 1024, a clock going from 4096 to 5120 is unbroken, while 6144 means a gap and
    // the buffer is emptied before the effect reads it.
    if (sideChainTarget && !contiguous)
        std::memset(state->sideChainBuffer, 0, sideChainFloats * sizeof(float));
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    const int result = definition.process != nullptr
                           ? definition.process(state, inBuffer, outBuffer, length, inChannels, outChannels)
                           : 0;
    // In an unbroken run the effect has now used what the senders left, so the buffer is emptied
    // for the next block.
    if (sideChainTarget && contiguous)
        std::memset(state->sideChainBuffer, 0, sideChainFloats * sizeof(float));
    // Updated after the process function, which can thus still compare this block's clock with the
    // last one's.
    state->previousDSPClock = state->currentDSPClock;
    return Forwarded(result);
}

akit::Result AudioEffectSetPositionCallback(akit::DSPState* kitState, unsigned int position)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    return definition.setPosition != nullptr ? Forwarded(definition.setPosition(state, position)) : akit::kOk;
}

// The index follows the plug-in's own parameter order, because ConvertAudioEffectDefinition fills
// the kit's table entry by entry from the plug-in's.
akit::Result AudioEffectSetParameterCallback(akit::DSPState* kitState, int index, float value)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    return definition.setFloatParameter != nullptr ? Forwarded(definition.setFloatParameter(state, index, value))
                                                   : akit::kOk;
}

akit::Result AudioEffectGetParameterCallback(akit::DSPState* kitState, int index, float* value, char* valueText)
{
    AudioEffectState* state = nullptr;
    if (akit::Result result = StateOf(kitState, &state); result != akit::kOk)
        return result;
    const AudioEffectDefinition& definition = DefinitionOf(*state);
    return definition.getFloatParameter != nullptr
               ? Forwarded(definition.getFloatParameter(state, index, value, valueText))
               : akit::kOk;
}
