// A stored animation clip from any bytes: whatever the counts hold, a clip that keeps its muscle
// clip after the read has one that validates and samples inside its data, and what the clip then
// writes reads back and writes again to the same bytes.
//
// Input: a reader byte (bit 0: byte-swapping reader), then the streamed data.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/Animation/StoredClipStream.h"
#include "Tests/Support/TransferTestSupport.h"

#include <algorithm>
#include <cmath>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;

namespace
{
void RequireSampleableMuscleClip(AnimationClip& clip)
{
    const halvorn::ClipMuscleConstant* muscle = clip.GetMuscleClip();
    if (muscle == nullptr)
        return;
    Require(!muscle->m_Clip.IsNull() && halvorn::ValidateClip(*muscle->m_Clip));
    const halvorn::Clip& curves = *muscle->m_Clip;
    Require(curves.m_Binding.IsNull() || halvorn::ValidateValueArrayConstant(*curves.m_Binding));
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    const uint32_t count = halvorn::GetClipCurveCount(curves);
    halvorn::ClipMemory* memory = halvorn::CreateClipMemory(curves, static_cast<int32_t>(count), allocator);
    halvorn::ClipOutput* output = halvorn::CreateClipOutput(curves, allocator);
    if (memory != nullptr && output != nullptr)
    {
        for (float time : {muscle->m_StartTime, 0.5f * (muscle->m_StartTime + muscle->m_StopTime), muscle->m_StopTime})
            halvorn::EvaluateClip(curves, time, *memory, *output);
    }
    halvorn::DestroyClipMemory(memory, allocator);
    halvorn::DestroyClipOutput(output, allocator);
}

// Reading sorts events out of time order and packs rotation curves when the clip is compressed; a
// written clip reads back to itself only without those.
bool WritesAreStable(AnimationClip& clip)
{
    if (clip.GetCompressed())
        return false;
    for (const AnimationEvent& event : clip.GetEvents())
    {
        if (std::isnan(event.time))
            return false;
    }
    return true;
}

Bytes PlainReaderInput(const Bytes& stream)
{
    // The reader byte, then the stream.
    Bytes input(stream.size() + 1, 0);
    std::copy(stream.begin(), stream.end(), input.begin() + 1);
    return input;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    const Bytes data(input + 1, input + size);
    ScopedObject object(AnimationClip::kClassID);
    auto& clip = *static_cast<AnimationClip*>(object.Get());
    if ((input[0] & 1) != 0)
        kestrum::test::ReadStreamed<SwappedStreamedReader>(clip, data);
    else
        kestrum::test::ReadStreamed<StreamedReader>(clip, data);
    RequireSampleableMuscleClip(clip);
    clip.GetRange();
    clip.GetLength();

    const Bytes written = kestrum::test::WriteStreamed(clip);
    ScopedObject again(AnimationClip::kClassID);
    auto& reread = *static_cast<AnimationClip*>(again.Get());
    kestrum::test::ReadStreamed<StreamedReader>(reread, written);
    RequireSampleableMuscleClip(reread);
    if (WritesAreStable(clip))
        Require(kestrum::test::WriteStreamed(reread) == written);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    ScopedObject object(AnimationClip::kClassID);
    auto& clip = *static_cast<AnimationClip*>(object.Get());
    seeds.Add("empty", PlainReaderInput(kestrum::test::WriteStreamed(clip)));

    AnimationClip::FloatCurve value;
    value.attribute.SetText("m_Intensity", MemoryLabel::String);
    value.path.SetText("Lamp", MemoryLabel::String);
    value.classID = 108;
    value.curve.AddKey(KeyframeTpl<float>(0.25f, 2.0f));
    value.curve.AddKey(KeyframeTpl<float>(1.5f, -1.0f));
    clip.GetFloatCurves().push_back(value);
    for (float time : {0.9f, 0.2f})
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "Step";
        event.data = "left";
        clip.GetEvents().push_back(event);
    }
    seeds.Add("curve-and-events", PlainReaderInput(kestrum::test::WriteStreamed(clip)));

    using stored_clip_stream::ClipWithConstantValues;
    seeds.Add("muscle-clip-constants",
              PlainReaderInput(ClipWithConstantValues({{7, 0, 1, 0}, {8, 0, 1, 1}, {9, 0, 2, 0}})));
    seeds.Add("muscle-clip-misnumbered", PlainReaderInput(ClipWithConstantValues({{1, 0, 1, 0}, {2, 0, 1, 0}})));
    Bytes swapped = PlainReaderInput(ClipWithConstantValues({{3, 0, 6, 0}}));
    swapped[0] = 1;
    seeds.Add("muscle-clip-swapped-reader", swapped);
}
