/*
 * Turns plain curve data into the binary clip that the runtime samples. LayOutClip works out flat
 * arrays from a ClipSource, with BuildKeyStream packing streamed curves into 32-bit words, and
 * FlattenClip writes those arrays out as one blob. EvaluateHermite shares no arithmetic with that
 * path: it works from the keys themselves, so a mistake in the packed coefficients shows up as a
 * difference between the two.
 */
#include "Tests/Support/Animation/ClipBuilder.h"

#include "Runtime/Animation/Core/BlobFlattening.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>

namespace
{
struct Cubic
{
    int32_t curve;
    float c0, c1, c2, c3;
};

// The segment from a to b as ((c0 u + c1) u + c2) u + c3 with u measured from a.time.
Cubic SegmentCubic(int32_t curve, const HermiteKey& a, const HermiteKey& b)
{
    // The end time must differ from the start time, as everything here divides by dt. Keys (time
    // 0, value 0) and (time 2, value 4) with flat slopes give slope 2, c1 = 6 / 2 = 3 and c0 = -4
    // / 4 = -1; at u = 2 the cubic yields -8 + 12 = 4, the second key's value.
    const float dt = b.time - a.time;
    const float slope = (b.value - a.value) / dt;
    const float c1 = (3.0f * slope - 2.0f * a.outSlope - b.inSlope) / dt;
    const float c0 = (a.outSlope + b.inSlope - 2.0f * slope) / (dt * dt);
    return {curve, c0, c1, a.outSlope, a.value};
}

// A frame takes 2 + 5n words for n keys. Floats are stored by bit pattern, so infinity and
// negative zero survive unchanged.
void AppendFrame(std::vector<uint32_t>& words, float time, const std::vector<Cubic>& keys)
{
    words.push_back(std::bit_cast<uint32_t>(time));
    words.push_back(static_cast<uint32_t>(keys.size()));
    for (const Cubic& key : keys)
    {
        words.push_back(static_cast<uint32_t>(key.curve));
        for (float c : {key.c0, key.c1, key.c2, key.c3})
            words.push_back(std::bit_cast<uint32_t>(c));
    }
}
}

std::vector<uint32_t> BuildKeyStream(const std::vector<std::vector<HermiteKey>>& curves)
{
    // The map sorts frames by time and merges keys of different curves only when their times are
    // exactly equal. Curves are visited by index, so the keys in a frame are in ascending curve
    // order.
    std::map<float, std::vector<Cubic>> frames;
    for (size_t c = 0; c < curves.size(); ++c)
    {
        const auto& keys = curves[c];
        const int32_t curve = static_cast<int32_t>(c);
        for (size_t k = 0; k < keys.size(); ++k)
        {
            frames[keys[k].time].push_back(k + 1 < keys.size() ? SegmentCubic(curve, keys[k], keys[k + 1])
                                                               : Cubic{curve, 0.0f, 0.0f, 0.0f, keys[k].value});
        }
    }
    std::vector<uint32_t> words;
    for (const auto& [time, keys] : frames)
        AppendFrame(words, time, keys);
    // The sentinel carries one dummy key and takes 7 words. A single curve with two keys therefore
    // gives three frames, 21 words in all.
    AppendFrame(words, std::numeric_limits<float>::infinity(), {Cubic{0, 0.0f, 0.0f, 0.0f, 0.0f}});
    return words;
}

float EvaluateHermite(const std::vector<HermiteKey>& keys, float time)
{
    // At least one key is required, since front() is read unconditionally.
    if (time <= keys.front().time)
        return keys.front().value;
    for (size_t k = 0; k + 1 < keys.size(); ++k)
    {
        const HermiteKey& a = keys[k];
        const HermiteKey& b = keys[k + 1];
        // A time equal to an inner key's belongs to the segment starting there, where s = 0 gives
        // exactly that key's value. Times at or past the last key leave the loop.
        if (time >= b.time)
            continue;
        const double dt = b.time - a.time;
        const double s = (time - a.time) / dt;
        const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
        const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt on both slope
        // terms.
        return static_cast<float>(h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope);
    }
    return keys.back().value;
}

ClipLayout LayOutClip(const ClipSource& source)
{
    ClipLayout layout;
    layout.streamedCurveCount = static_cast<uint32_t>(source.streamed.size());
    // Without streamed curves the stream stays empty instead of holding a lone sentinel.
    if (!source.streamed.empty())
        layout.stream = BuildKeyStream(source.streamed);
    layout.denseCurveCount = static_cast<uint32_t>(source.dense.size());
    layout.denseFrameCount = source.dense.empty() ? 0 : static_cast<int32_t>(source.dense.front().size());
    layout.denseSampleRate = source.denseSampleRate;
    layout.denseBeginTime = source.denseBeginTime;
    for (int32_t f = 0; f < layout.denseFrameCount; ++f)
    {
        // Samples are stored frame by frame, so curve c in frame f lies at f * curveCount + c:
        // curves {1, 2} and {3, 4} become 1, 3, 2, 4. The first curve sets the frame count and the
        // others are indexed without a check.
        for (const auto& curve : source.dense)
            layout.denseSamples.push_back(curve[static_cast<size_t>(f)]);
    }
    layout.constants = source.constants;
    return layout;
}

AnimationBlob<halvorn::Clip> FlattenClip(const ClipLayout& layout)
{
    using halvorn::memory::FlattenValueArray;
    // The records point straight into the layout's vectors while they are written out.
    auto clip = std::make_unique<halvorn::Clip>();
    clip->m_StreamedClip.dataSize = static_cast<uint32_t>(layout.stream.size());
    clip->m_StreamedClip.data = layout.stream.empty() ? nullptr : const_cast<uint32_t*>(layout.stream.data());
    clip->m_StreamedClip.curveCount = layout.streamedCurveCount;
    halvorn::DenseClip& dense = clip->m_DenseClip;
    dense.m_FrameCount = layout.denseFrameCount;
    dense.m_CurveCount = layout.denseCurveCount;
    dense.m_SampleRate = layout.denseSampleRate;
    dense.m_BeginTime = layout.denseBeginTime;
    dense.m_SampleArraySize = static_cast<uint32_t>(layout.denseSamples.size());
    dense.m_SampleArray = layout.denseSamples.empty() ? nullptr : const_cast<float*>(layout.denseSamples.data());
    clip->m_ConstantClip.dataSize = static_cast<uint32_t>(layout.constants.size());
    clip->m_ConstantClip.data = layout.constants.empty() ? nullptr : const_cast<float*>(layout.constants.data());

    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    // The block spans the whole Clip, and the writes below fill it in sequence: streamed, dense,
    // then constant data. A change to the record's fields has to be mirrored here.
    writer.PushBlock(sizeof(halvorn::Clip), clip.get(), 16);
    writer.WriteValue(clip->m_StreamedClip.dataSize);
    FlattenValueArray(writer, clip->m_StreamedClip.data, clip->m_StreamedClip.dataSize, 4);
    writer.WriteValue(clip->m_StreamedClip.curveCount);
    writer.AlignPosition(8);
    writer.WriteValue(dense.m_FrameCount);
    writer.WriteValue(dense.m_CurveCount);
    writer.WriteValue(dense.m_SampleRate);
    writer.WriteValue(dense.m_BeginTime);
    writer.WriteValue(dense.m_SampleArraySize);
    FlattenValueArray(writer, dense.m_SampleArray, dense.m_SampleArraySize, 4);
    writer.AlignPosition(8);
    writer.WriteValue(clip->m_ConstantClip.dataSize);
    FlattenValueArray(writer, clip->m_ConstantClip.data, clip->m_ConstantClip.dataSize, 4);
    writer.TransferOffsetPointer(false, 8);
    writer.PopBlock();
    return AnimationBlob<halvorn::Clip>(bytes);
}
