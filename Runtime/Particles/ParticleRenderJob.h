#pragma once

#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleRenderSettings.h"

#include <cstdint>

// One renderer's geometry for one preparation, or the shared quad indices of the call (no
// particle buffer then). Made on the main thread, run and freed by the device's job; it holds one
// reference on the system's render data until its run ends.
struct ParticleRenderJob
{
    GfxJobOutput output;
    ParticleRenderParams params;
    MeshParticleDrawInfo meshInfo;
    ParticleRenderValues values;
    ParticleRenderSettings settings;
    ParticleRenderData shared;

    static ParticleRenderJob* Create();
    // The job body: indices, or the sort, the per-particle values and the quads; then the release.
    static void Run(GfxJobOutput* output, const void* jobData);
    // Gives the render data reference back (the last holder frees the buffer and modules) and frees
    // the job; what a job that never runs must still do.
    static void Release(ParticleRenderJob* job);
};

// Indices of the quads 0 .. indexCount / 6 - 1 as two triangles each: 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3.
void WriteParticleQuadIndices(uint16_t* indices, uint32_t indexCount);

// Quads a 16-bit index reaches in one draw range.
constexpr uint32_t kMaxParticlesPerRange = 16384;
