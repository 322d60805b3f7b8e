// Curve evaluation as particles and animation use it: many evaluations per frame at times that move
// on a little each time, so most land in the cached segment. Baseline: the same keys in a plain
// vector, each evaluation a binary search and the Hermite form without any cache.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kKeyCount = 16;
// The time step of one evaluation: about 40 evaluations per segment.
constexpr float kTimeStep = 0.025f;

std::vector<Keyframe> MakeKeys()
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < kKeyCount; ++i)
    {
        Keyframe key(static_cast<float>(i), std::sin(0.7f * static_cast<float>(i)));
        key.inSlope = key.outSlope = std::cos(0.7f * static_cast<float>(i));
        keys.push_back(key);
    }
    return keys;
}

float NextTime(float time)
{
    time += kTimeStep;
    return time >= kKeyCount - 1 ? 0.0f : time;
}

void CurveEvaluateAdvancingTime(benchmark::State& state)
{
    AnimationCurve curve;
    for (const Keyframe& key : MakeKeys())
        curve.GetKeys().push_back(key);
    float time = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(time));
        time = NextTime(time);
    }
}

void HermiteSearchAdvancingTime(benchmark::State& state)
{
    const std::vector<Keyframe> keys = MakeKeys();
    float time = 0.0f;
    for (auto _ : state)
    {
        const auto right =
            std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
        const Keyframe& r = right == keys.end() ? keys.back() : *right;
        const Keyframe& l = *(right - 1);
        const float dx = r.time - l.time;
        const float s = dx > 0.0f ? (time - l.time) / dx : 0.0f;
        const float s2 = s * s;
        const float s3 = s2 * s;
        benchmark::DoNotOptimize(l.value * (2 * s3 - 3 * s2 + 1) + dx * l.outSlope * (s3 - 2 * s2 + s) +
                                 r.value * (3 * s2 - 2 * s3) + dx * r.inSlope * (s3 - s2));
        time = NextTime(time);
    }
}
}

BENCHMARK(CurveEvaluateAdvancingTime);
BENCHMARK(HermiteSearchAdvancingTime);
KS_BENCHMARK_RATIO(CurveEvaluateAdvancingTime, HermiteSearchAdvancingTime);
