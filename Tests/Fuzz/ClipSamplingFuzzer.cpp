// Compiled clips from any bytes: validation never reads outside the clip's data, and sampling a
// clip at any times stays inside it whether or not it validated. A clip that validates gives
// every curve the same value through the whole-clip and the one-curve evaluation.
//
// Input: streamed, dense and constant curve counts (u8 each), dense frame count (i32), dense sample
// count (u16), sample rate and begin time (f32), four sample times (f32), the dense samples, the
// constants, then the key stream's words.

#include "Runtime/Animation/Core/Clip.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/Animation/ClipBuilder.h"

#include <bit>
#include <cstring>

using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
std::vector<float> TakeClipFloats(InputReader& reader, size_t count)
{
    std::vector<float> values;
    for (size_t i = 0; i < count && reader.Remaining() >= sizeof(float); ++i)
        values.push_back(reader.Take<float>());
    return values;
}

bool SameValue(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (a != a && b != b);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader reader(data, size);
    ClipLayout layout;
    layout.streamedCurveCount = reader.Take<uint8_t>();
    layout.denseCurveCount = reader.Take<uint8_t>();
    const uint8_t constantCount = reader.Take<uint8_t>();
    layout.denseFrameCount = reader.Take<int32_t>();
    const uint16_t sampleCount = reader.Take<uint16_t>();
    layout.denseSampleRate = reader.Take<float>();
    layout.denseBeginTime = reader.Take<float>();
    float times[4];
    for (float& time : times)
        time = reader.Take<float>();
    layout.denseSamples = TakeClipFloats(reader, sampleCount);
    layout.constants = TakeClipFloats(reader, constantCount);
    while (reader.Remaining() >= sizeof(uint32_t))
        layout.stream.push_back(reader.Take<uint32_t>());

    const auto blob = FlattenClip(layout);
    const halvorn::Clip& clip = blob.Get();
    const bool valid = halvorn::ValidateClip(clip);
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    const uint32_t curves = halvorn::GetClipCurveCount(clip);
    halvorn::ClipMemory* whole = halvorn::CreateClipMemory(clip, static_cast<int32_t>(curves), allocator);
    halvorn::ClipMemory* single = halvorn::CreateClipMemory(clip, static_cast<int32_t>(curves), allocator);
    halvorn::ClipOutput* output = halvorn::CreateClipOutput(clip, allocator);
    for (float time : times)
    {
        halvorn::EvaluateClip(clip, time, *whole, *output);
        for (uint32_t c = 0; c < curves; ++c)
        {
            const float value = halvorn::EvaluateClipCurve(clip, time, *single, c);
            if (valid)
                Require(SameValue(value, output->m_Values[c]));
        }
    }
    halvorn::DestroyClipMemory(whole, allocator);
    halvorn::DestroyClipMemory(single, allocator);
    halvorn::DestroyClipOutput(output, allocator);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    ClipSource source;
    source.streamed = {{{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0.5f, -1, -1}}, {{0.5f, 5, 0, 0}, {3, -5, 2, 2}}};
    source.dense = {{0, 1, 2}, {4, 5, 6}};
    source.denseSampleRate = 10;
    source.denseBeginTime = 1;
    source.constants = {7.5f};
    const ClipLayout layout = LayOutClip(source);
    InputBuilder input;
    input.Put(uint8_t(layout.streamedCurveCount)).Put(uint8_t(layout.denseCurveCount));
    input.Put(uint8_t(layout.constants.size())).Put(layout.denseFrameCount);
    input.Put(uint16_t(layout.denseSamples.size())).Put(layout.denseSampleRate).Put(layout.denseBeginTime);
    for (float time : {0.25f, 1.0f, 0.5f, 2.5f})
        input.Put(time);
    for (float value : layout.denseSamples)
        input.Put(value);
    for (float value : layout.constants)
        input.Put(value);
    for (uint32_t word : layout.stream)
        input.Put(word);
    seeds.Add("clip", input.Get());
}
