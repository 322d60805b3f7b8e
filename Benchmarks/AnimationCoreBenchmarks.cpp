// The animation runtime's hot paths against plain baselines doing the same work without it.
// Building blobs: many small records from the chained allocator and one reset, against malloc and
// free per record. Sampling: every curve of a streamed clip per frame at advancing times, against
// the same Hermite keys in plain vectors with a binary search per curve and no cache.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/Clip.h"
#include "Tests/Support/Animation/ClipBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kRecordsPerBlob = 256;
constexpr int kSampledCurves = 64;
constexpr int kKeysPerCurve = 32;
// About 30 frames per key segment.
constexpr float kFrameStep = 1.0f / 30.0f;

// Sizes cycle through 16, 40, 64, 88, 112, 136 and 160 bytes, so a blob of 256 records asks for
// 22384 bytes in total. Both building benchmarks take their sizes from here, which keeps their
// work equal.
uint64_t RecordSize(int i)
{
    return 16 + static_cast<uint64_t>(i % 7) * 24;
}

void ChainedAllocatorBuildAndReset(benchmark::State& state)
{
    halvorn::memory::ChainedAllocator allocator(halvorn::memory::kConstantBlobBlockSize);
    for (auto _ : state)
    {
        for (int i = 0; i < kRecordsPerBlob; ++i)
            benchmark::DoNotOptimize(allocator.Allocate(RecordSize(i), i % 2 == 0 ? 16 : 4));
        allocator.Reset();
    }
}

void MallocBuildAndFree(benchmark::State& state)
{
    // Sized once before the timed loop, so the passes measure the records' allocations and not the
    // growth of this list.
    std::vector<void*, SystemAllocator<void*>> records(kRecordsPerBlob);
    for (auto _ : state)
    {
        for (int i = 0; i < kRecordsPerBlob; ++i)
        {
            // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding
            // up: 40 becomes (40 + 15) & ~15 = 48.
            records[static_cast<size_t>(i)] = aligned_alloc(16, (RecordSize(i) + 15) & ~uint64_t(15));
            benchmark::DoNotOptimize(records[static_cast<size_t>(i)]);
        }
        for (void* record : records)
            free(record);
    }
}

std::vector<std::vector<HermiteKey>> SampledCurves()
{
    std::vector<std::vector<HermiteKey>> curves(kSampledCurves);
    for (int c = 0; c < kSampledCurves; ++c)
    {
        for (int k = 0; k < kKeysPerCurve; ++k)
        {
            // Keys lie one second apart, and each curve starts 0.01 s after the one before. The 64
            // curves therefore pass their keys on different frames, spread over 0.63 s, instead of
            // all changing segment at once.
            const float t = static_cast<float>(k) + 0.01f * static_cast<float>(c);
            const float slope = std::cos(0.3f * t + static_cast<float>(c));
            curves[static_cast<size_t>(c)].push_back({t, std::sin(0.3f * t + static_cast<float>(c)), slope, slope});
        }
    }
    return curves;
}

// Wraps to 0 at 31 s, the last key of curve 0. The later curves end after that, so a sampled time
// stays before every curve's last key.
float NextFrameTime(float time)
{
    time += kFrameStep;
    return time >= kKeysPerCurve - 1 ? 0.0f : time;
}

void StreamedClipEvaluateAdvancingTime(benchmark::State& state)
{
    ClipSource source;
    source.streamed = SampledCurves();
    const auto blob = FlattenClip(LayOutClip(source));
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Memory and output are created once and passed to every evaluation, so their setup is not
    // timed. Both go back to the allocator they came from after the loop.
    halvorn::ClipMemory* memory = halvorn::CreateClipMemory(blob.Get(), kSampledCurves, allocator);
    halvorn::ClipOutput* output = halvorn::CreateClipOutput(blob.Get(), allocator);
    float time = 0.0f;
    for (auto _ : state)
    {
        halvorn::EvaluateClip(blob.Get(), time, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values[kSampledCurves - 1]);
        time = NextFrameTime(time);
    }
    halvorn::DestroyClipMemory(memory, allocator);
    halvorn::DestroyClipOutput(output, allocator);
}

void HermiteSearchEveryCurveAdvancingTime(benchmark::State& state)
{
    const auto curves = SampledCurves();
    std::vector<float, SystemAllocator<float>> values(kSampledCurves);
    float time = 0.0f;
    for (auto _ : state)
    {
        for (size_t c = 0; c < curves.size(); ++c)
        {
            const auto& keys = curves[c];
            // Finds the first key later than the time, so a time exactly on a key starts the
            // segment to its right. For curve 0 at 2.5 s this is the key at 3, with the key at 2
            // on its left.
            auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                          [](float t, const HermiteKey& key) { return t < key.time; });
            // The time can precede the first key: curve 50 starts at 0.5 s. Stepping to the second
            // key keeps right - 1 valid, and at time 0 the first segment is extended backwards
            // with s = -0.5.
            if (right == keys.begin())
                ++right;
            if (right == keys.end())
                --right;
            const HermiteKey& l = *(right - 1);
            const HermiteKey& r = *right;
            const float dx = r.time - l.time;
            const float s = (time - l.time) / dx;
            const float s2 = s * s;
            const float s3 = s2 * s;
            // Slopes are per second while s runs from 0 to 1 over the segment, so dx scales them.
            // At s = 0.5 the values weigh 0.5 each and the slopes 0.125 * dx and -0.125 * dx.
            values[c] = l.value * (2 * s3 - 3 * s2 + 1) + dx * l.outSlope * (s3 - 2 * s2 + s) +
                        r.value * (3 * s2 - 2 * s3) + dx * r.inSlope * (s3 - s2);
        }
        benchmark::DoNotOptimize(values[kSampledCurves - 1]);
        time = NextFrameTime(time);
    }
}
}

BENCHMARK(ChainedAllocatorBuildAndReset);
BENCHMARK(MallocBuildAndFree);
KS_BENCHMARK_RATIO(ChainedAllocatorBuildAndReset, MallocBuildAndFree);
BENCHMARK(StreamedClipEvaluateAdvancingTime);
BENCHMARK(HermiteSearchEveryCurveAdvancingTime);
KS_BENCHMARK_RATIO(StreamedClipEvaluateAdvancingTime, HermiteSearchEveryCurveAdvancingTime);
