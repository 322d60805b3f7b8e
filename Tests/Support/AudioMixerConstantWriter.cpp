#include "Tests/Support/AudioMixerConstantWriter.h"

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <cstring>

namespace kestrum::test
{
namespace
{
class BlockWriter
{
public:
    size_t Size() const { return m_Bytes.size(); }
    void Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }
    size_t Append(const void* data, size_t size)
    {
        Align();
        const size_t at = m_Bytes.size();
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return at;
    }
    size_t AppendTexts(const std::vector<std::string>& texts)
    {
        Align();
        const size_t at = m_Bytes.size();
        for (const std::string& text : texts)
        {
            m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
            m_Bytes.push_back(0);
        }
        return at;
    }
    // Stores at fieldPosition the offset from there to target (0 for nothing).
    void Link(size_t fieldPosition, size_t target, bool present)
    {
        const int32_t offset = present ? int32_t(int64_t(target) - int64_t(fieldPosition)) : 0;
        std::memcpy(m_Bytes.data() + fieldPosition, &offset, sizeof(offset));
    }
    template<class T>
    void Put(size_t position, const T& value)
    {
        std::memcpy(m_Bytes.data() + position, &value, sizeof(T));
    }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
}

AudioMixerBlock WriteAudioMixerConstant(const AudioMixerFixture& fixture)
{
    BlockWriter writer;
    AudioMixerConstantHeader header{};
    header.magic = AudioMixerConstantHeader::kMagic;
    header.groupCount = int32_t(fixture.groups.size());
    header.effectCount = int32_t(fixture.effects.size());
    header.snapshotCount = int32_t(fixture.snapshots.size());
    header.parameterCount = int32_t(fixture.initialValues.size());
    header.exposedCount = int32_t(fixture.exposedParameters.size());
    header.pluginNameCount = int32_t(fixture.pluginNames.size());
    writer.Append(&header, sizeof(header));
    AudioMixerBlock block;

    std::vector<AudioMixerGroupRecord> groups;
    std::vector<uint32_t> identifiers;
    std::vector<std::string> names;
    for (const AudioMixerFixture::Group& group : fixture.groups)
    {
        groups.push_back({group.parent, group.volumeParameter, group.pitchParameter, uint8_t(group.mute),
                          uint8_t(group.solo), uint8_t(group.bypassEffects), 0});
        identifiers.insert(identifiers.end(), group.identifier, group.identifier + 4);
        names.push_back(group.name);
    }
    block.groupsAt = writer.Append(groups.data(), groups.size() * sizeof(AudioMixerGroupRecord));
    writer.Link(offsetof(AudioMixerConstantHeader, groups), block.groupsAt, !groups.empty());
    writer.Link(offsetof(AudioMixerConstantHeader, groupIdentifiers),
                writer.Append(identifiers.data(), identifiers.size() * sizeof(uint32_t)), !groups.empty());
    writer.Link(offsetof(AudioMixerConstantHeader, groupNames), writer.AppendTexts(names), !names.empty());

    std::vector<AudioMixerEffectRecord> effects(fixture.effects.size());
    block.effectsAt = writer.Append(effects.data(), effects.size() * sizeof(AudioMixerEffectRecord));
    writer.Link(offsetof(AudioMixerConstantHeader, effects), block.effectsAt, !effects.empty());
    for (size_t i = 0; i < fixture.effects.size(); ++i)
    {
        const AudioMixerFixture::Effect& effect = fixture.effects[i];
        AudioMixerEffectRecord record{};
        record.type = effect.type;
        record.group = effect.group;
        record.sendTarget = effect.sendTarget;
        record.wetLevelParameter = effect.wetLevelParameter;
        record.wetSourceEffect = effect.wetSourceEffect;
        record.bypass = uint8_t(effect.bypass);
        record.parameterCount = int32_t(effect.parameters.size());
        const size_t at = block.effectsAt + i * sizeof(AudioMixerEffectRecord);
        const size_t list = writer.Append(effect.parameters.data(), effect.parameters.size() * sizeof(int32_t));
        writer.Put(at, record);
        writer.Link(at + offsetof(AudioMixerEffectRecord, parameters), list, !effect.parameters.empty());
    }

    std::vector<AudioMixerSnapshotRecord> snapshots(fixture.snapshots.size());
    block.snapshotsAt = writer.Append(snapshots.data(), snapshots.size() * sizeof(AudioMixerSnapshotRecord));
    writer.Link(offsetof(AudioMixerConstantHeader, snapshots), block.snapshotsAt, !snapshots.empty());
    for (size_t i = 0; i < fixture.snapshots.size(); ++i)
    {
        const AudioMixerFixture::Snapshot& snapshot = fixture.snapshots[i];
        AudioMixerSnapshotRecord record{};
        record.defaultInterpolation = snapshot.interpolation;
        record.overrideCount = int32_t(snapshot.overrides.size());
        const size_t at = block.snapshotsAt + i * sizeof(AudioMixerSnapshotRecord);
        const size_t values = writer.Append(snapshot.values.data(), snapshot.values.size() * sizeof(float));
        std::vector<int32_t> pairs;
        for (const auto& [parameter, type] : snapshot.overrides)
        {
            pairs.push_back(parameter);
            pairs.push_back(type);
        }
        const size_t overrides = writer.Append(pairs.data(), pairs.size() * sizeof(int32_t));
        writer.Put(at, record);
        writer.Link(at + offsetof(AudioMixerSnapshotRecord, values), values, !snapshot.values.empty());
        writer.Link(at + offsetof(AudioMixerSnapshotRecord, overrides), overrides, !pairs.empty());
    }

    writer.Link(offsetof(AudioMixerConstantHeader, parameterValues),
                writer.Append(fixture.initialValues.data(), fixture.initialValues.size() * sizeof(float)),
                !fixture.initialValues.empty());
    writer.Link(offsetof(AudioMixerConstantHeader, exposedParameters),
                writer.Append(fixture.exposedParameters.data(), fixture.exposedParameters.size() * sizeof(int32_t)),
                !fixture.exposedParameters.empty());
    // The plug-in names last: a test may cut the block's final NUL.
    writer.Link(offsetof(AudioMixerConstantHeader, pluginNames), writer.AppendTexts(fixture.pluginNames),
                !fixture.pluginNames.empty());
    block.bytes = std::move(writer.Bytes());
    return block;
}

AudioMixerFixture ThreeGroupMixerFixture()
{
    AudioMixerFixture fixture;
    fixture.groups = {
        {"Master", -1, 0, -1, false, false, false, {1, 0, 0, 0}},
        {"Music", 0, 1, -1, false, false, false, {2, 0, 0, 0}},
        {"Effects", 0, 2, -1, false, false, false, {3, 0, 0, 0}},
    };
    AudioMixerFixture::Effect duck;
    duck.type = AudioMixerEffectRecord::kTypeDuckVolume;
    duck.group = 1;
    AudioMixerFixture::Effect lowPass;
    lowPass.type = 1;
    lowPass.group = 1;
    lowPass.wetLevelParameter = 5;
    lowPass.parameters = {4};
    AudioMixerFixture::Effect send;
    send.type = AudioMixerEffectRecord::kTypeSend;
    send.group = 2;
    send.sendTarget = 0;
    send.wetLevelParameter = 3;
    fixture.effects = {duck, lowPass, send};
    fixture.initialValues = {0.0f, 0.0f, 0.0f, 0.0f, 5000.0f, 0.0f};
    fixture.snapshots = {
        {{0.0f, 0.0f, 0.0f, 0.0f, 5000.0f, 0.0f}, 0, {}},
        {{0.0f, -80.0f, -6.0f, 0.0f, 1000.0f, 0.0f}, 0, {}},
    };
    fixture.exposedParameters = {2};
    return fixture;
}
}
