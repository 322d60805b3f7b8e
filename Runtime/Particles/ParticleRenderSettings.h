#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Mesh;

enum ParticleRenderMode : uint16_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMeshParticles = 4,
};

enum ParticleSortMode : uint16_t
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortOldestOnTop = 2,
    kParticleSortYoungestOnTop = 3,
};

// Billboard axes: the camera's (and any unknown value), the world's or the emitter's.
enum ParticleRenderAlignment : int32_t
{
    kParticleAlignFacingView = 0,
    kParticleAlignWorld = 1,
    kParticleAlignLocal = 2,
};

constexpr int kMaxParticleMeshes = 4;

// The drawing settings of a particle renderer, as a render job copies them.
struct ParticleRenderSettings
{
    uint16_t renderMode = kParticleRenderBillboard;
    uint16_t sortMode = kParticleSortNone;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t renderAlignment = kParticleAlignFacingView;
    Vector3f pivot = Vector3f(0.0f, 0.0f, 0.0f);
    float maxMeshExtent = 0.0f;
    Mesh* meshes[kMaxParticleMeshes] = {};
};
