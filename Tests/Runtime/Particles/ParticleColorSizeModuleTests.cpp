// The colour and size modules on the drawn copies: gradient and curve states, the per-particle
// random byte and factor from each module's own seed constant, speed ranges and their repair.

#include "Runtime/Particles/ParticleColor.h"
#include "Tests/Runtime/Particles/LifetimeModuleFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_color_size_module_tests
{
using namespace lifetime_module_fixtures;

constexpr ColorRGBA32 kWhite(255, 255, 255, 255);

// White at 0 to black at 1, alpha opaque throughout.
Gradient WhiteToBlack()
{
    // Only the two colours are replaced; the key times and count are those of a default gradient,
    // which is white until changed.
    Gradient gradient;
    gradient.m_Keys[0] = kWhite;
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 0, 255);
    return gradient;
}

// Repeats the draw a colour module makes for a particle: the first byte of a generator seeded with
// the particle's seed plus the module's constant. Any extra draw before it in the module would
// change every mix.
uint8_t FirstByte(uint32_t seed)
{
    ParticleRandom random(seed);
    return random.Byte();
}

// The modules write to a copy, so the stored colours stay as the start values for the next frame
// and the checks can still compare against them.
std::vector<ColorRGBA32> ColorsOf(const ParticleBuffer& particles)
{
    return std::vector<ColorRGBA32>(particles.color.begin(), particles.color.end());
}

TEST(ColorOverLifetime, AWhiteGradientChangesNothingAndBlackAtTheEndHalvesAtHalfLife)
{
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 3);
    particles.color[0] = ColorRGBA32(200, 200, 200, 200);
    particles.color[1] = ColorRGBA32(10, 20, 30, 40);
    particles.agePercent[0] = 50.0f, particles.agePercent[1] = 30.0f, particles.agePercent[2] = 100.0f;
    ColorModule module;
    // State 1 selects the gradient. The default one is white, and multiplying by white must give
    // back each byte exactly, without a rounding loss that would add up over modules.
    module.gradient.minMaxState = 1;
    std::vector<ColorRGBA32> colors = ColorsOf(particles);
    module.Process(particles, colors.data(), 0, 3);
    EXPECT_EQ(colors, ColorsOf(particles)) << "white";

    module.gradient.maxGradient = WhiteToBlack();
    // The range is half open, so (0, 1) touches particle 0 alone.
    module.Process(particles, colors.data(), 0, 1);
    // The gradient's 127 scales 200 to 200 x 127 / 255 = 99.6, stored as 100. Alpha is multiplied
    // by 255 and keeps its 200.
    EXPECT_EQ(colors[0], ColorRGBA32(100, 100, 100, 200)) << "127 at half life; alpha stays opaque";
    EXPECT_EQ(colors[1], particles.color[1]) << "outside [from, to)";
}

TEST(ColorOverLifetime, TwoColoursMixByTheParticlesOwnByteAndTheTwoModulesMixApart)
{
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 16);
    ColorModule overLife;
    ColorBySpeedModule bySpeed;
    // Both modules are configured through the same base type, so apart from the seed constant they
    // mix from identical settings.
    for (ColorModule* module : {&overLife, static_cast<ColorModule*>(&bySpeed)})
    {
        module->gradient.minMaxState = 2;
        module->gradient.minColor = ColorRGBA32(0, 0, 0, 0);
        module->gradient.maxColor = kWhite;
    }
    std::vector<ColorRGBA32> first = ColorsOf(particles), second = ColorsOf(particles);
    overLife.Process(particles, first.data(), 0, 16);
    bySpeed.Process(particles, second.data(), 0, 16);
    int differing = 0;
    for (size_t i = 0; i < 16; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        // The expected mix is rebuilt from the seed and the module's constant. The two constants
        // differ, so a particle that is dark in one module is not bound to be dark in the other.
        const ColorRGBA32 mix = Lerp8(ColorRGBA32(0, 0, 0, 0), kWhite, FirstByte(seed + 0x591BC05Cu));
        EXPECT_EQ(first[i], ModulateColor(kWhite, mix)) << i;
        EXPECT_EQ(second[i],
                  ModulateColor(kWhite, Lerp8(ColorRGBA32(0, 0, 0, 0), kWhite, FirstByte(seed + 0x40EB95E4u))))
            << i;
        differing += first[i] != second[i];
    }
    // Two independent bytes may agree by chance, so a few equal pairs among the 16 are allowed.
    EXPECT_GT(differing, 12) << "uncorrelated mixes";

    // Later in life the same particle keeps its mix.
    for (size_t i = 0; i < 16; ++i)
        particles.agePercent[i] = 80.0f;
    // The byte depends on the seed and not on the age; a mix drawn anew as the particle ages would
    // make its colour flicker.
    std::vector<ColorRGBA32> later = ColorsOf(particles);
    overLife.Process(particles, later.data(), 0, 16);
    EXPECT_EQ(later, first);
}

TEST(ColorBySpeed, TheSpeedRangeMapsOntoTheGradientAndADegenerateRangeIsRepaired)
{
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 3);
    particles.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.velocity[1] = Vector3f(12.0f, 0.0f, 0.0f);
    // Speed is the length of both velocities added together: (12, 16, 0) has length 20, beyond the
    // range's end of 10.
    particles.animatedVelocity[1] = Vector3f(0.0f, 16.0f, 0.0f); // 20 in total
    particles.velocity[2] = Vector3f(0.0f, 0.0f, 5.0f);
    ColorBySpeedModule module;
    module.gradient.minMaxState = 1;
    module.gradient.maxGradient = WhiteToBlack();
    module.range = Vector2f(0.0f, 10.0f);
    std::vector<ColorRGBA32> colors = ColorsOf(particles);
    module.Process(particles, colors.data(), 0, 3);
    EXPECT_EQ(colors[0], kWhite) << "the start colour";
    EXPECT_EQ(colors[1], ColorRGBA32(0, 0, 0, 255)) << "past the range: the end colour";
    // Speed 5 in a range of 0 to 10 is gradient time 0.5, halfway from white to black.
    EXPECT_EQ(colors[2], ColorRGBA32(127, 127, 127, 255));

    // A range of width 0 would divide by zero when a speed is mapped onto it. The repair lowers
    // the start by 0.001 and leaves the end alone.
    module.range = Vector2f(5.0f, 5.0f);
    module.CheckConsistency();
    EXPECT_FLOAT_EQ(module.range.x, 4.999f);
    EXPECT_EQ(module.range.y, 5.0f);
}

TEST(ColorModules, BothModulesInTheColourStateMultiplyOneAfterTheOther)
{
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 1);
    ColorModule overLife;
    ColorBySpeedModule bySpeed;
    // The state is not set, so both modules take the single colour, which is read from maxColor.
    // The second multiplies the result of the first: 128 x 128 / 255 = 64.
    overLife.gradient.maxColor = bySpeed.gradient.maxColor = ColorRGBA32(128, 128, 128, 128);
    std::vector<ColorRGBA32> colors = ColorsOf(particles);
    overLife.Process(particles, colors.data(), 0, 1);
    bySpeed.Process(particles, colors.data(), 0, 1);
    EXPECT_EQ(colors[0], ColorRGBA32(64, 64, 64, 64));
}

// A negative curve value would turn a particle inside out, so the factor is cut at 0 before it
// multiplies the size: constant 3 makes 2 into 6, constant -1 makes it 0.
TEST(SizeModules, EachCurveStateScalesTheSizeNeverBelowZero)
{
    // Ages 0, 50 and 100 against each state; the random states recomputed from the module's seed.
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 3);
    particles.agePercent[1] = 50.0f, particles.agePercent[2] = 100.0f;
    for (size_t i = 0; i < 3; ++i)
        particles.size[i] = 2.0f;
    // The conversion to unsigned wraps modulo 2 to the 32nd, so the bit pattern of the negative
    // number is the seed constant.
    const uint32_t sizeSeed = static_cast<uint32_t>(-1926462415);
    SizeModule module;
    struct Row
    {
        const char* label;
        void (*set)(MinMaxCurve&);
    } rows[] = {
        {"constant 3", [](MinMaxCurve& c) { SetCurveConstant(c, 3.0f); }},
        {"constant -1", [](MinMaxCurve& c) { SetCurveConstant(c, -1.0f); }},
        {"between -2 and 4", [](MinMaxCurve& c) { SetCurveBetween(c, -2.0f, 4.0f); }},
        {"curve 1 -> -1, fast",
         [](MinMaxCurve& c) {
             // From 1 down to -1 the line crosses zero at half life, so ages 0, 50 and 100 give
             // the factors 1, 0 and a cut-off -1.
             SetCurveShape(c, {{0.0f, 1.0f}, {1.0f, -1.0f}});
         }},
        {"curve of four keys",
         [](MinMaxCurve& c) {
             SetCurveShape(c, {{0.0f, 1.0f}, {0.3f, 2.0f}, {0.6f, 0.5f}, {1.0f, -1.0f}});
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        row.set(module.curve);
        // Each row starts from the stored sizes again, as Update multiplies in place and would
        // otherwise carry the previous row's factor along.
        std::vector<float> sizes(particles.size.begin(), particles.size.end());
        module.Update(particles, sizes.data(), 0, 3);
        for (size_t i = 0; i < 3; ++i)
        {
            const float r = ParticleFloat01(particles.randomSeed[i], sizeSeed);
            // The curve's time is the age as a fraction, hence the 0.01 on the percentage. The
            // random factor matters to the states that choose between two values and is fixed for
            // each particle.
            const float value = module.curve.Evaluate(particles.agePercent[i] * 0.01f, r);
            EXPECT_FLOAT_EQ(sizes[i], 2.0f * std::max(value, 0.0f)) << i;
            EXPECT_GE(sizes[i], 0.0f);
        }
    }
    EXPECT_EQ(particles.size[0], 2.0f) << "the stored size is untouched";
}

TEST(SizeBySpeed, ADegenerateRangeIsRepairedAndSpeedsPickItsEnds)
{
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 3);
    // 1.999 is the start of the range once it is repaired, so this speed maps to curve time 0 and
    // 2.0 maps to 1.
    particles.velocity[0] = Vector3f(1.999f, 0.0f, 0.0f);
    particles.velocity[1] = Vector3f(0.0f, 2.0f, 0.0f);
    particles.velocity[2] = Vector3f(0.0f, 0.0f, 7.0f);
    SizeBySpeedModule module;
    SetCurveShape(module.curve, {{0.0f, 0.25f}, {1.0f, 3.0f}});
    module.range = Vector2f(2.0f, 2.0f);
    module.CheckConsistency();
    EXPECT_FLOAT_EQ(module.range.x, 1.999f);
    // Sizes of 1 make each result equal to the curve's value.
    std::vector<float> sizes(3, 1.0f);
    module.Update(particles, sizes.data(), 0, 3);
    // The range is just 0.001 wide, so float rounding in the speed is magnified about a
    // thousandfold in the curve time; hence the wider tolerance here.
    EXPECT_NEAR(sizes[0], 0.25f, 1e-3f) << "at the range's start: curve time 0";
    EXPECT_FLOAT_EQ(sizes[1], 3.0f) << "curve time 1";
    EXPECT_FLOAT_EQ(sizes[2], 3.0f) << "beyond: clamped to 1";
}
}
