/*
 * Samples an animation clip whose curves lie in three sections: streamed cubic keys, evenly spaced
 * dense frames and constants. That order also numbers the curves, both in the output array and for
 * single-curve reads. ClipMemory keeps the streamed state between calls: the current key of each
 * curve, the time last sought and the stream position to go on from. Both evaluation functions
 * move that state, so playing forward is cheap while going back replays the stream from its start.
 * ValidateClip checks the data against the layout that the evaluation code walks.
 */
#include "Runtime/Animation/Core/Clip.h"

#include "Runtime/Animation/Core/Float4.h"
#include "Runtime/Animation/Core/RecordAllocation.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace halvorn
{
namespace
{
// A frame header is a float time followed by a 32-bit key count.
constexpr uint32_t kFrameHeaderBytes = 8;
constexpr uint32_t kKeyBytes = 20;

// Copied byte for byte out of the stream, so its size must equal kKeyBytes: one 32-bit index and
// four floats make 20.
struct StreamKey
{
    int32_t curveIndex;
    float c0, c1, c2, c3;
};

// Reads the stream's bytes without assuming they are aligned for the record types.
template<class T>
T ReadStream(const uint8_t* bytes, uint64_t position)
{
    T value;
    memcpy(&value, bytes + position, sizeof(T));
    return value;
}

// The keys of the frame at position, or 0 when the frame does not lie whole inside the stream: the
// seek's guard against data that was never validated.
uint32_t FrameKeyCount(const uint8_t* bytes, uint64_t size, uint64_t position)
{
    // Testing position against size first keeps the unsigned subtraction from wrapping.
    if (position > size || size - position < kFrameHeaderBytes)
        return 0;
    const uint32_t keyCount = ReadStream<uint32_t>(bytes, position + 4);
    // Dividing the space left avoids a product that could overflow for a huge count. With 48 bytes
    // left, (48 - 8) / 20 allows 2 keys.
    return keyCount <= (size - position - kFrameHeaderBytes) / kKeyBytes ? keyCount : 0;
}

// Brings the cache to the last key at or before time for the curves, by applying whole frames in
// stream order. Later frames overwrite earlier keys of the same curve.
void SeekStreamedCache(const StreamedClip& streamed, float time, ClipMemory& memory)
{
    // Reading several curves one by one at the same time costs a single scan.
    if (time == memory.m_CachedTime)
        return;
    // Frames can only be applied forwards, so an earlier time starts again at the first frame.
    if (memory.m_CachedTime > time)
    {
        memory.m_CachedTime = -std::numeric_limits<float>::infinity();
        memory.m_CachedPosition = 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(streamed.data.Get());
    // dataSize counts 32-bit words. A null stream gets size 0, which makes FrameKeyCount return
    // before it reads.
    const uint64_t size = bytes != nullptr ? uint64_t(streamed.dataSize) * 4 : 0;
    StreamedCacheEntry* cache = memory.m_Cache.Get();
    uint64_t position = static_cast<uint64_t>(memory.m_CachedPosition);
    for (;;)
    {
        const uint32_t keyCount = FrameKeyCount(bytes, size, position);
        if (keyCount == 0)
            break;
        const float frameTime = ReadStream<float>(bytes, position);
        // A time that is not a number stops the scan too.
        if (!(frameTime <= time))
            break;
        for (uint32_t k = 0; k < keyCount; ++k)
        {
            const auto key = ReadStream<StreamKey>(bytes, position + kFrameHeaderBytes + uint64_t(k) * kKeyBytes);
            // The cast turns a negative index into a very large one, so a single comparison
            // rejects both bad ends.
            if (static_cast<uint32_t>(key.curveIndex) < memory.m_CacheCount)
                cache[key.curveIndex] = {frameTime, key.c0, key.c1, key.c2, key.c3};
        }
        position += kFrameHeaderBytes + uint64_t(keyCount) * kKeyBytes;
    }
    // Time and position belong together: the position is that of the first frame not yet applied,
    // where a later seek resumes.
    memory.m_CachedTime = time;
    memory.m_CachedPosition = static_cast<int32_t>(position);
}

// Evaluates a cubic in the time since the curve's own key, with c3 as the value at the key. With
// c0 = c1 = 0, c2 = 2 and c3 = 1, half a second later gives 1 + 0.5 * 2 = 2.
float EvaluateCacheEntry(const StreamedCacheEntry& e, float time)
{
    const float u = time - e.time;
    return e.c3 + u * (e.c2 + u * (e.c1 + u * e.c0));
}

// Four curves per step in vector lanes, with the one-curve form's operations in its order.
void EvaluateStreamed(const StreamedCacheEntry* cache, uint32_t count, float time, float* out)
{
    // Keeping the same operation order matters because EvaluateClipCurve uses the scalar form and
    // should agree with this one.
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const StreamedCacheEntry* e = cache + i;
        const float4 u = float4{time, time, time, time} - float4{e[0].time, e[1].time, e[2].time, e[3].time};
        const float4 c0 = {e[0].c0, e[1].c0, e[2].c0, e[3].c0};
        const float4 c1 = {e[0].c1, e[1].c1, e[2].c1, e[3].c1};
        const float4 c2 = {e[0].c2, e[1].c2, e[2].c2, e[3].c2};
        const float4 c3 = {e[0].c3, e[1].c3, e[2].c3, e[3].c3};
        const float4 value = c3 + u * (c2 + u * (c1 + u * c0));
        out[i] = value.x;
        out[i + 1] = value.y;
        out[i + 2] = value.z;
        out[i + 3] = value.w;
    }
    // The one to three curves that do not fill a vector.
    for (; i < count; ++i)
        out[i] = EvaluateCacheEntry(cache[i], time);
}

// Accepts more samples than needed, where ValidateDense wants the exact number. The frame count is
// tested first, since a negative one would turn huge in the unsigned product.
bool DenseIsReadable(const DenseClip& dense)
{
    return dense.m_FrameCount >= 1 && !dense.m_SampleArray.IsNull() &&
           uint64_t(dense.m_FrameCount) * dense.m_CurveCount <= dense.m_SampleArraySize;
}

// Two rows of samples, one value per dense curve, and the fraction w between them.
struct DenseFrames
{
    const float* a;
    const float* b;
    float w;
};

DenseFrames FindDenseFrames(const DenseClip& dense, float time)
{
    float integral;
    // Splits the time into whole frames and a fraction: at 30 frames per second, 0.05 s after the
    // begin time is 1.5, so rows 1 and 2 are blended with w = 0.5.
    const float w = modff((time - dense.m_BeginTime) * dense.m_SampleRate, &integral);
    // Truncated toward zero; times far outside the clip saturate instead of overflowing.
    const int64_t k = !(integral == integral)      ? 0
                      : integral >= float(INT_MAX) ? INT_MAX
                      : integral <= float(INT_MIN) ? INT_MIN
                                                   : static_cast<int64_t>(integral);
    const int64_t last = dense.m_FrameCount - 1;
    // Past the end both rows are the last one, so the blend returns it whatever w is.
    const int64_t f0 = std::min(k > 0 ? k : 0, last);
    const int64_t f1 = std::min(k + 1 > 0 ? k + 1 : 0, last);
    const float* samples = dense.m_SampleArray.Get();
    // Samples are stored frame by frame: with 5 curves, frame 2 starts at sample 10.
    return {samples + f0 * dense.m_CurveCount, samples + f1 * dense.m_CurveCount, w};
}

void EvaluateDense(const DenseClip& dense, float time, float* out)
{
    // Leaves out untouched when the samples cannot be read.
    if (!DenseIsReadable(dense))
        return;
    const DenseFrames frames = FindDenseFrames(dense, time);
    for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
        out[c] = frames.a[c] + frames.w * (frames.b[c] - frames.a[c]);
}

// Walks the frames with the same steps as SeekStreamedCache, but reports what the seek would
// silently stop at or skip.
bool ValidateStream(const StreamedClip& streamed)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(streamed.data.Get());
    if (streamed.curveCount == 0 && streamed.dataSize == 0)
        return true;
    KS_ERROR_RETURN_IF(bytes == nullptr || streamed.dataSize == 0, false,
                       "Clip has %u streamed curves but no key stream", streamed.curveCount);
    const uint64_t size = uint64_t(streamed.dataSize) * 4;
    uint64_t position = 0;
    float previousTime = -std::numeric_limits<float>::infinity();
    while (position < size)
    {
        KS_ERROR_RETURN_IF(size - position < kFrameHeaderBytes, false,
                           "Clip key stream ends inside a frame header at byte %llu",
                           static_cast<unsigned long long>(position));
        const float time = ReadStream<float>(bytes, position);
        const uint32_t keyCount = ReadStream<uint32_t>(bytes, position + 4);
        // The seek takes a key count of 0 as the end, so frames behind such a one would not be
        // reached.
        KS_ERROR_RETURN_IF(keyCount == 0, false, "Clip key stream has a frame without keys at byte %llu",
                           static_cast<unsigned long long>(position));
        KS_ERROR_RETURN_IF(keyCount > (size - position - kFrameHeaderBytes) / kKeyBytes, false,
                           "Clip key stream frame at byte %llu runs past the data (%u keys)",
                           static_cast<unsigned long long>(position), keyCount);
        // Equal times pass; the negated comparison also rejects NaN.
        KS_ERROR_RETURN_IF(!(time >= previousTime), false, "Clip key stream frame at byte %llu is out of time order",
                           static_cast<unsigned long long>(position));
        for (uint32_t k = 0; k < keyCount; ++k)
        {
            const auto key = ReadStream<StreamKey>(bytes, position + kFrameHeaderBytes + uint64_t(k) * kKeyBytes);
            // This also turns down a stream with keys in a clip that declares no streamed curves.
            KS_ERROR_RETURN_IF(static_cast<uint32_t>(key.curveIndex) >= streamed.curveCount, false,
                               "Clip key stream names curve %d of %u", key.curveIndex, streamed.curveCount);
        }
        previousTime = time;
        position += kFrameHeaderBytes + uint64_t(keyCount) * kKeyBytes;
    }
    // The stream must close with a frame at FLT_MAX or later. A seek to an ordinary time stops in
    // front of it.
    KS_ERROR_RETURN_IF(!(previousTime >= FLT_MAX), false, "Clip key stream has no final frame after its keys");
    return true;
}

bool ValidateDense(const DenseClip& dense)
{
    // Without dense curves the frame count and samples are not looked at.
    if (dense.m_CurveCount == 0)
        return true;
    KS_ERROR_RETURN_IF(dense.m_FrameCount < 1, false, "Clip has %u dense curves but %d frames", dense.m_CurveCount,
                       dense.m_FrameCount);
    KS_ERROR_RETURN_IF(dense.m_SampleArray.IsNull() ||
                           uint64_t(dense.m_FrameCount) * dense.m_CurveCount != dense.m_SampleArraySize,
                       false, "Clip has %u dense samples for %d frames of %u curves", dense.m_SampleArraySize,
                       dense.m_FrameCount, dense.m_CurveCount);
    return true;
}
}

bool ValidateClip(const Clip& clip)
{
    if (!ValidateStream(clip.m_StreamedClip) || !ValidateDense(clip.m_DenseClip))
        return false;
    KS_ERROR_RETURN_IF(clip.m_ConstantClip.dataSize != 0 && clip.m_ConstantClip.data.IsNull(), false,
                       "Clip has %u constant curves but no values", clip.m_ConstantClip.dataSize);
    return true;
}

// totalCurveCount decides how many constants EvaluateClip will write; the streamed and dense
// curves are included regardless. With 10 streamed, 5 dense and 20 constant curves, a total of 18
// leaves 3 constants.
ClipMemory* CreateClipMemory(const Clip& clip, int32_t totalCurveCount, memory::Allocator& allocator)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    // The sums are 64-bit so that large counts cannot wrap.
    const int64_t varying = int64_t(streamed) + clip.m_DenseClip.m_CurveCount;
    const int64_t all = varying + clip.m_ConstantClip.dataSize;
    KS_ASSERT(totalCurveCount >= varying && totalCurveCount <= all);
    // Keeps the subtraction below from going negative and the constant count within the clip.
    const int64_t total = std::clamp<int64_t>(totalCurveCount, varying, all);

    ClipMemory* memory = memory::CreateRecordWithArray(allocator, &ClipMemory::m_Cache, streamed, 4);
    if (memory == nullptr)
        return nullptr;
    memory->m_CacheCount = streamed;
    // Earlier than any finite time, so the first seek scans from the start.
    memory->m_CachedTime = -std::numeric_limits<float>::infinity();
    memory->m_CachedPosition = 0;
    memory->m_ConstantCount = static_cast<uint32_t>(total - varying);
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, memory, &ClipMemory::m_Cache);
}

ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator)
{
    // Sized for all curves of the clip, even when a memory asks for fewer constants.
    return memory::CreateRecordWithArray(allocator, &ClipOutput::m_Values, GetClipCurveCount(clip), 4);
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, output, &ClipOutput::m_Values);
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* out = output.m_Values.Get();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    // A cache with fewer entries than the clip has streamed curves is not used, and those outputs
    // keep their old values.
    if (streamed > 0 && memory.m_CacheCount >= streamed)
    {
        SeekStreamedCache(clip.m_StreamedClip, time, memory);
        EvaluateStreamed(memory.m_Cache.Get(), streamed, time, out);
    }
    // Advances even if the section was skipped, so the following curves stay at their fixed
    // places.
    out += streamed;
    if (clip.m_DenseClip.m_CurveCount > 0)
        EvaluateDense(clip.m_DenseClip, time, out);
    out += clip.m_DenseClip.m_CurveCount;
    // The memory may ask for fewer constants than the clip has; outputs beyond that count are not
    // written.
    const uint32_t constants = std::min(memory.m_ConstantCount, clip.m_ConstantClip.dataSize);
    if (constants > 0 && !clip.m_ConstantClip.data.IsNull())
        memcpy(out, clip.m_ConstantClip.data.Get(), constants * sizeof(float));
}

// Reads one curve by its overall index and gives 0 for an index past the end or data that cannot
// be read. Alternating between two times with the same memory makes every step back replay the
// stream.
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamed)
    {
        if (curveIndex >= memory.m_CacheCount)
            return 0.0f;
        SeekStreamedCache(clip.m_StreamedClip, time, memory);
        return EvaluateCacheEntry(memory.m_Cache[curveIndex], time);
    }
    const DenseClip& dense = clip.m_DenseClip;
    // Cannot wrap, as smaller indices returned above. With 10 streamed and 5 dense curves, index
    // 12 is dense curve 2 and index 16 is constant 1.
    const uint32_t denseIndex = curveIndex - streamed;
    if (denseIndex < dense.m_CurveCount)
    {
        if (!DenseIsReadable(dense))
            return 0.0f;
        const DenseFrames frames = FindDenseFrames(dense, time);
        return frames.a[denseIndex] + frames.w * (frames.b[denseIndex] - frames.a[denseIndex]);
    }
    const uint32_t constantIndex = denseIndex - dense.m_CurveCount;
    const ConstantClip& constant = clip.m_ConstantClip;
    return constantIndex < constant.dataSize && !constant.data.IsNull() ? constant.data[constantIndex] : 0.0f;
}
}
