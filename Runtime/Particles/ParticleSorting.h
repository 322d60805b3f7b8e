#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;

// A particle's place in the draw order: its index and the 32 bits of its float key. While the
// buffer is permuted the key word holds the particle's destination instead.
struct ParticleSortEntry
{
    uint32_t index;
    uint32_t key;
};

static_assert(sizeof(ParticleSortEntry) == 8);

// The key of a particle in front of the camera is its camera-space depth; one behind it (or at the
// eye) gets this value, so that it draws after every visible particle.
constexpr float kBehindCameraSortKey = -1.1920929e-7f;

// Entry i becomes (i, key of particle i) for the mode (1 by distance, 2 oldest on top, 3 youngest
// on top); viewDirection and viewOffset give the camera-space depth of a simulation-space point.
void BuildSortKeys(ParticleSortEntry* entries, const Vector3f& viewDirection, float viewOffset,
                   const ParticleBuffer& particles, uint16_t sortMode);
// Whether a draws before b: the greater key bits, compared unsigned.
inline bool CompareSortKeys(const ParticleSortEntry& a, const ParticleSortEntry& b)
{
    return a.key > b.key;
}
// Each entry's key word holds the particle's destination; moves every particle there by cycle
// exchanges (at most n - 1). Returns the number of exchanges.
size_t ApplySortPermutation(ParticleSortEntry* entries, ParticleBuffer& particles);
// Reorders the buffer in place into draw order: the first particle draws first. Modes without a
// key rule (0 and above 3) leave the buffer as it is.
void SortParticles(const Matrix4x4f& simToCamera, const Matrix4x4f& cameraToSim, ParticleBuffer& particles,
                   uint16_t sortMode);
