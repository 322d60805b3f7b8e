/*
 * Supplies what a playable needs to be evaluated without a real animator: a value description,
 * default values, clip bindings and outputs, all owned by the set. A separate function writes the
 * byte stream of a clip with dense curves by patching the stream of an empty clip. There, each
 * inserted block moves the fields behind it, so the offsets depend on the order of the edits.
 */
#include "Tests/Support/Animation/PlayableValueSet.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/SerializedFileWriter.h"

PlayableValueSet::PlayableValueSet(uint32_t floatCount, uint32_t intCount, uint32_t quaternionCount)
{
    const struct
    {
        uint32_t type, count;
    } kinds[] = {{halvorn::kFloatValueType, floatCount},
                 {halvorn::kIntValueType, intCount},
                 {halvorn::kQuaternionValueType, quaternionCount}};
    // IDs run on across the kinds while the index restarts for each one. Two floats and one int
    // give IDs 1, 2, 3 with indices 0, 1, 0.
    for (const auto& kind : kinds)
    {
        for (uint32_t i = 0; i < kind.count; ++i)
            m_Entries.push_back({static_cast<uint32_t>(m_Entries.size() + 1), 0, kind.type, i});
    }
    m_Description.m_Count = static_cast<uint32_t>(m_Entries.size());
    m_Description.m_ValueArray = m_Entries.empty() ? nullptr : m_Entries.data();
    m_Defaults = halvorn::CreateValueArray(m_Description, m_Allocator);
    m_Bindings.valueDescription = &m_Description;
    m_Bindings.defaultValues = m_Defaults;
    // Up to 16 clips can be bound before the array moves and pointers taken from it earlier go
    // stale.
    m_Clips.reserve(16);
}

PlayableValueSet::~PlayableValueSet()
{
    for (halvorn::AnimationNodeOutput* output : m_Outputs)
        halvorn::DestroyAnimationNodeOutput(output, m_Allocator);
    halvorn::DestroyValueArray(m_Defaults, m_Allocator);
}

void PlayableValueSet::BindClip(AnimationClip* clip, std::vector<int16_t> curveOfFloat)
{
    // The clip entry keeps a bare pointer to the table, without its length, so the table is stored
    // here for as long as the set lives.
    m_FloatTables.push_back(std::make_unique<std::vector<int16_t>>(std::move(curveOfFloat)));
    halvorn::ClipSetClip entry{};
    entry.m_Clip = clip;
    entry.m_BoundCurveCount = 0;
    entry.m_Tables.m_FloatIndices = m_FloatTables.back()->data();
    m_Clips.push_back(entry);
    m_Bindings.clips = m_Clips.data();
    m_Bindings.clipCount = static_cast<uint32_t>(m_Clips.size());
}

// The flags are read from m_Bindings at the time of the call, so set them first. The set destroys
// the output.
halvorn::AnimationNodeOutput& PlayableValueSet::NewOutput()
{
    m_Outputs.push_back(halvorn::CreateAnimationNodeOutput(m_Description, m_Bindings.rootMotion, m_Bindings.humanoid,
                                                           m_Bindings.noBasePose, m_Allocator));
    return *m_Outputs.back();
}

stored_clip_stream::Bytes ClipWithDenseCurves(const DenseClipPlan& plan)
{
    using namespace stored_clip_stream;
    kestrum::test::Produced<AnimationClip> clip;
    Bytes bytes = StreamedDataOf(*clip);
    // The first frame sets the curve count, so the other frames need the same length, or the value
    // count written below would not match the values.
    const uint32_t curveCount = plan.frames.empty() ? 0 : static_cast<uint32_t>(plan.frames[0].size());
    Bytes section;
    AppendInt(section, 0); // streamed: no data
    AppendInt(section, 0); // and no curves
    AppendInt(section, static_cast<uint32_t>(plan.frames.size()));
    AppendInt(section, curveCount);
    AppendFloat(section, plan.sampleRate);
    AppendFloat(section, 0.0f);
    AppendInt(section, static_cast<uint32_t>(plan.frames.size()) * curveCount);
    for (const std::vector<float>& frame : plan.frames)
    {
        for (float value : frame)
            AppendFloat(section, value);
    }
    AppendInt(section, 0); // no constants
    AppendInt(section, 0); // no value description of its own
    bytes.erase(bytes.begin() + kClipOffset, bytes.begin() + kClipOffset + kEmptyClipBytes);
    bytes.insert(bytes.begin() + kClipOffset, section.begin(), section.end());
    // Fields behind the clip section move by this much. Three frames of two curves make a section
    // of 36 + 24 = 60 bytes.
    const size_t shift = section.size() - kEmptyClipBytes;
    PutInt(bytes, kMuscleClipSizeOffset, 4096);
    const auto putFloat = [&](size_t at, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        PutInt(bytes, at, bits);
    };
    putFloat(kStartTimeOffset + shift, plan.startTime);
    putFloat(kStartTimeOffset + shift + 4, plan.stopTime);
    putFloat(kStartTimeOffset + shift + 16, plan.cycleOffset);
    // The extra 4 steps over the word in front of the array, so channel 5 is written 24 bytes past
    // its start. Channels not listed keep the empty clip's entry.
    for (const auto& [channel, curve] : plan.channelCurves)
        PutInt(bytes, kIndexArrayOffset + shift + 4 + 4 * static_cast<size_t>(channel), static_cast<uint32_t>(curve));
    const size_t deltaCountAt = kIndexArrayOffset + shift + 4 + 4 * halvorn::kMuscleClipChannelCount;
    PutInt(bytes, deltaCountAt, static_cast<uint32_t>(plan.startStopValues.size()));
    Bytes deltas;
    for (const auto& [start, stop] : plan.startStopValues)
    {
        AppendFloat(deltas, start);
        AppendFloat(deltas, stop);
    }
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(deltaCountAt + 4), deltas.begin(), deltas.end());
    // The flags lie behind the inserted pairs as well, so two pairs move them by 16 more bytes.
    const size_t flagsAt = kFlagsOffset + shift + deltas.size();
    bytes[flagsAt + 1] = plan.loop ? 1 : 0;
    bytes[flagsAt + 2] = plan.loopBlend ? 1 : 0;
    return bytes;
}
