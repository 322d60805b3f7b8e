#pragma once

#include "Runtime/CoreServices/Math/ScriptRandom.h"

#include <cstdint>
#include <cstring>

// The xorshift128 generator every per-particle random draw comes from (the script generator's). Seeded with a particle's
// seed plus a constant of the drawn quantity, its first draws are the particle's values for life.
struct ParticleRandom : ScriptRandom
{
    explicit ParticleRandom(uint32_t seed = 0) { SetSeed(static_cast<int32_t>(seed)); }

    uint32_t Next() { return NextUInt32(); }

    // In [0, 1], both ends included: the 23 low bits times a hair more than 1 / (2^23 - 1).
    float Float01() { return static_cast<float>(Next() & 0x7FFFFFu) * Float01Factor(); }

    uint8_t Byte() { return static_cast<uint8_t>((Next() >> 15) & 0xFFu); }

private:
    static float Float01Factor()
    {
        const uint32_t bits = 0x34000001u;
        float factor;
        memcpy(&factor, &bits, sizeof(factor));
        return factor;
    }
};

// The first float of a generator seeded with the particle's seed plus the quantity's constant
// (wrapping at 32 bits): the same particle gets the same value in every step and on every path.
inline float ParticleFloat01(uint32_t particleSeed, uint32_t quantityOffset)
{
    ParticleRandom random(particleSeed + quantityOffset);
    return random.Float01();
}

// The first three floats of a generator seeded with the particle's seed plus the quantity's
// constant: one factor per axis, x first.
struct AxisFactors
{
    float x, y, z;
};

inline AxisFactors DrawAxisFactors(uint32_t particleSeed, uint32_t quantityOffset)
{
    ParticleRandom random(particleSeed + quantityOffset);
    AxisFactors factors;
    factors.x = random.Float01();
    factors.y = random.Float01();
    factors.z = random.Float01();
    return factors;
}

// What each module adds to a particle's seed for its own draws.
constexpr uint32_t kStartSpeedSeedOffset = static_cast<uint32_t>(-1767223837);
constexpr uint32_t kRotationDirectionSeedOffset = 0xFF2BB1A4u;
constexpr uint32_t kColorOverLifetimeSeedOffset = 0x591BC05Cu;
constexpr uint32_t kColorBySpeedSeedOffset = 0x40EB95E4u;
constexpr uint32_t kVelocityLimitSeedOffset = 0x13371337u;
constexpr uint32_t kForceSeedOffset = 0x12460F3Bu;
constexpr uint32_t kInheritVelocitySeedOffset = 0x0033E627u;
