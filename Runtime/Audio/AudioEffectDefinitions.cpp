/*
 * Turns the effect definitions that native plug-ins offer into kit descriptions, keeps them in a
 * registry in the audio manager, and makes effect units from them. A description is reference
 * counted: its holder has one reference and each unit made from it here another, so a holder can
 * leave the registry while its units still play. Looking up effects goes through
 * GetAudioEffectDefinitions, which first brings the registry into line with the plug-ins. That
 * refresh can delete holders, so a holder pointer from one lookup should not be assumed valid
 * after the next.
 */
#include "Runtime/Audio/AudioEffectDefinitions.h"

#include "Runtime/Audio/AudioEffectSharedState.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/NativePlugins.h"

#include <cstring>
#include <new>

namespace
{
// Growing within this capacity does not move the array whose address GetAudioEffectDefinitions
// returns.
constexpr size_t kRegistryReserve = 1024;

// A text of a fixed field, read up to its size: a field without its NUL is cut.
void CopyBoundedText(char* destination, const char* source, size_t size)
{
    std::memset(destination, 0, size);
    // One byte is held back and stays zero from the memset: a 16-byte field takes at most 15
    // characters and its NUL. The size must be at least 1.
    if (source != nullptr)
        std::memcpy(destination, source, strnlen(source, size - 1));
}

// A null text becomes an empty string, so null means that the allocation failed. FreeDescription
// frees the copy.
char* CopyDescriptionText(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(KS_MALLOC(length + 1, MemoryLabel::Audio));
    if (copy != nullptr)
    {
        if (length > 0)
            std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void FreeDescription(AudioEffectDescription* description)
{
    // The count must match the filled part of kitParameters, since each entry's description
    // pointer is freed.
    const uint32_t count = description->definition.parameterCount;
    if (description->kitParameters != nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            KS_FREE(const_cast<char*>(description->kitParameters[i].description), MemoryLabel::Audio);
    }
    KS_FREE(description->kitParameters, MemoryLabel::Audio);
    KS_FREE(description->parameterCopies, MemoryLabel::Audio);
    KS_FREE(description, MemoryLabel::Audio);
}
}

AudioEffectDescription* ConvertAudioEffectDefinition(const AudioEffectDefinition& definition)
{
    AudioEffectDescription* description =
        static_cast<AudioEffectDescription*>(KS_MALLOC(sizeof(AudioEffectDescription), MemoryLabel::Audio));
    if (description == nullptr)
        return nullptr;
    std::memset(description, 0, sizeof(*description));
    description->definition = definition;
    CopyBoundedText(description->definition.name, definition.name, sizeof(definition.name));
    // Takes the name already cut above, so the source is sure to end in a NUL.
    CopyBoundedText(description->kitDescription.name, description->definition.name,
                    sizeof(description->kitDescription.name));

    uint32_t count = definition.parameterCount;
    if (count > 0 && definition.parameters == nullptr)
    {
        ErrorStringF("Audio effect %s declares %u parameters but gives no parameter definitions; it has none here.",
                     description->definition.name, count);
        count = 0;
    }
    description->definition.parameterCount = count;
    // The struct copy above brought along the plug-in's table address; it is dropped here and
    // replaced by the description's own table if there are parameters.
    description->definition.parameters = nullptr;
    if (count > 0)
    {
        description->kitParameters =
            static_cast<akit::DSPParameterDesc*>(KS_MALLOC(sizeof(akit::DSPParameterDesc) * count, MemoryLabel::Audio));
        description->parameterCopies = static_cast<AudioEffectParameterDefinition*>(
            KS_MALLOC(sizeof(AudioEffectParameterDefinition) * count, MemoryLabel::Audio));
        if (description->kitParameters == nullptr || description->parameterCopies == nullptr)
        {
            // kitParameters may be allocated but not yet zeroed. With a count of 0,
            // FreeDescription skips its entries instead of freeing whatever their pointers happen
            // to contain.
            description->definition.parameterCount = 0;
            FreeDescription(description);
            return nullptr;
        }
        std::memset(description->kitParameters, 0, sizeof(akit::DSPParameterDesc) * count);
        std::memcpy(description->parameterCopies, definition.parameters,
                    sizeof(AudioEffectParameterDefinition) * count);
        description->definition.parameters = description->parameterCopies;
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioEffectParameterDefinition& parameter = description->parameterCopies[i];
            akit::DSPParameterDesc& kit = description->kitParameters[i];
            kit.min = parameter.min;
            kit.max = parameter.max;
            kit.defaultValue = parameter.defaultValue;
            CopyBoundedText(kit.name, parameter.name, sizeof(kit.name));
            CopyBoundedText(kit.label, parameter.label, sizeof(kit.label));
            kit.description = CopyDescriptionText(parameter.description);
        }
    }

    akit::DSPDescription& kit = description->kitDescription;
    kit.version = 0;
    kit.channels = 0;
    // These functions are the same for every effect converted here. What tells instances apart is
    // the user data, which CreateAudioEffectInstance puts in for each unit.
    kit.create = &AudioEffectCreateCallback;
    kit.release = &AudioEffectReleaseCallback;
    kit.reset = &AudioEffectResetCallback;
    kit.read = &AudioEffectProcessCallback;
    kit.setPosition = &AudioEffectSetPositionCallback;
    kit.numParameters = int(count);
    kit.paramDesc = description->kitParameters;
    kit.setParameter = &AudioEffectSetParameterCallback;
    kit.getParameter = &AudioEffectGetParameterCallback;
    // Starts without an owner: the caller has to retain it, as the holder's constructor does, and
    // the release that brings the count back to 0 frees it.
    description->referenceCount = 0;
    return description;
}

void RetainAudioEffectDescription(AudioEffectDescription* description)
{
    if (description != nullptr)
        ++description->referenceCount;
}

void ReleaseAudioEffectDescription(AudioEffectDescription* description)
{
    if (description == nullptr)
        return;
    if (--description->referenceCount <= 0)
        FreeDescription(description);
}

// A failed conversion leaves m_Description null, which retain and release accept; RefreshRegistry
// tests for it before it registers a holder.
AudioEffectDefinitionHolder::AudioEffectDefinitionHolder(const AudioEffectDefinition& definition)
    : m_Description(ConvertAudioEffectDefinition(definition))
{
    RetainAudioEffectDescription(m_Description);
}

// Shares the description instead of converting it again, so both holders point to the same record.
AudioEffectDefinitionHolder::AudioEffectDefinitionHolder(const AudioEffectDefinitionHolder& other)
    : m_Description(other.m_Description),
      m_Seen(other.m_Seen),
      m_PluginHandle(other.m_PluginHandle)
{
    RetainAudioEffectDescription(m_Description);
}

AudioEffectDefinitionHolder& AudioEffectDefinitionHolder::operator=(const AudioEffectDefinitionHolder& other)
{
    // The new one first: assigning a holder to itself keeps its definition.
    RetainAudioEffectDescription(other.m_Description);
    // For a holder assigned to itself with a count of 1, the count goes to 2 and back to 1.
    // Releasing first would bring it to 0 and free the record that is about to be kept.
    ReleaseAudioEffectDescription(m_Description);
    m_Description = other.m_Description;
    m_Seen = other.m_Seen;
    m_PluginHandle = other.m_PluginHandle;
    return *this;
}

AudioEffectDefinitionHolder::~AudioEffectDefinitionHolder()
{
    // Units made from this holder keep their own reference, so the description can outlive it.
    ReleaseAudioEffectDescription(m_Description);
}

akit::DSP* CreateAudioEffectInstance(AudioEffectDefinitionHolder& holder, akit::System* system, void* effectData,
                                     float* sideChainBuffer, AudioSpatializerData** spatializerData)
{
    // Set before the first exit, so the caller reads null after a failure and for an effect
    // without spatializer data.
    if (spatializerData != nullptr)
        *spatializerData = nullptr;
    if (system == nullptr)
        return nullptr;
    akit::DSP* dsp = nullptr;
    // For an effect registered with the kit by handle, the kit builds the unit itself: no
    // AudioEffectState is made, and effectData and sideChainBuffer are not used.
    if (holder.m_PluginHandle != 0)
        return system->createDSPByPlugin(holder.m_PluginHandle, &dsp) == akit::kOk ? dsp : nullptr;
    AudioEffectDescription* description = holder.GetDescription();
    if (description == nullptr)
        return nullptr;

    AudioEffectState* state = static_cast<AudioEffectState*>(KS_MALLOC(sizeof(AudioEffectState), MemoryLabel::Audio));
    if (state == nullptr)
        return nullptr;
    // Zeroing also sets the previous clock to 0, so a first block at a later clock normally counts
    // as a gap and starts with an empty side chain.
    std::memset(state, 0, sizeof(*state));
    state->recordSize = AudioEffectState::kPluginRecordSize;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->shared = &GetAudioEffectSharedState();
    state->hostVersion = AudioEffectState::kHostVersion;
    // Copied into the state because the process callback tests the state's flags, not the
    // definition's.
    if (description->definition.flags & AudioEffectDefinition::kFlagSideChainTarget)
        state->flags |= AudioEffectState::kFlagSideChainTarget;
    state->description = description;
    // The unit's own reference, given back by AudioEffectReleaseCallback, or below if the kit
    // makes no unit.
    RetainAudioEffectDescription(description);

    // The kit description is shared by all units of this effect, so the state is in it just for
    // the duration of the call, in which the create callback already reads it. Two units of one
    // effect must therefore not be made at the same time.
    description->kitDescription.userData = state;
    const akit::Result result = system->createDSP(&description->kitDescription, &dsp);
    description->kitDescription.userData = nullptr;
    if (result != akit::kOk || dsp == nullptr)
    {
        // The kit gives up a unit whose create failed without releasing it: its spatializer data
        // go here.
        KS_FREE(state->spatializerData, MemoryLabel::Audio);
        ReleaseAudioEffectDescription(description);
        KS_FREE(state, MemoryLabel::Audio);
        return nullptr;
    }
    // From here on the unit owns the state, and the release callback frees it.
    state->dsp = dsp;
    // The pointer still belongs to the state; it is no longer valid once the unit is released.
    if (spatializerData != nullptr && state->spatializerData != nullptr)
        *spatializerData = state->spatializerData;
    return dsp;
}

namespace
{
dynamic_array<AudioEffectDefinitionHolder*>* Registry()
{
    AudioManager* audio = GetAudioManagerIfExists();
    return audio != nullptr ? &audio->GetEffectDefinitionList() : nullptr;
}

void DestroyHolder(AudioEffectDefinitionHolder* holder)
{
    KS_DELETE(holder, MemoryLabel::Audio);
}

// Works by mark and sweep: entries are marked unseen, those a plug-in still offers are marked
// seen, new ones are added, and the rest are deleted.
void RefreshRegistry(dynamic_array<AudioEffectDefinitionHolder*>& registry)
{
    // Holders with a kit plug-in handle start out as seen, because the scan below asks native
    // plug-ins and need not come across them.
    for (AudioEffectDefinitionHolder* holder : registry)
        holder->m_Seen = holder->m_PluginHandle != 0;
    const size_t plugins = GetNativePluginCount();
    for (size_t plugin = 0; plugin < plugins; ++plugin)
    {
        AudioEffectDefinition** definitions = nullptr;
        const int count = GetNativePluginAudioEffectDefinitions(plugin, &definitions);
        for (int i = 0; i < count; ++i)
        {
            const AudioEffectDefinition* definition = definitions[i];
            if (definition == nullptr)
                continue;
            char name[sizeof(definition->name)];
            // Cut in the same way as the name stored at conversion, so an overlong name still
            // matches its own holder on the next refresh.
            CopyBoundedText(name, definition->name, sizeof(name));
            AudioEffectDefinitionHolder* found = nullptr;
            for (AudioEffectDefinitionHolder* holder : registry)
            {
                if (std::strcmp(holder->GetName(), name) == 0)
                {
                    found = holder;
                    break;
                }
            }
            // A known name keeps its holder and its converted definition. If two plug-ins offer
            // the same name, the first one scanned gets the entry and the second is passed over.
            if (found != nullptr)
            {
                found->m_Seen = true;
                continue;
            }
            AudioEffectDefinitionHolder* made = KS_NEW(AudioEffectDefinitionHolder, MemoryLabel::Audio)(*definition);
            // An effect that could not be converted stays out of the registry, so the next refresh
            // tries it again.
            if (made->GetDescription() == nullptr)
            {
                DestroyHolder(made);
                continue;
            }
            made->m_Seen = true;
            registry.push_back(made);
        }
    }
    // What no plug-in offers any more goes; the last entry takes its place.
    for (size_t i = 0; i < registry.size();)
    {
        if (registry[i]->m_Seen)
        {
            ++i;
            continue;
        }
        // With A, B and C registered and B gone, C moves to index 1 and the size drops to 2. The
        // index does not advance, so C is tested next. The order of the registry can change this
        // way.
        DestroyHolder(registry[i]);
        registry[i] = registry.back();
        registry.resize_uninitialized(registry.size() - 1);
    }
}
}

// Returns the registry's own array, not a copy, and refreshes it on each successful call. Without
// an audio manager, with audio disabled or with no effects, the result is null and the count 0.
AudioEffectDefinitionHolder** GetAudioEffectDefinitions(size_t* count)
{
    if (count != nullptr)
        *count = 0;
    AudioManager* audio = GetAudioManagerIfExists();
    dynamic_array<AudioEffectDefinitionHolder*>* registry = Registry();
    if (audio == nullptr || audio->IsAudioDisabled() || registry == nullptr)
        return nullptr;
    if (registry->capacity() < kRegistryReserve)
        registry->reserve(kRegistryReserve);
    RefreshRegistry(*registry);
    if (count != nullptr)
        *count = registry->size();
    return registry->empty() ? nullptr : registry->data();
}

// Appends to the list without clearing it. The holders still belong to the registry, so the caller
// must not delete them.
void GetSpatializerDefinitions(dynamic_array<AudioEffectDefinitionHolder*>& list)
{
    size_t count = 0;
    AudioEffectDefinitionHolder** holders = GetAudioEffectDefinitions(&count);
    // A null array comes with a count of 0, so the loop does not touch it.
    for (size_t i = 0; i < count; ++i)
    {
        const AudioEffectDefinition* definition = holders[i]->GetDefinition();
        if (definition != nullptr && (definition->flags & AudioEffectDefinition::kFlagSpatializer))
            list.push_back(holders[i]);
    }
}

AudioEffectDefinitionHolder* FindAudioEffectDefinition(const char* name)
{
    size_t count = 0;
    AudioEffectDefinitionHolder** holders = GetAudioEffectDefinitions(&count);
    // A null name is tested here, after the refresh, and ends in null like a name that is not
    // registered.
    for (size_t i = 0; name != nullptr && i < count; ++i)
    {
        if (std::strcmp(holders[i]->GetName(), name) == 0)
            return holders[i];
    }
    return nullptr;
}
