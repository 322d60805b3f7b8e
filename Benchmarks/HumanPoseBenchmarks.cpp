// Mixing humanoid poses, the work done for every animated humanoid several times a frame: a weighted
// sum of four poses with the runtime's pose operations, against the same arithmetic written as
// plain loops over flat float arrays of the same values.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Tests/Support/Animation/AnimationExpect.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int kMixedPoses = 4;
// The weights add up to 1, so the flat loops need no division of t and values by a total weight.
constexpr float kMixWeights[kMixedPoses] = {0.4f, 0.3f, 0.2f, 0.1f};
// The pose's five transforms (t and q), then its muscles, fingers and TDoFs.
constexpr int kFlatXforms = 5;
// Fingers count for both hands, and a TDoF takes four floats.
constexpr int kFlatValues = halvorn::kMuscleCount + 2 * halvorn::kHandDoFCount + 4 * halvorn::kTDoFCount;

void HumanPoseWeightedSum(benchmark::State& state)
{
    // The fixed seed gives the same poses on every run, so timings stay comparable.
    std::mt19937 random(1);
    std::vector<halvorn::HumanPose> poses;
    for (int i = 0; i < kMixedPoses; ++i)
        poses.push_back(RandomHumanPose(random));
    halvorn::HumanPose sum;
    for (auto _ : state)
    {
        // The sum outlives the iteration, so it must be cleared before the first pose is added and
        // finished only after the last.
        halvorn::ClearHumanPoseForAccumulation(sum);
        for (int i = 0; i < kMixedPoses; ++i)
            halvorn::AccumulateHumanPose(sum, poses[static_cast<size_t>(i)], kMixWeights[i]);
        halvorn::FinishHumanPoseAccumulation(sum, 1.0f);
        benchmark::DoNotOptimize(sum.m_RootX.q.w);
    }
}

// t has rows of four like q, so one inner loop mixes both; its fourth float is summed too.
struct FlatPose
{
    float t[kFlatXforms][4];
    float q[kFlatXforms][4];
    float values[kFlatValues];
};

void FlatArraysWeightedSum(benchmark::State& state)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<FlatPose, SystemAllocator<FlatPose>> poses(kMixedPoses);
    for (FlatPose& pose : poses)
    {
        for (int x = 0; x < kFlatXforms; ++x)
            for (int l = 0; l < 4; ++l)
                pose.t[x][l] = value(random), pose.q[x][l] = value(random);
        for (float& v : pose.values)
            v = value(random);
    }
    FlatPose sum;
    for (auto _ : state)
    {
        sum = {};
        for (int i = 0; i < kMixedPoses; ++i)
        {
            const FlatPose& pose = poses[static_cast<size_t>(i)];
            const float w = kMixWeights[i];
            for (int v = 0; v < kFlatValues; ++v)
                sum.values[v] += w * pose.values[v];
            for (int x = 0; x < kFlatXforms; ++x)
            {
                // The dot product must be complete before the loop below changes sum.q, since it
                // decides the sign for the whole row.
                float dot = 0.0f;
                for (int l = 0; l < 4; ++l)
                    dot += pose.q[x][l] * sum.q[x][l];
                // q and -q are the same rotation, so a pose on the opposite side of the sum is
                // added negated, or the two would partly cancel. With w 0.3 and a dot of -0.5, q
                // is added times -0.3. For the first pose the sum is still zero, the dot is 0 and
                // w stays positive.
                const float aligned = dot < 0.0f ? -w : w;
                for (int l = 0; l < 4; ++l)
                {
                    sum.t[x][l] += w * pose.t[x][l];
                    sum.q[x][l] += aligned * pose.q[x][l];
                }
            }
        }
        for (int x = 0; x < kFlatXforms; ++x)
        {
            // Holds the squared length until the root is taken below. A summed q of (0, 0, 0, 0.5)
            // gives 0.25, so a scale of 2 and a unit quaternion.
            float length = 0.0f;
            for (int l = 0; l < 4; ++l)
                length += sum.q[x][l] * sum.q[x][l];
            const float scale = 1.0f / std::sqrt(length);
            for (int l = 0; l < 4; ++l)
                sum.q[x][l] *= scale;
        }
        benchmark::DoNotOptimize(sum.q[0][3]);
    }
}
}

BENCHMARK(HumanPoseWeightedSum);
BENCHMARK(FlatArraysWeightedSum);
KS_BENCHMARK_RATIO(HumanPoseWeightedSum, FlatArraysWeightedSum);
