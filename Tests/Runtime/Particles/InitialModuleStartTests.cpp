// The start values of new particles, recomputed from the generator's draws: colour, size, lifetime,
// rotation and seed per particle, the clamps of size and lifetime, the rotation direction and the
// procedural batches' kept and dropped particles.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace initial_module_start_tests
{
MinMaxCurve BetweenConstants(float low, float high)
{
    MinMaxCurve curve;
    curve.SetState(kMinMaxRandomBetweenTwoConstants);
    curve.SetScalar(1.0f);
    curve.GetMinCurve().GetKeys()[0].value = low;
    curve.GetMaxCurve().GetKeys()[0].value = high;
    curve.BuildSplitCubics();
    return curve;
}

MinMaxCurve Constant(float value)
{
    MinMaxCurve curve;
    curve.SetScalar(value);
    curve.BuildSplitCubics();
    return curve;
}

struct SeededInitial
{
    explicit SeededInitial(uint32_t seed)
    {
        readOnly.randomSeed = seed;
        initial.ResetSeed(readOnly);
    }
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemRuntimeState state;
    InitialModule initial;
};

Matrix4x4f Translated(const Vector3f& origin, const Vector3f& forward)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.SetPositionAndAxes(origin, Vector3f(1, 0, 0), Vector3f(0, 1, 0), forward);
    return m;
}

TEST(InitialModuleStart, EachParticleTakesFiveDrawsInTheOrderColourSizeLifetimeRotationSeed)
{
    for (const uint32_t seed : {0u, 1234u})
    {
        SCOPED_TRACE(seed);
        SeededInitial fixture(seed);
        InitialModule& initial = fixture.initial;
        initial.startSize = BetweenConstants(1.0f, 3.0f);
        initial.startLifetime = BetweenConstants(2.0f, 4.0f);
        initial.startRotation = BetweenConstants(-1.0f, 1.0f);
        initial.startColor.minMaxState = 2; // between two colours
        initial.startColor.minColor = ColorRGBA32(0, 0, 0, 255);
        initial.startColor.maxColor = ColorRGBA32(200, 100, 50, 255);
        initial.randomizeRotationDirection = 0.5f;
        ParticleBuffer particles;
        particles.Resize(4);
        initial.Start(fixture.readOnly, fixture.state, particles, Translated(Vector3f(1, 2, 3), Vector3f(0, 0, 2)), 1,
                      0.0f);

        // Seed 0 takes a fresh seed from the process-wide counter.
        ParticleRandom expected(seed != 0 ? seed : initial.GetSeed());
        for (size_t i = 1; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            const uint8_t colour = expected.Byte();
            const float size = expected.Float01(), lifetime = expected.Float01(), rotation = expected.Float01();
            const uint32_t particleSeed = expected.Next();
            EXPECT_EQ(particles.randomSeed[i], particleSeed);
            EXPECT_EQ(particles.color[i], initial.startColor.Evaluate(0.0f, colour));
            EXPECT_FLOAT_EQ(particles.size[i], 1.0f + 2.0f * size);
            EXPECT_FLOAT_EQ(particles.invStartLifetime[i], 1.0f / (2.0f + 2.0f * lifetime));
            const float sign = ParticleFloat01(particleSeed, 0xFF2BB1A4u) > 0.5f ? 1.0f : -1.0f;
            EXPECT_FLOAT_EQ(particles.rotation[i], sign * (-1.0f + 2.0f * rotation));
            EXPECT_EQ(particles.position[i], Vector3f(1, 2, 3));
            EXPECT_EQ(particles.velocity[i], Vector3f(0, 0, 1)) << "the forward axis, normalised";
            EXPECT_EQ(particles.agePercent[i], 0.0f);
        }
        EXPECT_EQ(initial.GetRandom().Next(), expected.Next()) << "exactly five draws per particle";
    }
}

TEST(InitialModuleStart, SizesAndLifetimesOutOfRangeAndAVanishingForwardAxisStartSafely)
{
    const struct
    {
        const char* label;
        float size;
        float lifetime;
        float storedSize;
        float storedInverse;
    } cases[] = {
        {"negative size, zero lifetime", -2.0f, 0.0f, 0.0f, 100000.0f},
        {"tiny lifetime", 1.0f, 1e-5f, 1.0f, 100000.0f},
        {"negative lifetime", 1.0f, -3.0f, 1.0f, 100000.0f},
        {"lifetime NaN", 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 100000.0f},
        {"ordinary", 0.5f, 2.0f, 0.5f, 0.5f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        SeededInitial fixture(7);
        fixture.initial.startSize = Constant(row.size);
        fixture.initial.startLifetime = Constant(row.lifetime);
        ParticleBuffer particles;
        particles.Resize(1);
        fixture.initial.Start(fixture.readOnly, fixture.state, particles,
                              Translated(Vector3f(0, 0, 0), Vector3f(0, 0, 1e-6f)), 0, 0.0f);
        EXPECT_EQ(particles.size[0], row.storedSize);
        EXPECT_EQ(particles.invStartLifetime[0], row.storedInverse);
        EXPECT_EQ(particles.velocity[0], Vector3f(0, 0, 0));
    }
}

TEST(InitialModuleStart, ReversingEveryRotationNegatesTheStartRotation)
{
    for (const float share : {0.0f, 1.0f})
    {
        SeededInitial fixture(99);
        fixture.initial.startRotation = Constant(0.75f);
        fixture.initial.randomizeRotationDirection = share;
        ParticleBuffer particles;
        particles.Resize(16);
        fixture.initial.Start(fixture.readOnly, fixture.state, particles, Translated({}, {0, 0, 1}), 0, 0.0f);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(particles.rotation[i], share == 1.0f ? -0.75f : 0.75f) << i;
    }
}

TEST(InitialModuleStart, ABatchKeepsOnlyLivingParticlesDrawingFourForEachAndTheSeedForEachKept)
{
    SeededInitial fixture(5);
    fixture.initial.startLifetime = Constant(1.0f);
    // Ten particles spread 0.25 s apart from a carry of 0.5, the batch 0.6 s old: particle i has
    // 1 - 0.6 - 0.25 (i + 0.5) left, so particles 0 (0.275 s) and 1 (0.025 s) are kept.
    const EmissionBatch batch{0.0f, 0.6f, 0.5f, 0.25f, 10, 10, 0};
    ParticleBuffer particles;
    particles.Resize(2);
    fixture.initial.StartBatch(fixture.readOnly, fixture.state, particles, batch);
    ASSERT_EQ(particles.GetParticleCount(), 4u);
    EXPECT_NEAR(particles.agePercent[2], 72.5f, 1e-3f);
    EXPECT_NEAR(particles.agePercent[3], 97.5f, 1e-3f);
    EXPECT_EQ(particles.invStartLifetime[2], 1.0f);

    ParticleRandom expected(5);
    for (int i = 0; i < 10; ++i)
    {
        for (int draw = 0; draw < 4; ++draw)
            expected.Next();
        if (i < 2)
        {
            EXPECT_EQ(particles.randomSeed[2 + i], expected.Next()) << i;
        }
    }
    EXPECT_EQ(fixture.initial.GetRandom().Next(), expected.Next()) << "4 x 10 draws plus the two kept seeds";
}

TEST(InitialModuleStart, ABatchWithoutLifetimeKeepsNothing)
{
    SeededInitial fixture(5);
    fixture.initial.startLifetime = Constant(-1.0f);
    ParticleBuffer particles;
    fixture.initial.StartBatch(fixture.readOnly, fixture.state, particles,
                               EmissionBatch{0.0f, 0.0f, 0.0f, 0.0f, 3, 0, 0});
    EXPECT_EQ(particles.GetParticleCount(), 0u);
}
}
