#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test
{
// A mixer's content, laid out by WriteAudioMixerConstant in the block the mixer runtime reads.
struct AudioMixerFixture
{
    struct Group
    {
        std::string name;
        int32_t parent = -1;
        int32_t volumeParameter = -1;
        int32_t pitchParameter = -1;
        bool mute = false;
        bool solo = false;
        bool bypassEffects = false;
        uint32_t identifier[4] = {};
    };
    struct Effect
    {
        int32_t type = 0;
        int32_t group = 0;
        int32_t sendTarget = -1;
        int32_t wetLevelParameter = -1;
        int32_t wetSourceEffect = -1;
        bool bypass = false;
        std::vector<int32_t> parameters;
    };
    struct Snapshot
    {
        std::vector<float> values;
        int32_t interpolation = 0;
        std::vector<std::pair<int32_t, int32_t>> overrides;
    };

    std::vector<Group> groups;
    std::vector<Effect> effects;
    std::vector<Snapshot> snapshots;
    std::vector<float> initialValues;
    std::vector<int32_t> exposedParameters;
    std::vector<std::string> pluginNames;
};

// Where the writer put the tables, for tests that damage a block on purpose.
struct AudioMixerBlock
{
    std::vector<uint8_t> bytes;
    size_t groupsAt = 0;
    size_t effectsAt = 0;
    size_t snapshotsAt = 0;
};

AudioMixerBlock WriteAudioMixerConstant(const AudioMixerFixture& fixture);

// Three groups under the master ("Master", "Music", "Effects"; volume parameters 0, 1, 2), a send
// on "Effects" into a ducking unit on "Music" (wet level parameter 3), a low-pass on "Music" with
// its cutoff (parameter 4) and a wet level (parameter 5); two snapshots: all at 0 dB, and "Music"
// at -80 dB with "Effects" at -6 dB.
AudioMixerFixture ThreeGroupMixerFixture();
}
