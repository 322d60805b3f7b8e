// What the colour and size modules do to the drawn particles: they tint and scale the working
// copies the renderer draws from, never the stored channels.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleLifetimeModules.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each module adds its own offset to the particle's seed, so one particle gets separate random
// values for size over lifetime and size by speed.
constexpr uint32_t kSizeSeedOffset = static_cast<uint32_t>(-1926462415);
constexpr uint32_t kSizeBySpeedSeedOffset = static_cast<uint32_t>(-209354897);

float NormalizedAge(const ParticleBuffer& particles, size_t i)
{
    return particles.agePercent[i] * 0.01f;
}

// The particle's total speed mapped into the range's 0..1.
float SpeedTime(const ParticleBuffer& particles, size_t i, const ScaleOffset& map)
{
    // With scale 0.25 and offset -0.25 a speed of 3 gives 0.5, and a speed of 9 gives 2, which is
    // clamped to 1.
    const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
    return std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
}

// The generator is rebuilt from the seed on each call, so a particle gets the same byte in every
// frame and its colour does not flicker. The unsigned sum may wrap, which is well defined.
uint8_t ParticleByte(uint32_t particleSeed, uint32_t quantityOffset)
{
    ParticleRandom random(particleSeed + quantityOffset);
    return random.Byte();
}

// Tints colors by the gradient at each particle's time; the merged tables are built once per call.
template<class TimeOf>
void TintByGradient(const MinMaxGradient& gradient, uint32_t seedOffset, const ParticleBuffer& particles,
                    ColorRGBA32* colors, size_t from, size_t to, TimeOf timeOf)
{
    GradientEvaluationTable max, min;
    // Only the states that read a gradient over time need the tables; the two plain colour states
    // leave them unbuilt and do not touch them.
    if (gradient.minMaxState == 1 || gradient.minMaxState == 3)
        gradient.BuildMergedGradients(max, min);
    for (size_t i = from; i < to; ++i)
    {
        const uint8_t r8 = ParticleByte(particles.randomSeed[i], seedOffset);
        ColorRGBA32 tint;
        switch (gradient.minMaxState)
        {
        case 0: tint = gradient.maxColor; break;
        case 1: tint = EvaluateMergedGradient(max, timeOf(i)); break;
        // r8 ends at 255 while Lerp8 divides by 256, so the upper colour is not quite reached:
        // from 0 to 255 at r8 = 255 the result is 254.
        case 2: tint = Lerp8(gradient.minColor, gradient.maxColor, r8); break;
        default: tint = LerpMergedGradients(min, max, r8, timeOf(i)); break;
        }
        // Multiplies into the colour already there, so several modules can tint the same array in
        // turn. A channel of 200 under a tint of 127 becomes 200 * 128 >> 8 = 100.
        colors[i] = ModulateColor(colors[i], tint);
    }
}

// Scales sizes by the curve at each particle's time, never below 0.
template<class TimeOf>
void ScaleByCurve(const MinMaxCurve& curve, uint32_t seedOffset, const ParticleBuffer& particles, float* sizes,
                  size_t from, size_t to, TimeOf timeOf)
{
    if (curve.GetState() == kMinMaxScalar)
    {
        // A constant needs neither the particle's age nor a random value, so one factor serves the
        // whole range. Negative values become 0 here as in the curve path.
        const float factor = std::max(curve.GetScalar(), 0.0f);
        for (size_t i = from; i < to; ++i)
            sizes[i] *= factor;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const float r = ParticleFloat01(particles.randomSeed[i], seedOffset);
        sizes[i] *= std::max(curve.Evaluate(timeOf(i), r), 0.0f);
    }
}
}

// colors is indexed by particle slot, like the channels, so it must hold at least to elements;
// only from .. to - 1 are written.
void ColorModule::Process(const ParticleBuffer& particles, ColorRGBA32* colors, size_t from, size_t to) const
{
    TintByGradient(gradient, kColorOverLifetimeSeedOffset, particles, colors, from, to,
                   [&](size_t i) { return NormalizedAge(particles, i); });
}

void ColorBySpeedModule::Process(const ParticleBuffer& particles, ColorRGBA32* colors, size_t from, size_t to) const
{
    const ScaleOffset map = RangeToScaleOffset(range.x, range.y);
    TintByGradient(gradient, kColorBySpeedSeedOffset, particles, colors, from, to,
                   [&](size_t i) { return SpeedTime(particles, i, map); });
}

void SizeModule::Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const
{
    ScaleByCurve(curve, kSizeSeedOffset, particles, sizes, from, to,
                 [&](size_t i) { return NormalizedAge(particles, i); });
}

void SizeBySpeedModule::Update(const ParticleBuffer& particles, float* sizes, size_t from, size_t to) const
{
    const ScaleOffset map = RangeToScaleOffset(range.x, range.y);
    ScaleByCurve(curve, kSizeBySpeedSeedOffset, particles, sizes, from, to,
                 [&](size_t i) { return SpeedTime(particles, i, map); });
}
