// The texture sheet animation's per-particle sheet positions.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Seed offsets of the curve blend and of the random row.
constexpr uint32_t kSheetBlendSeedOffset = 326370691u;
constexpr uint32_t kSheetRowSeedOffset = 1353703356u;
}

UVModule::UVModule()
    : ParticleSystemModule(false),
      tilesX(1),
      tilesY(1),
      animationType(0),
      rowIndex(0),
      cycles(1.0f),
      randomRow(true)
{
}

void UVModule::Update(const ParticleBuffer& particles, float* sheetPositions, size_t from, size_t to) const
{
    if (animationType != 0 && animationType != 1)
        return;
    // The height of one row as a fraction of the sheet; the product is formed in 64 bits.
    const int64_t tiles = int64_t(tilesX) * int64_t(tilesY);
    const float rowHeight = (1.0f / float(tiles)) * float(tilesX);
    for (size_t j = from; j < to; ++j)
    {
        const float age = particles.agePercent[j] * 0.01f;
        const uint32_t seed = particles.randomSeed[j];
        ParticleRandom blend(seed + kSheetBlendSeedOffset);
        const float value = cycles * frameOverTime.Evaluate(age, blend.Float01());
        const float u = value - std::floor(value);
        if (animationType == 0)
        {
            sheetPositions[j] = u;
            continue;
        }
        if (!randomRow)
        {
            const float rowStart = rowHeight * std::floor(float(tilesY) * (rowHeight * float(rowIndex)));
            sheetPositions[j] = (rowStart + rowHeight) * u + rowStart * (1.0f - u);
        }
        else
        {
            ParticleRandom row(seed - kSheetRowSeedOffset);
            const float rowStart = rowHeight * std::floor(float(tilesY) * row.Float01());
            sheetPositions[j] = (1.0f - u) * rowStart + u * (rowHeight + rowStart);
        }
    }
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    tilesX = std::clamp(tilesX, 1, kMaxTiles);
    tilesY = std::clamp(tilesY, 1, kMaxTiles);
    // Only whole passes; the float is brought into the int range before it is truncated.
    const float whole = std::trunc(std::clamp(std::isnan(cycles) ? 1.0f : cycles, float(INT_MIN), 2147483520.0f));
    cycles = whole > 1.0f ? whole : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(std::clamp(frameOverTime.GetScalar(), 0.0f, 1.0f));
    frameOverTime.BuildSplitCubics();
}
