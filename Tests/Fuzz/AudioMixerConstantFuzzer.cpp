// The mixer's constant-data reader over any bytes. A block it accepts must hold only what the
// runtime indexes without further checks: parents that reach the master, effect, parameter and
// send indices in range, one value and one interpolation type per parameter in every snapshot.

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/AudioMixerConstantWriter.h"

using kestrum::fuzz::Require;

namespace
{
// The one negative value accepted is -1. With a count of 0 nothing but -1 passes, so a block
// without parameters must leave each optional parameter index at -1.
bool IndexOrNone(int32_t index, size_t count)
{
    return index == -1 || (index >= 0 && size_t(index) < count);
}

// The order of the checks matters: there must be a group before groups[0] is read, and a parent is
// range-checked before it is used as an index.
void CheckAccepted(const AudioMixerConstant& constant)
{
    const size_t groups = constant.groups.size(), effects = constant.effects.size();
    const size_t parameters = constant.GetParameterCount();
    Require(groups >= 1 && !constant.snapshots.empty());
    Require(constant.groups[0].record.parent == -1);
    for (size_t g = 0; g < groups; ++g)
    {
        // The walk to the master at index 0 is bounded by the number of groups, so a cycle fails
        // instead of hanging. With 3 groups where 1 and 2 are each other's parent, the walk visits
        // 1, 2, 1, 2 and the fourth step exceeds 3.
        size_t steps = 0;
        for (int32_t at = int32_t(g); at != 0; at = constant.groups[size_t(at)].record.parent)
        {
            // Runs before the loop reads the next parent through this index. A parent of -1 fails
            // here too, so group 0 alone can be a root.
            Require(at > 0 && size_t(at) < groups && ++steps <= groups);
        }
        Require(IndexOrNone(constant.groups[g].record.volumeParameter, parameters));
        Require(IndexOrNone(constant.groups[g].record.pitchParameter, parameters));
    }
    for (const AudioMixerConstant::Effect& effect : constant.effects)
    {
        Require(effect.record.group >= 0 && size_t(effect.record.group) < groups);
        Require(IndexOrNone(effect.record.sendTarget, effects) && IndexOrNone(effect.record.wetSourceEffect, effects));
        Require(IndexOrNone(effect.record.wetLevelParameter, parameters));
        // Unlike the optional indices above, -1 is not allowed in this list.
        for (int32_t index : effect.parameters)
            Require(index >= 0 && size_t(index) < parameters);
    }
    for (const AudioMixerConstant::Snapshot& snapshot : constant.snapshots)
        Require(snapshot.values.size() == parameters && snapshot.interpolation.size() == parameters);
    for (int32_t index : constant.exposedParameters)
        Require(index >= 0 && size_t(index) < parameters);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioMixerConstant constant;
    std::string error;
    // A refusal has a contract as well: it must give an error text and leave no groups behind in
    // the output.
    if (ReadAudioMixerConstant(data, size, constant, &error))
        CheckAccepted(constant);
    else
        Require(!error.empty() && constant.groups.empty());
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    kestrum::test::AudioMixerFixture mixer = kestrum::test::ThreeGroupMixerFixture();
    seeds.Add("three-groups", kestrum::test::WriteAudioMixerConstant(mixer).bytes);
    mixer.pluginNames = {"First", "Second"};
    kestrum::test::AudioMixerFixture::Effect plugin;
    plugin.type = 1001;
    plugin.group = 2;
    plugin.wetLevelParameter = 5;
    plugin.parameters = {4, 5};
    mixer.effects.push_back(plugin);
    // The edits build on the first seed's mixer, so this one differs by the plug-in names, the
    // added effect and the overrides in snapshot 1.
    mixer.snapshots[1].overrides = {{1, 3}, {2, 5}};
    seeds.Add("plug-in-and-overrides", kestrum::test::WriteAudioMixerConstant(mixer).bytes);
    kestrum::test::AudioMixerFixture single;
    // A single group with no parent, one parameter value and one snapshot: the parent walk takes
    // no steps here.
    single.groups = {{"Master", -1, 0}};
    single.initialValues = {0.0f};
    single.snapshots = {{{-20.0f}, 1, {}}};
    seeds.Add("one-group", kestrum::test::WriteAudioMixerConstant(single).bytes);
}
