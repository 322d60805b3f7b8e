#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Parameter indices, group indices and counts beyond these are defects, not mixers.
constexpr int32_t kMaxCount = 1 << 20;

class ConstantReader
{
public:
    ConstantReader(const uint8_t* data, size_t size, std::string* error) : m_Data(data), m_Size(size), m_Error(error) {}

    bool Fail(const char* what, long long value = 0)
    {
        if (m_Error != nullptr && m_Error->empty())
        {
            char text[160];
            std::snprintf(text, sizeof(text), "%s (%lld)", what, value);
            *m_Error = text;
        }
        return false;
    }

    template<class T>
    bool ReadAt(size_t position, T& value)
    {
        if (position > m_Size || sizeof(T) > m_Size - position)
            return Fail("a record reaches past the end of the block", (long long)position);
        std::memcpy(&value, m_Data + position, sizeof(T));
        return true;
    }

    // The position an offset stored at fieldPosition names, holding count items of itemSize bytes.
    bool Resolve(size_t fieldPosition, AudioMixerRelativeOffset offset, int32_t count, size_t itemSize,
                 size_t& position)
    {
        if (count < 0 || count > kMaxCount)
            return Fail("a count is out of range", count);
        const long long target = (long long)fieldPosition + (long long)offset;
        if (count == 0)
        {
            position = 0;
            return true;
        }
        if (target < 0 || (unsigned long long)target > m_Size)
            return Fail("an offset points outside the block", offset);
        position = size_t(target);
        if (position % 4 != 0)
            return Fail("an offset is not aligned", offset);
        if (size_t(count) * itemSize > m_Size - position)
            return Fail("a table reaches past the end of the block", offset);
        return true;
    }

    // count NUL-terminated texts from the position the offset names.
    bool ReadTexts(size_t fieldPosition, AudioMixerRelativeOffset offset, int32_t count,
                   std::vector<std::string>& texts)
    {
        if (count < 0 || count > kMaxCount)
            return Fail("a text count is out of range", count);
        if (count == 0)
            return true;
        const long long target = (long long)fieldPosition + (long long)offset;
        if (target < 0 || (unsigned long long)target >= m_Size)
            return Fail("a text offset points outside the block", offset);
        size_t position = size_t(target);
        for (int32_t i = 0; i < count; ++i)
        {
            const void* end = position < m_Size ? std::memchr(m_Data + position, 0, m_Size - position) : nullptr;
            if (end == nullptr)
                return Fail("a name has no terminating NUL", i);
            const size_t length = size_t(static_cast<const uint8_t*>(end) - (m_Data + position));
            texts.emplace_back(reinterpret_cast<const char*>(m_Data + position), length);
            position += length + 1;
        }
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    std::string* m_Error;
};

bool InRange(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

bool NoneOrInRange(int32_t index, size_t count)
{
    return index == -1 || InRange(index, count);
}

bool ReadContent(ConstantReader& reader, AudioMixerConstant& constant)
{
    AudioMixerConstantHeader header;
    if (!reader.ReadAt(0, header))
        return false;
    if (header.magic != AudioMixerConstantHeader::kMagic)
        return reader.Fail("the block is not a mixer's constant data", header.magic);
    if (header.groupCount < 1)
        return reader.Fail("a mixer needs its master group", header.groupCount);
    if (header.snapshotCount < 1)
        return reader.Fail("a mixer needs a snapshot", header.snapshotCount);
    if (header.parameterCount < 0 || header.parameterCount > kMaxCount)
        return reader.Fail("the parameter count is out of range", header.parameterCount);
    const size_t parameterCount = size_t(header.parameterCount);
    // Snapshots may share one value table: what they decode to is bounded on its own.
    if (header.snapshotCount > kMaxCount || uint64_t(header.snapshotCount) * parameterCount > uint64_t(kMaxCount) * 16)
        return reader.Fail("the snapshots hold too many values", header.snapshotCount);

        // The position of each header field: offsets are relative to it.
#define KS_FIELD(name) offsetof(AudioMixerConstantHeader, name)
    size_t groups = 0, identifiers = 0, effects = 0, snapshots = 0, values = 0, exposed = 0;
    if (!reader.Resolve(KS_FIELD(groups), header.groups, header.groupCount, sizeof(AudioMixerGroupRecord), groups) ||
        !reader.Resolve(KS_FIELD(groupIdentifiers), header.groupIdentifiers, header.groupCount, 16, identifiers) ||
        !reader.Resolve(KS_FIELD(effects), header.effects, header.effectCount, sizeof(AudioMixerEffectRecord),
                        effects) ||
        !reader.Resolve(KS_FIELD(snapshots), header.snapshots, header.snapshotCount, sizeof(AudioMixerSnapshotRecord),
                        snapshots) ||
        !reader.Resolve(KS_FIELD(parameterValues), header.parameterValues, header.parameterCount, sizeof(float),
                        values) ||
        !reader.Resolve(KS_FIELD(exposedParameters), header.exposedParameters, header.exposedCount, sizeof(int32_t),
                        exposed))
        return false;
    std::vector<std::string> groupNames;
    if (!reader.ReadTexts(KS_FIELD(groupNames), header.groupNames, header.groupCount, groupNames) ||
        !reader.ReadTexts(KS_FIELD(pluginNames), header.pluginNames, header.pluginNameCount, constant.pluginNames))
        return false;
#undef KS_FIELD

    constant.initialValues.resize(parameterCount);
    for (size_t i = 0; i < parameterCount; ++i)
    {
        if (!reader.ReadAt(values + i * sizeof(float), constant.initialValues[i]))
            return false;
        if (!std::isfinite(constant.initialValues[i]))
            return reader.Fail("a parameter's initial value is not a number", (long long)i);
    }

    const size_t groupCount = size_t(header.groupCount);
    constant.groups.resize(groupCount);
    for (size_t i = 0; i < groupCount; ++i)
    {
        AudioMixerConstant::Group& group = constant.groups[i];
        if (!reader.ReadAt(groups + i * sizeof(AudioMixerGroupRecord), group.record) ||
            !reader.ReadAt(identifiers + i * 16, group.identifier))
            return false;
        group.name = groupNames[i];
        const AudioMixerGroupRecord& record = group.record;
        if (i == 0 ? record.parent != -1 : (!InRange(record.parent, groupCount) || size_t(record.parent) == i))
            return reader.Fail("a group's parent index is invalid", record.parent);
        if (!NoneOrInRange(record.volumeParameter, parameterCount) ||
            !NoneOrInRange(record.pitchParameter, parameterCount))
            return reader.Fail("a group's parameter index is out of range", (long long)i);
    }
    // Every group reaches the master: no parent chain runs in a circle.
    for (size_t i = 0; i < groupCount; ++i)
    {
        size_t steps = 0;
        for (int32_t at = int32_t(i); at != 0; at = constant.groups[size_t(at)].record.parent)
        {
            if (++steps > groupCount)
                return reader.Fail("the groups' parents form a cycle", (long long)i);
        }
    }

    const size_t effectCount = size_t(header.effectCount);
    constant.effects.resize(effectCount);
    for (size_t i = 0; i < effectCount; ++i)
    {
        const size_t at = effects + i * sizeof(AudioMixerEffectRecord);
        AudioMixerConstant::Effect& effect = constant.effects[i];
        if (!reader.ReadAt(at, effect.record))
            return false;
        const AudioMixerEffectRecord& record = effect.record;
        if (record.type < AudioMixerEffectRecord::kTypeDuckVolume || record.type == -1)
            return reader.Fail("an effect's type is unknown", record.type);
        if (!InRange(record.group, groupCount))
            return reader.Fail("an effect's group index is out of range", record.group);
        if (!NoneOrInRange(record.sendTarget, effectCount) || !NoneOrInRange(record.wetSourceEffect, effectCount))
            return reader.Fail("an effect's effect index is out of range", (long long)i);
        if (!NoneOrInRange(record.wetLevelParameter, parameterCount))
            return reader.Fail("an effect's wet level parameter is out of range", record.wetLevelParameter);
        if (record.type >= AudioMixerEffectRecord::kFirstPluginType)
        {
            const int64_t k = int64_t(record.type) - AudioMixerEffectRecord::kFirstPluginType;
            if (k >= int64_t(constant.pluginNames.size()))
                return reader.Fail("a plug-in effect names no plug-in name", record.type);
            effect.pluginName = constant.pluginNames[size_t(k)];
        }
        size_t list = 0;
        if (!reader.Resolve(at + offsetof(AudioMixerEffectRecord, parameters), record.parameters, record.parameterCount,
                            sizeof(int32_t), list))
            return false;
        effect.parameters.resize(size_t(record.parameterCount));
        for (size_t p = 0; p < effect.parameters.size(); ++p)
        {
            if (!reader.ReadAt(list + p * sizeof(int32_t), effect.parameters[p]))
                return false;
            if (!InRange(effect.parameters[p], parameterCount))
                return reader.Fail("an effect parameter index is out of range", effect.parameters[p]);
        }
    }

    constant.snapshots.resize(size_t(header.snapshotCount));
    for (size_t i = 0; i < constant.snapshots.size(); ++i)
    {
        const size_t at = snapshots + i * sizeof(AudioMixerSnapshotRecord);
        AudioMixerSnapshotRecord record;
        if (!reader.ReadAt(at, record))
            return false;
        AudioMixerConstant::Snapshot& snapshot = constant.snapshots[i];
        snapshot.defaultInterpolation = record.defaultInterpolation;
        size_t valuesAt = 0, overridesAt = 0;
        if (!reader.Resolve(at + offsetof(AudioMixerSnapshotRecord, values), record.values, header.parameterCount,
                            sizeof(float), valuesAt) ||
            !reader.Resolve(at + offsetof(AudioMixerSnapshotRecord, overrides), record.overrides, record.overrideCount,
                            2 * sizeof(int32_t), overridesAt))
            return false;
        snapshot.values.resize(parameterCount);
        for (size_t p = 0; p < parameterCount; ++p)
        {
            if (!reader.ReadAt(valuesAt + p * sizeof(float), snapshot.values[p]))
                return false;
            if (!std::isfinite(snapshot.values[p]))
                return reader.Fail("a snapshot value is not a number", (long long)p);
        }
        snapshot.interpolation.assign(parameterCount, record.defaultInterpolation);
        for (int32_t o = 0; o < record.overrideCount; ++o)
        {
            int32_t pair[2];
            if (!reader.ReadAt(overridesAt + size_t(o) * sizeof(pair), pair))
                return false;
            if (!InRange(pair[0], parameterCount))
                return reader.Fail("an interpolation override names no parameter", pair[0]);
            snapshot.interpolation[size_t(pair[0])] = pair[1];
        }
    }

    constant.exposedParameters.resize(size_t(header.exposedCount));
    for (size_t i = 0; i < constant.exposedParameters.size(); ++i)
    {
        if (!reader.ReadAt(exposed + i * sizeof(int32_t), constant.exposedParameters[i]))
            return false;
        if (!InRange(constant.exposedParameters[i], parameterCount))
            return reader.Fail("an exposed parameter index is out of range", constant.exposedParameters[i]);
    }
    return true;
}
}

bool ReadAudioMixerConstant(const void* data, size_t size, AudioMixerConstant& constant, std::string* error)
{
    constant = AudioMixerConstant{};
    if (error != nullptr)
        error->clear();
    ConstantReader reader(static_cast<const uint8_t*>(data), data != nullptr ? size : 0, error);
    if (ReadContent(reader, constant))
        return true;
    constant = AudioMixerConstant{};
    return false;
}
