// Mesh particles: a copy of one of the renderer's meshes per particle, moved, turned and scaled by
// the particle, its colour modulated by the particle's, cut into chunks that 16-bit indices reach.

#include "Runtime/Particles/ParticleMeshGeometry.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleVertexReads.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Sizing and writing are two passes that must agree. BuildForMeshes walks the particles to fix the
// vertex layout, the stride and the chunk ends; Build feeds it the renderer's cached meshes and
// then looks up the vertex format. BuildMeshParticles walks the same buffer again and writes
// through raw pointers without checking any size. Both passes pick a particle's mesh from its seed
// with ChooseParticleMesh and cut chunks by the same test, so seeds and mesh records must not
// change in between. The vertex data references taken by the first pass are held until
// ReleaseMeshData.
constexpr uint32_t kMeshChoiceSeedOffset = 1135456673u;
constexpr uint32_t kNormalsMask = 2;
// Contains the bit of kNormalsMask (130 = 128 + 2), so a nonzero mask is enough to know that
// normals are written.
constexpr uint32_t kNormalsAndTangentsMask = 130;
// Log mode of the too-many-vertices message.
constexpr int32_t kMeshParticleWarningMode = 512;

// A record without data, whether unused or already released, counts as having no vertices.
uint32_t VertexCountOf(const MeshParticleDrawInfo::MeshRecord& mesh)
{
    return mesh.data != nullptr ? mesh.data->m_VertexData.GetVertexCount() : 0;
}

// Euler angles applied z first, then x, then y.
Quaternionf RotationOfParticle(const ParticleBuffer& particles, size_t i)
{
    // Half-angle form of a quaternion: the axis must have unit length and the angle is in radians.
    // A turn of pi/2 about y gives (0, 0.707, 0, 0.707).
    const auto about = [](const Vector3f& axis, float angle) {
        const float s = std::sin(angle * 0.5f);
        return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    };
    if (particles.has3DRotation)
        return about(Vector3f(0, 1, 0), particles.rotationY[i]) * about(Vector3f(1, 0, 0), particles.rotationX[i]) *
               about(Vector3f(0, 0, 1), particles.rotation[i]);
    Vector3f axis = particles.hasAxisOfRotation ? particles.axisOfRotation[i] : Vector3f(0, 1, 0);
    const float length = Magnitude(axis);
    // An axis of almost no length has no usable direction, so y stands in and the division by its
    // length is avoided.
    axis = length > 1e-5f ? axis / length : Vector3f(0, 1, 0);
    return about(axis, particles.rotation[i]);
}

// Moves the caller's write position past the copied floats, so that successive calls lay
// attributes end to end.
void WriteFloats(uint8_t*& out, const float* values, int count)
{
    std::memcpy(out, values, sizeof(float) * size_t(count));
    out += sizeof(float) * size_t(count);
}
}

// Depends on nothing but the seed and the mesh count, which lets the sizing and the writing pass
// reach the same answer separately. With 3 meshes a draw of 0.5 lies between 1/3 and 2/3 and gives
// mesh 1.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    if (meshCount <= 1)
        return 0;
    ParticleRandom random(randomSeed - kMeshChoiceSeedOffset);
    const float x = random.Float01();
    // Buckets share their borders, and the lower one wins: with 2 meshes a draw of exactly 0.5
    // gives mesh 0.
    for (int k = 0; k < meshCount; ++k)
        if (float(k) / float(meshCount) <= x && x <= float(k + 1) / float(meshCount))
            return k;
    return 0;
}

// Starts from a fresh record without releasing anything, so references still held from an earlier
// build must be dropped with ReleaseMeshData first.
void MeshParticleDrawInfo::BuildForMeshes(Mesh* const* cachedMeshes, const uint16_t* const* triangles,
                                          const uint32_t* indexCounts, const ParticleBuffer& particles)
{
    *this = MeshParticleDrawInfo();
    uint8_t dimensions[4] = {};
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        Mesh* mesh = cachedMeshes[j];
        // Stops at the first gap instead of skipping it. The records therefore stay dense, as
        // ChooseParticleMesh needs, and a mesh behind an empty slot is not used.
        if (mesh == nullptr || mesh->GetSharedMeshData().m_VertexData.GetVertexCount() == 0)
            break;
        MeshRecord& record = meshes[meshCount++];
        record.data = mesh->AcquireSharedMeshData();
        // The index pointer is kept as given, with no reference of its own, so the index array
        // must outlive this record; the vertex data above is held by reference.
        record.triangles = triangles[j];
        record.indexCount = indexCounts[j];
        const VertexData& data = record.data->m_VertexData;
        for (int k = 0; k < 4; ++k)
        {
            record.texcoordDimensions[k] = data.GetChannel(kShaderChannelTexCoord0 + k).dimension;
            if (record.texcoordDimensions[k] == 0)
                continue;
            dimensions[k] = std::max(dimensions[k], record.texcoordDimensions[k]);
            // The highest used channel counts, not the number of used ones: a mesh with channels 0
            // and 2 gives 3, and channel 1 is then written as padding.
            texcoordCount = std::max<uint16_t>(texcoordCount, uint16_t(k + 1));
        }
        maxMeshVertices = std::max(maxMeshVertices, data.GetVertexCount());
    }
    if (meshCount == 0)
        return;

    // Chunks: a particle whose mesh would reach the limit starts a new one.
    uint32_t vertexTotal = 0, indexTotal = 0, chunkStart = 0;
    bool tooMany = false;
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count && !tooMany; ++i)
    {
        const MeshRecord& mesh = meshes[ChooseParticleMesh(particles.randomSeed[i], meshCount)];
        const uint32_t vertices = VertexCountOf(mesh);
        // With a 24-vertex mesh, 1365 particles fill 32760 vertices; the next would make 32784, so
        // it closes the chunk and opens another.
        if (vertexTotal + vertices >= chunkStart + kChunkVertexLimit)
        {
            // Holds the index of the first particle after this chunk, not the first one in it. The
            // vertex and index ends are likewise running totals over the chunks so far.
            chunkFirstParticle[chunkCount] = static_cast<uint32_t>(i);
            chunkVertexEnd[chunkCount] = vertexTotal;
            chunkIndexEnd[chunkCount] = indexTotal;
            chunkStart = vertexTotal;
            if (++chunkCount == kMaxChunks)
            {
                // Particle i and those after it are left out of the totals. BuildMeshParticles
                // stops at the same particle, so what it writes matches GetVertexTotal and
                // GetIndexTotal.
                tooMany = true;
                break;
            }
        }
        vertexTotal += vertices;
        indexTotal += mesh.indexCount;
    }
    // Closes the chunk still open after the last particle. An empty buffer also ends up here, with
    // one chunk of no vertices.
    if (chunkCount < kMaxChunks)
    {
        chunkFirstParticle[chunkCount] = static_cast<uint32_t>(count);
        chunkVertexEnd[chunkCount] = vertexTotal;
        chunkIndexEnd[chunkCount] = indexTotal;
        ++chunkCount;
    }
    else
        tooMany = true;
    if (tooMany)
        LogAtF(kMeshParticleWarningMode, __FILE__, __LINE__,
               "Mesh particle system has too many vertices - some particles will be ignored");

    // The first mesh alone decides whether normals and tangents are in the layout, and the others
    // are written to match it.
    const VertexData& first = meshes[0].data->m_VertexData;
    normalTangentMask = first.HasChannel(kShaderChannelTangent)  ? kNormalsAndTangentsMask
                        : first.HasChannel(kShaderChannelNormal) ? kNormalsMask
                                                                 : 0;
    // One bit per texture coordinate channel from bit 3 up: a count of 2 gives 32 - 8 = 24, bits 3
    // and 4. The bits of 5 are set in every case.
    channelMask = normalTangentMask | ((8u << texcoordCount) - 8u) | 5u;
    // Must add up to what BuildMeshParticles writes per vertex. Position and colour take 16 bytes;
    // normals add 12, one two-component texture coordinate 8 and tangents 16, giving 52.
    stride = sizeof(float) * 3 + 4;
    if (normalTangentMask != 0)
        stride += sizeof(float) * 3;
    for (int k = 0; k < texcoordCount; ++k)
    {
        // The widest use among the meshes, but at least two components, so a channel that no mesh
        // has still takes up two floats.
        texcoordLayoutDimensions[k] = std::max<uint8_t>(2, dimensions[k]);
        stride += sizeof(float) * texcoordLayoutDimensions[k];
    }
    if (normalTangentMask == kNormalsAndTangentsMask)
        stride += sizeof(float) * 4;
}

void MeshParticleDrawInfo::Build(const ParticleSystemRenderer& renderer, MeshParticleDrawInfo& info,
                                 ParticleSystem& system)
{
    Mesh* cached[kMaxParticleMeshes];
    const uint16_t* triangles[kMaxParticleMeshes];
    uint32_t indexCounts[kMaxParticleMeshes];
    for (int j = 0; j < kMaxParticleMeshes; ++j)
    {
        cached[j] = renderer.GetCachedMesh(j);
        triangles[j] = renderer.GetCachedTriangles(j).data();
        indexCounts[j] = static_cast<uint32_t>(renderer.GetCachedTriangles(j).size());
    }
    // With no usable mesh the count stays 0 and the vertex format stays null, so callers must test
    // the count before using the rest.
    info.BuildForMeshes(cached, triangles, indexCounts, system.GetMainBuffer());
    if (info.meshCount == 0)
        return;
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    // The format must carry the same widths that went into the stride, or the attributes would be
    // read from the wrong offsets.
    for (int k = 0; k < info.texcoordCount; ++k)
        formats.channels[kShaderChannelTexCoord0 + k].dimension = info.texcoordLayoutDimensions[k];
    VertexChannelsLayout layout{};
    BuildSingleStreamLayout(info.channelMask, formats, layout.channels);
    info.vertexFormat = GetMeshVertexFormatManager().GetFormat(layout);
}

void MeshParticleDrawInfo::ReleaseMeshData()
{
    for (MeshRecord& mesh : meshes)
        if (mesh.data != nullptr)
        {
            mesh.data->Release(MemoryLabel::VertexData);
            // Clearing the pointer makes a second call do nothing.
            mesh.data = nullptr;
        }
}

// Needs a mesh count above 0 and vertex data not yet released whenever the buffer holds particles.
void BuildMeshParticles(const ParticleRenderParams& params, const MeshParticleDrawInfo& info,
                        const ParticleBuffer& particles, const ParticleRenderValues& values, const Vector3f& pivot,
                        uint8_t* vertices, uint16_t* indices)
{
    const bool normals = info.normalTangentMask != 0;
    const bool tangents = info.normalTangentMask == 130;
    const Vector3f& es = params.emitterScale;
    uint32_t chunk = 0, base = 0;
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const MeshParticleDrawInfo::MeshRecord& mesh =
            info.meshes[ChooseParticleMesh(particles.randomSeed[i], info.meshCount)];
        const uint32_t vertexCount = VertexCountOf(mesh);
        // Here base counts from the start of the chunk, so this is the chunk test of
        // BuildForMeshes with the running total taken out.
        if (base + vertexCount >= MeshParticleDrawInfo::kChunkVertexLimit)
        {
            if (++chunk == MeshParticleDrawInfo::kMaxChunks)
                break;
            base = 0;
        }
        const float s = values.sizes[i];
        const Quaternionf q = RotationOfParticle(particles, i);
        Matrix4x4f rotation;
        // Rotation without scale, used for normals and tangents so that the particle's size does
        // not change their length.
        rotation.SetTR(Vector3f(0, 0, 0), q);
        Matrix4x4f placed;
        Vector3f scale(s * es.x, s * es.y, s * es.z);
        if (!params.moveWithTransform)
            scale = Vector3f(scale.x * es.x, scale.y * es.y, scale.z * es.z);
        placed.SetTRS(particles.position[i], q, scale);
        // The pivot's y lies along the mesh's +z, its z along the mesh's -y.
        const Vector3f offset = Vector3f(pivot.x, -pivot.z, pivot.y) * s;
        const VertexData& data = mesh.data->m_VertexData;
        const ColorRGBA32 particleColor = values.colors[i];
        float sheetScaleU = 1.0f, sheetOffsetU = 0.0f, sheetScaleV = 1.0f, sheetOffsetV = 0.0f, blend = 0.0f;
        if (params.hasSheet)
        {
            // The whole part picks the tile and the fraction is the blend towards the next.
            // Position 0.4 over 16 frames is 6.4: tile 6, blend 0.4.
            const float frame = values.sheetPositions[i] * params.sheetFrameCount;
            // Converting a negative float to unsigned is undefined, so frames at or below zero
            // take tile 0.
            const uint32_t tile = frame > 0.0f ? static_cast<uint32_t>(frame) : 0u;
            blend = frame - float(tile);
            sheetScaleU = params.sheetTileWidth;
            sheetOffsetU = params.sheetTileWidth * float(tile % params.sheetTilesX);
            sheetScaleV = params.sheetTileHeight;
            // Rows count down from the top of V. On a 4 by 4 sheet tile 6 is column 2, row 1: U
            // offset 0.5 and V offset 1 - 0.25 - 0.25 = 0.5.
            sheetOffsetV = 1.0f - params.sheetTileHeight - params.sheetTileHeight * float(tile / params.sheetTilesX);
        }
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const Vector3f position = ReadVertexVector3(data, kShaderChannelVertex, v) + offset;
            float out[4] = {0, 0, 0, 0};
            const Vector3f world(placed.Get(0, 0) * position.x + placed.Get(0, 1) * position.y +
                                     placed.Get(0, 2) * position.z + placed.Get(0, 3),
                                 placed.Get(1, 0) * position.x + placed.Get(1, 1) * position.y +
                                     placed.Get(1, 2) * position.z + placed.Get(1, 3),
                                 placed.Get(2, 0) * position.x + placed.Get(2, 1) * position.y +
                                     placed.Get(2, 2) * position.z + placed.Get(2, 3));
            // The write order of position, normal, colour, texture coordinates and tangent has to
            // stay in step with the layout built from the channel mask.
            std::memcpy(vertices, &world, sizeof(world));
            vertices += sizeof(world);
            const auto turn = [&rotation](const Vector3f& n) {
                return Vector3f(rotation.Get(0, 0) * n.x + rotation.Get(0, 1) * n.y + rotation.Get(0, 2) * n.z,
                                rotation.Get(1, 0) * n.x + rotation.Get(1, 1) * n.y + rotation.Get(1, 2) * n.z,
                                rotation.Get(2, 0) * n.x + rotation.Get(2, 1) * n.y + rotation.Get(2, 2) * n.z);
            };
            if (normals)
            {
                const Vector3f n = turn(ReadVertexVector3(data, kShaderChannelNormal, v));
                std::memcpy(vertices, &n, sizeof(n));
                vertices += sizeof(n);
            }
            const ColorRGBA32 color = ModulateMeshParticleColor(ReadVertexColor(data, v), particleColor);
            std::memcpy(vertices, &color, sizeof(color));
            vertices += sizeof(color);
            // Runs over the layout's channels, not this mesh's own. A channel the mesh lacks is
            // filled from zeros, which keeps the stride equal for different meshes.
            for (int k = 0; k < info.texcoordCount; ++k)
            {
                const int32_t channel = kShaderChannelTexCoord0 + k;
                const ChannelInfo& uv = data.GetChannel(channel);
                for (int c = 0; c < 4; ++c)
                    out[c] = uv.IsValid() ? ReadVertexComponent(data, uv, channel, v, c) : 0.0f;
                if (params.hasSheet)
                {
                    out[0] = sheetScaleU * out[0] + sheetOffsetU;
                    out[1] = sheetScaleV * out[1] + sheetOffsetV;
                    // The blend goes into the third component if the mesh's own channel has one; a
                    // layout two floats wide leaves it out on writing.
                    out[2] = uv.dimension >= 3 ? blend : 0.0f;
                    out[3] = 0.0f;
                }
                WriteFloats(vertices, out, info.texcoordLayoutDimensions[k]);
            }
            if (tangents)
            {
                const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
                const Vector3f t = turn(ReadVertexVector3(data, kShaderChannelTangent, v));
                // The fourth component is no direction, so it is carried over without being
                // turned.
                const float w =
                    tangent.IsValid() ? ReadVertexComponent(data, tangent, kShaderChannelTangent, v, 3) : 0.0f;
                const float values4[4] = {t.x, t.y, t.z, w};
                WriteFloats(vertices, values4, 4);
            }
        }
        // Shifts the mesh's indices to where its copy starts in the chunk. For meshes below the
        // chunk limit the sum stays under 0x8000 and fits 16 bits.
        for (uint32_t t = 0; t < mesh.indexCount; ++t)
            *indices++ = static_cast<uint16_t>(mesh.triangles[t] + base);
        base += vertexCount;
    }
}
