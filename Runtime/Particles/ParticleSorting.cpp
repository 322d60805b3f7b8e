/*
 * Puts the particles into draw order in three stages: compute a key for each, sort small index and
 * key entries instead of the particles, then move the particles in place. Between sorting and
 * moving, the key words are reused for destinations, so the stages cannot be reordered.
 */
#include "Runtime/Particles/ParticleSorting.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRenderSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Below this many bytes the entries live on the stack.
constexpr size_t kStackSortBytes = 2000;
// (2000 - 15) / 8 gives 248 entries; larger buffers go to the heap.
constexpr size_t kStackSortEntries = (kStackSortBytes - 15) / sizeof(ParticleSortEntry);
}

void BuildSortKeys(ParticleSortEntry* entries, const Vector3f& viewDirection, float viewOffset,
                   const ParticleBuffer& particles, uint16_t sortMode)
{
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        float key = 0.0f;
        if (sortMode == kParticleSortByDistance)
        {
            const float depth = Dot(viewDirection, particles.position[i]) + viewOffset;
            // Depths in front are negative, and as unsigned bits a larger magnitude is greater:
            // -10 (0xC1200000) draws before -2 (0xC0000000). A NaN depth takes the behind-camera
            // key.
            key = depth < kBehindCameraSortKey ? depth : kBehindCameraSortKey;
        }
        else if (sortMode == kParticleSortOldestOnTop)
            key = 100.0f - particles.agePercent[i];
        else
            key = particles.agePercent[i];
        entries[i] = ParticleSortEntry{static_cast<uint32_t>(i), std::bit_cast<uint32_t>(key)};
    }
}

// The keys must be a permutation of 0 to n - 1; a duplicate would loop for ever. Keys {2, 0, 1}
// become {1, 0, 2}, then {0, 1, 2}: two exchanges.
size_t ApplySortPermutation(ParticleSortEntry* entries, ParticleBuffer& particles)
{
    size_t exchanges = 0;
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        while (entries[i].key != i)
        {
            const size_t j = entries[i].key;
            std::swap(entries[i], entries[j]);
            particles.SwapParticles(i, j);
            ++exchanges;
        }
    }
    return exchanges;
}

void SortParticles(const Matrix4x4f& simToCamera, const Matrix4x4f& cameraToSim, ParticleBuffer& particles,
                   uint16_t sortMode)
{
    if (sortMode < kParticleSortByDistance || sortMode > kParticleSortYoungestOnTop)
        return;
    const size_t count = particles.GetParticleCount();
    if (count < 2)
        return;
    ParticleSortEntry stackEntries[kStackSortEntries];
    ParticleSortEntry* entries = stackEntries;
    if (count > kStackSortEntries)
        entries = static_cast<ParticleSortEntry*>(
            KS_MALLOC_ALIGNED(count * sizeof(ParticleSortEntry), 16, MemoryLabel::TempAlloc));

    // Row 2 is the camera's z axis in simulation space; normalizing it removes scale from the
    // depths.
    Vector3f view(simToCamera.Get(2, 0), simToCamera.Get(2, 1), simToCamera.Get(2, 2));
    const float length = Magnitude(view);
    view = length > 0.0f ? view / length : view;
    const Vector3f eye(cameraToSim.Get(0, 3), cameraToSim.Get(1, 3), cameraToSim.Get(2, 3));
    BuildSortKeys(entries, view, -Dot(view, eye), particles, sortMode);
    std::sort(entries, entries + count, CompareSortKeys);
    // Only key words are overwritten, so the indices still to be read stay intact.
    for (size_t k = 0; k < count; ++k)
        entries[entries[k].index].key = static_cast<uint32_t>(k);
    ApplySortPermutation(entries, particles);

    if (entries != stackEntries)
        KS_FREE(entries, MemoryLabel::TempAlloc);
}
