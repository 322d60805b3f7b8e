// How many particles the emission module asks for per step: the carried rate, bursts at the loop
// ends and within it, random burst counts, and distance emission.

#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <gtest/gtest.h>

#include <vector>

namespace emission_module_tests
{
// A step of the loop: from and to in loop seconds, dt the step.
struct EmissionStep
{
    float from;
    float to;
    float dt;
};

std::vector<uint32_t> Emitted(const EmissionModule& emission, const std::vector<EmissionStep>& steps,
                              float emitterSpeed = 0.0f, float length = 5.0f)
{
    float carry[2] = {0.0f, 0.0f};
    ParticleRandom random(1234);
    std::vector<uint32_t> counts;
    for (const EmissionStep& step : steps)
    {
        uint32_t total = 0, continuous = 0;
        emission.CalculateEmission(carry, total, continuous, random, emitterSpeed, step.from, step.to, step.dt, length);
        counts.push_back(total);
    }
    return counts;
}

EmissionModule RateOf(float rate)
{
    EmissionModule emission;
    emission.rate.SetScalar(rate);
    emission.rate.BuildSplitCubics();
    return emission;
}

TEST(EmissionModule, TheRateCarriesItsRemainderFromStepToStep)
{
    EXPECT_EQ(Emitted(RateOf(10.0f),
                      {{0.0f, 0.05f, 0.05f}, {0.05f, 0.1f, 0.05f}, {0.1f, 0.15f, 0.05f}, {0.15f, 0.2f, 0.05f}}),
              (std::vector<uint32_t>{0, 1, 0, 1}));
    EXPECT_EQ(Emitted(RateOf(1.0f), {{0.0f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.3f}}),
              (std::vector<uint32_t>{0, 0, 0, 1}));
    // A wrapping step weighs the part before the wrap by the rate at the loop's end.
    EXPECT_EQ(Emitted(RateOf(10.0f), {{4.75f, 0.25f, 0.5f}}), (std::vector<uint32_t>{5}));
    EXPECT_EQ(Emitted(RateOf(-10.0f), {{0.0f, 1.0f, 1.0f}}), (std::vector<uint32_t>{0}));
}

TEST(EmissionModule, BurstsFireOncePerLoopIncludingOneAtTheLoopEnd)
{
    EmissionModule emission = RateOf(0.0f);
    emission.burstCount = 2;
    emission.bursts[0] = {0.0f, 3, 3};
    emission.bursts[1] = {5.0f, 5, 5};
    const std::vector<EmissionStep> loop = {{0.0f, 2.5f, 2.5f}, {2.5f, 4.99f, 2.49f}, {4.99f, 0.5f, 0.51f}};
    // The step that wraps fires the end-of-loop burst and the next loop's burst at 0.
    EXPECT_EQ(Emitted(emission, loop), (std::vector<uint32_t>{3, 0, 8}));
    emission.type = EmissionModule::kOverDistance;
    EXPECT_EQ(Emitted(emission, loop, 2.0f), (std::vector<uint32_t>{0, 0, 0})) << "no bursts over distance";
}

TEST(EmissionModule, RandomBurstCountsNeverReachTheLargerCount)
{
    const struct
    {
        uint16_t low;
        uint16_t high;
        uint32_t smallest;
        uint32_t largest;
        bool draws;
    } cases[] = {
        {2, 4, 2, 3, true},
        {30, 30, 30, 30, false},
        {6, 3, 4, 6, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.low << " to " << row.high);
        EmissionModule emission = RateOf(0.0f);
        emission.burstCount = 1;
        emission.bursts[0] = {0.0f, row.low, row.high};
        ParticleRandom random(7);
        uint32_t seen[2] = {~0u, 0u};
        for (int i = 0; i < 200; ++i)
        {
            const uint32_t count = emission.CountBursts(0.0f, 1.0f, random);
            seen[0] = std::min(seen[0], count);
            seen[1] = std::max(seen[1], count);
        }
        EXPECT_EQ(seen[0], row.smallest);
        EXPECT_EQ(seen[1], row.largest);
        ParticleRandom untouched(7), compared(7);
        emission.CountBursts(0.0f, 1.0f, untouched);
        EXPECT_EQ(untouched.Next() != compared.Next(), row.draws);
    }
}

TEST(EmissionModule, DistanceEmissionFollowsTheEmitterSpeed)
{
    EmissionModule emission = RateOf(2.0f);
    emission.type = EmissionModule::kOverDistance;
    const std::vector<EmissionStep> steps = {{0.0f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}};
    EXPECT_EQ(Emitted(emission, steps, 0.0f), (std::vector<uint32_t>{0, 0})) << "a still emitter";
    EXPECT_EQ(Emitted(emission, steps, 3.0f), (std::vector<uint32_t>{3, 3}));
}

TEST(EmissionModule, AFixedSeedRepeatsItsDrawsAndSeedZeroDoesNot)
{
    ParticleSystemReadOnlyState readOnly;
    EmissionModule emission;
    const auto firstDraw = [&emission, &readOnly] {
        emission.ResetSeed(readOnly);
        return emission.GetRandom().Next();
    };
    readOnly.randomSeed = 99;
    const uint32_t fixed = firstDraw();
    EXPECT_EQ(firstDraw(), fixed);
    readOnly.randomSeed = 0;
    EXPECT_NE(firstDraw(), firstDraw());
}
}
