#pragma once

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>

struct AudioEffectSharedState;
struct AudioEffectState;
struct AudioSpatializerData;

// The records an audio effect shares with its plug-in, in the plug-in interface's fixed layout
// (64-bit, little endian). A callback answers 0 for success; any callback may be missing.
typedef int (*AudioEffectStateFunction)(AudioEffectState* state);
typedef int (*AudioEffectProcessFunction)(AudioEffectState* state, float* inBuffer, float* outBuffer,
                                          unsigned int length, int inChannels, int outChannels);
typedef int (*AudioEffectSetPositionFunction)(AudioEffectState* state, unsigned int position);
typedef int (*AudioEffectSetFloatParameterFunction)(AudioEffectState* state, int index, float value);
typedef int (*AudioEffectGetFloatParameterFunction)(AudioEffectState* state, int index, float* value, char* valueText);

struct AudioEffectParameterDefinition
{
    char name[16];
    char label[16];
    const char* description;
    float min;
    float max;
    float defaultValue;
    // Carried along unread.
    uint8_t carried[12];
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64);

struct AudioEffectDefinition
{
    static constexpr uint32_t kRecordSize = 136;
    static constexpr uint64_t kFlagSideChainTarget = 0x1;
    static constexpr uint64_t kFlagSpatializer = 0x2;

    uint32_t recordSize;
    uint32_t parameterRecordSize;
    // Set by the plug-in, carried along unread.
    uint32_t pluginFields[3];
    uint32_t parameterCount;
    uint64_t flags;
    // NUL-terminated text (read bounded: a plug-in's name without its NUL is cut at 31 characters).
    char name[32];
    AudioEffectStateFunction create;
    AudioEffectStateFunction release;
    AudioEffectStateFunction reset;
    AudioEffectProcessFunction process;
    AudioEffectSetPositionFunction setPosition;
    AudioEffectParameterDefinition* parameters;
    AudioEffectSetFloatParameterFunction setFloatParameter;
    AudioEffectGetFloatParameterFunction getFloatParameter;
    // Carried along, never called.
    void* furtherCallback;
};
static_assert(sizeof(AudioEffectDefinition) == AudioEffectDefinition::kRecordSize);
static_assert(offsetof(AudioEffectDefinition, parameterCount) == 20);
static_assert(offsetof(AudioEffectDefinition, name) == 32);
static_assert(offsetof(AudioEffectDefinition, create) == 64);
static_assert(offsetof(AudioEffectDefinition, parameters) == 104);
static_assert(offsetof(AudioEffectDefinition, furtherCallback) == 128);

// A spatializer's own attenuation at the distance, given the engine's (0 for success).
typedef int (*AudioSpatializerDistanceAttenuation)(AudioEffectState* state, float* attenuation, float distance,
                                                   float engineAttenuation);

// What an audio source tells its spatializer each update; the plug-in may set the callback.
struct AudioSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float reverbZoneMix;
    float spread; // degrees
    float stereoPan;
    AudioSpatializerDistanceAttenuation distanceAttenuation;
};
static_assert(sizeof(AudioSpatializerData) == 152);
static_assert(offsetof(AudioSpatializerData, spatialBlend) == 128);
static_assert(offsetof(AudioSpatializerData, distanceAttenuation) == 144);

struct AudioEffectDescription;

// One instance's state: the first 80 bytes are what the plug-in sees, then the engine's part.
struct AudioEffectState
{
    static constexpr uint32_t kPluginRecordSize = 80;
    static constexpr uint32_t kHostVersion = 0x10300;
    // Bits of flags: 0 and 1 as in AudioEffectSharedState, 3 for a side-chain target.
    static constexpr uint32_t kSharedFlagsMask = 0x3;
    static constexpr uint32_t kFlagSideChainTarget = 0x8;

    uint32_t recordSize;
    uint32_t sampleRate;
    uint64_t currentDSPClock;
    uint64_t previousDSPClock;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    uint32_t reserved0;
    AudioEffectSharedState* shared;
    AudioSpatializerData* spatializerData;
    uint32_t dspBufferLength;
    uint32_t hostVersion;
    uint8_t reserved1[8];
    // The engine's part.
    AudioEffectDescription* description;
    akit::DSP* dsp;
};
static_assert(offsetof(AudioEffectState, sideChainBuffer) == 24);
static_assert(offsetof(AudioEffectState, flags) == 40);
static_assert(offsetof(AudioEffectState, shared) == 48);
static_assert(offsetof(AudioEffectState, spatializerData) == 56);
static_assert(offsetof(AudioEffectState, hostVersion) == 68);
static_assert(offsetof(AudioEffectState, description) == AudioEffectState::kPluginRecordSize);

// A definition converted for the kit, shared by the holders and instances that refer to it.
struct AudioEffectDescription
{
    akit::DSPDescription kitDescription;
    // A copy whose parameters point at parameterCopies.
    AudioEffectDefinition definition;
    akit::DSPParameterDesc* kitParameters;
    AudioEffectParameterDefinition* parameterCopies;
    // Main thread only, like every holder.
    int32_t referenceCount;
};

// Converts a definition (reference count 0); null without memory.
AudioEffectDescription* ConvertAudioEffectDefinition(const AudioEffectDefinition& definition);
void RetainAudioEffectDescription(AudioEffectDescription* description);
// Frees the description and its copies with its last reference.
void ReleaseAudioEffectDescription(AudioEffectDescription* description);

// What callers keep of a definition: one reference on its converted form.
class AudioEffectDefinitionHolder
{
public:
    explicit AudioEffectDefinitionHolder(const AudioEffectDefinition& definition);
    AudioEffectDefinitionHolder(const AudioEffectDefinitionHolder& other);
    AudioEffectDefinitionHolder& operator=(const AudioEffectDefinitionHolder& other);
    ~AudioEffectDefinitionHolder();

    // Null when the conversion ran out of memory.
    AudioEffectDescription* GetDescription() const { return m_Description; }
    const AudioEffectDefinition* GetDefinition() const { return m_Description ? &m_Description->definition : nullptr; }
    const char* GetName() const { return m_Description ? m_Description->definition.name : ""; }

    AudioEffectDescription* m_Description = nullptr;
    bool m_Seen = false;
    // A kit plug-in handle (0 = none): nothing registers one here.
    uint32_t m_PluginHandle = 0;
};

// A unit of the kit running the definition: its own zeroed state (label Audio) with a reference on
// the definition. Null when the kit refuses it (the caller reports it).
akit::DSP* CreateAudioEffectInstance(AudioEffectDefinitionHolder& holder, akit::System* system, void* effectData,
                                     float* sideChainBuffer, AudioSpatializerData** spatializerData);

// Refreshes the registry from the native plug-ins and answers it; null and 0 while audio is
// disabled or when it is empty.
AudioEffectDefinitionHolder** GetAudioEffectDefinitions(size_t* count);
// Refreshes the registry and appends every spatializer definition.
void GetSpatializerDefinitions(dynamic_array<AudioEffectDefinitionHolder*>& list);
// The registry's entry of that name, after a refresh; null when none.
AudioEffectDefinitionHolder* FindAudioEffectDefinition(const char* name);

// The kit's callbacks of every instance, forwarded to its definition with the engine's state in
// place of the kit's. A kit error is answered as it is; a unit without an engine state answers
// kAudioEffectNoStateResult; a definition callback's failure becomes kAudioEffectCallbackFailedResult;
// a missing callback answers 0.
constexpr akit::Result kAudioEffectNoStateResult = 36;
constexpr akit::Result kAudioEffectCallbackFailedResult = akit::kErrUnsupported;

akit::Result AudioEffectCreateCallback(akit::DSPState* state);
akit::Result AudioEffectReleaseCallback(akit::DSPState* state);
akit::Result AudioEffectResetCallback(akit::DSPState* state);
akit::Result AudioEffectProcessCallback(akit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                                        int inChannels, int outChannels);
akit::Result AudioEffectSetPositionCallback(akit::DSPState* state, unsigned int position);
akit::Result AudioEffectSetParameterCallback(akit::DSPState* state, int index, float value);
akit::Result AudioEffectGetParameterCallback(akit::DSPState* state, int index, float* value, char* valueText);
