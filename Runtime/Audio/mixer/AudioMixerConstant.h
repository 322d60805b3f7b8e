#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The compiled, read-only description of an audio mixer: one block of asset data. Every reference
// inside it is an offset relative to the field that holds it. The block is outside input: the
// reader checks every offset, count and index before anything uses them and refuses the whole
// block on any defect.
//
// Layout (little endian, 32-bit fields):
//   header      AudioMixerConstantHeader
//   groups      group count x AudioMixerGroupRecord (16 bytes)
//   identifiers group count x 16 bytes
//   group names group count consecutive NUL-terminated texts
//   effects     effect count x AudioMixerEffectRecord (40 bytes); parameters: int32 indices
//   snapshots   snapshot count x AudioMixerSnapshotRecord (40 bytes); values: parameter count
//               floats; overrides: pairs of int32 (parameter index, interpolation type)
//   parameters  parameter count floats (the initial values)
//   exposed     exposed count int32 parameter indices
//   plug-ins    plug-in name count consecutive NUL-terminated texts

// An offset from the field's own address; 0 only where the count it belongs to is 0.
typedef int32_t AudioMixerRelativeOffset;

struct AudioMixerConstantHeader
{
    static constexpr uint32_t kMagic = 0x58494D41; // "AMIX"

    uint32_t magic;
    int32_t groupCount;
    AudioMixerRelativeOffset groups;
    AudioMixerRelativeOffset groupIdentifiers;
    AudioMixerRelativeOffset groupNames;
    int32_t effectCount;
    AudioMixerRelativeOffset effects;
    int32_t snapshotCount;
    AudioMixerRelativeOffset snapshots;
    int32_t parameterCount;
    AudioMixerRelativeOffset parameterValues;
    int32_t exposedCount;
    AudioMixerRelativeOffset exposedParameters;
    int32_t pluginNameCount;
    AudioMixerRelativeOffset pluginNames;
};
static_assert(sizeof(AudioMixerConstantHeader) == 60);

struct AudioMixerGroupRecord
{
    int32_t parent; // -1 for group 0, the master
    int32_t volumeParameter;
    int32_t pitchParameter;
    uint8_t mute;
    uint8_t solo;
    uint8_t bypassEffects;
    uint8_t reserved;
};
static_assert(sizeof(AudioMixerGroupRecord) == 16);

struct AudioMixerEffectRecord
{
    // Effect types: -5 ducking, -4 receive, -3 send, -2 the group's fader, 1..999 the kit's own
    // types, 0 and 1000 + k plug-in effects (1000 + k names plug-in name k; 0 names none).
    static constexpr int32_t kTypeDuckVolume = -5;
    static constexpr int32_t kTypeReceive = -4;
    static constexpr int32_t kTypeSend = -3;
    static constexpr int32_t kTypeEmbeddedFader = -2;
    static constexpr int32_t kFirstPluginType = 1000;

    int32_t type;
    int32_t group;
    int32_t sendTarget;        // effect index, -1 none
    int32_t wetLevelParameter; // -1 none
    int32_t wetSourceEffect;   // effect index, -1 none
    uint8_t bypass;
    uint8_t reserved[3];
    int32_t parameterCount;
    AudioMixerRelativeOffset parameters;
    uint32_t reserved2[2];
};
static_assert(sizeof(AudioMixerEffectRecord) == 40);

struct AudioMixerSnapshotRecord
{
    AudioMixerRelativeOffset values;
    int32_t defaultInterpolation;
    int32_t overrideCount;
    AudioMixerRelativeOffset overrides;
    uint8_t reserved[24];
};
static_assert(sizeof(AudioMixerSnapshotRecord) == 40);

// The checked content of a block, copied out of it.
struct AudioMixerConstant
{
    struct Group
    {
        AudioMixerGroupRecord record;
        uint32_t identifier[4];
        std::string name;
    };
    struct Effect
    {
        AudioMixerEffectRecord record;
        std::vector<int32_t> parameters;
        // The plug-in effect's name (empty for another type).
        std::string pluginName;
        bool IsPlugin() const { return record.type == 0 || record.type >= AudioMixerEffectRecord::kFirstPluginType; }
    };
    struct Snapshot
    {
        std::vector<float> values;
        int32_t defaultInterpolation;
        // Per parameter: its interpolation type (the default where not overridden).
        std::vector<int32_t> interpolation;
    };

    std::vector<Group> groups;
    std::vector<Effect> effects;
    std::vector<Snapshot> snapshots;
    std::vector<float> initialValues;
    std::vector<int32_t> exposedParameters;
    std::vector<std::string> pluginNames;

    size_t GetParameterCount() const { return initialValues.size(); }
};

// Reads and checks a block; false (content cleared) on any defect, the first of them in error.
bool ReadAudioMixerConstant(const void* data, size_t size, AudioMixerConstant& constant, std::string* error);
