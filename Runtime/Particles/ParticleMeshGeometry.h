#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleRenderSettings.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
class SharedMeshData;
class MeshVertexFormat;
class VertexDeclaration;
struct ParticleRenderParams;
struct ParticleRenderValues;

// How a renderer's mesh particles are written: the output vertex layout, the cut into chunks that
// 16-bit indices reach (at most eight), and per mesh its triangles and a reference to its vertices.
struct MeshParticleDrawInfo
{
    static constexpr int kMaxChunks = 8;
    // Vertices a chunk stays below.
    static constexpr uint32_t kChunkVertexLimit = 0x8000;

    struct MeshRecord
    {
        uint8_t texcoordDimensions[4] = {};
        uint32_t indexCount = 0;
        const uint16_t* triangles = nullptr;
        // Released by the job with the "VertexData" label.
        SharedMeshData* data = nullptr;
    };

    uint16_t meshCount = 0;
    uint16_t stride = 0;
    uint16_t texcoordCount = 0;
    uint16_t chunkCount = 0;
    uint32_t maxMeshVertices = 0;
    uint32_t normalTangentMask = 0;
    uint32_t channelMask = 0;
    // The output layout's format; the draw asks it for the declaration of the pass's channels.
    MeshVertexFormat* vertexFormat = nullptr;
    uint8_t texcoordLayoutDimensions[4] = {};
    uint32_t chunkFirstParticle[kMaxChunks] = {};
    uint32_t chunkVertexEnd[kMaxChunks] = {};
    uint32_t chunkIndexEnd[kMaxChunks] = {};
    MeshRecord meshes[kMaxParticleMeshes];

    // The layout and chunks for the system's particles; references the meshes' vertex data. A
    // renderer without a first mesh with vertices gets mesh count 0.
    static void Build(const ParticleSystemRenderer& renderer, MeshParticleDrawInfo& info, ParticleSystem& system);
    // The same from the cached meshes alone, for the particles of the buffer.
    void BuildForMeshes(Mesh* const* cachedMeshes, const uint16_t* const* triangles, const uint32_t* indexCounts,
                        const ParticleBuffer& particles);
    // Drops the vertex data references (what the job does when it is done).
    void ReleaseMeshData();

    uint32_t GetVertexTotal() const { return chunkCount != 0 ? chunkVertexEnd[chunkCount - 1] : 0; }
    uint32_t GetIndexTotal() const { return chunkCount != 0 ? chunkIndexEnd[chunkCount - 1] : 0; }
};

// Which of meshCount meshes a particle of the seed draws: the first bucket of [0, 1] that holds
// its seeded draw.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);

// One copy of its mesh per particle, in buffer order, into vertices of the info's layout and
// 16-bit indices restarting at 0 in every chunk.
void BuildMeshParticles(const ParticleRenderParams& params, const MeshParticleDrawInfo& info,
                        const ParticleBuffer& particles, const ParticleRenderValues& values, const Vector3f& pivot,
                        uint8_t* vertices, uint16_t* indices);

// The mesh vertex colour modulated by the particle's, per byte.
inline ColorRGBA32 ModulateMeshParticleColor(ColorRGBA32 mesh, ColorRGBA32 particle)
{
    const auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(((uint32_t(a) + 1) * b) >> 8); };
    return ColorRGBA32(mix(mesh.r, particle.r), mix(mesh.g, particle.g), mix(mesh.b, particle.b),
                       mix(mesh.a, particle.a));
}
