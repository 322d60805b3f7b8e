#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleRenderSettings.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class ParticleBuffer;

// One corner of a particle quad: world position, normal, colour, the tile's texture coordinates
// and, in the tangent channel, the next tile's coordinates with the blend fraction between them.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float sheetBlend[4];
};

static_assert(sizeof(ParticleVertex) == 52 && std::is_trivially_copyable_v<ParticleVertex>);

// Position, normal, colour, texture coordinate 0 and tangent.
constexpr uint32_t kParticleVertexChannels = 0x8f;
constexpr uint32_t kParticleVertexStride = sizeof(ParticleVertex);
constexpr uint32_t kParticleQuadBytes = 4 * kParticleVertexStride;

// What each particle draws with, evaluated in the job: colour, size and, with the texture sheet
// module on, the sheet position. One allocation holds the arrays.
struct ParticleRenderValues
{
    size_t count = 0;
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* sheetPositions = nullptr;

    // Sheet positions only withSheet.
    void Allocate(size_t particleCount, bool withSheet);
    void Free();
};

// The view and system values a geometry job draws with: the main-thread part filled when the job
// is made, the rest completed in the job by PrepareParticleRenderParams.
struct ParticleRenderParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Matrix4x4f simToWorld;
    Matrix4x4f simToCamera;
    Matrix4x4f systemRotation;
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    uint16_t sheetTilesX = 1;
    uint16_t sheetTilesY : 15 = 1;
    uint16_t hasSheet : 1 = 0;
    float minSizeSlope = 0.0f;
    float maxSizeSlope = 0.0f;
    float minSizeOffset = 0.0f;
    float maxSizeOffset = 0.0f;
    float sheetFrameCount = 1.0f;
    float sheetTileWidth = 1.0f;
    float sheetTileHeight = 1.0f;
    Vector3f axisRight = Vector3f(0, 0, 0);
    Vector3f axisUp = Vector3f(0, 0, 0);
    float cornerNormalWeight = 0.0f;
    Vector3f baseNormal = Vector3f(0, 0, 0);
    Vector3f emitterScale = Vector3f(1, 1, 1);
    bool uniformRotation = false;
    bool moveWithTransform = true;

    // The size limits for a camera: perspective ones grow with depth (viewportWidth is the world
    // width of the viewport at the far distance), orthographic ones are fixed.
    void SetSizeLimits(const ParticleRenderSettings& settings, bool orthographic, float viewportWidth,
                       float farDistance);
    // Tile counts from the texture sheet module, kept within 1 .. 32767.
    void SetSheetTiles(int32_t tilesX, int32_t tilesY);
};

// The in-job part of the parameters: the derived matrices, the sort, the per-particle values,
// the sheet constants, the axes and normals of the mode and whether every particle turns alike.
void PrepareParticleRenderParams(ParticleRenderParams& params, const ParticleRenderSettings& settings,
                                 ParticleBuffer& particles, const ParticleRenderData& modules,
                                 ParticleRenderValues& values);
// The per-particle values of the render-time modules: colours, sizes and sheet positions.
void EvaluateParticleRenderModules(const ParticleRenderData& modules, const ParticleBuffer& particles,
                                   ParticleRenderValues& values);
// Four vertices per particle in buffer order; a render mode without quads writes nothing.
void BuildParticleQuads(const ParticleRenderParams& params, const ParticleRenderSettings& settings,
                        const ParticleBuffer& particles, const ParticleRenderValues& values, ParticleVertex* out);
