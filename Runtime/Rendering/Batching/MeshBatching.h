#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

class GfxDevice;
class SharedMeshData;
struct MeshDrawStreams;
struct ShaderChannelAssignments;

// One draw of a run the render loop hands over: every instance shares the material pass.
struct MeshBatchInstance
{
    // The mesh's geometry (sub-meshes, vertices and indices in memory); null: nothing to draw.
    const SharedMeshData* geometry = nullptr;
    // The mesh's device streams and declaration for the pass's channels; null when it has none.
    const MeshDrawStreams* streams = nullptr;
    // The channels the mesh's vertex data holds.
    uint32_t availableChannels = 0;
    // The renderer adds a second mesh with more vertex streams.
    bool hasAdditionalStreams = false;
    // Non-zero for a part of a statically combined mesh.
    uint32_t staticBatchID = 0;
    Matrix4x4f worldMatrix;
    uint32_t transformFlags = 0;
    int32_t subMeshIndex = 0;
};

// Limits of batching.
constexpr uint32_t kDynamicBatchMaxVertices = 300;
constexpr uint32_t kDynamicBatchMaxVertexChannels = 900;
constexpr uint32_t kDynamicBatchVertexLimit = 65536;
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
// A transform that mirrors or otherwise rules an instance out of dynamic batching.
constexpr uint32_t kTransformFlagNoDynamicBatch = 4;

// The pass's channel mask with its colour and texture-coordinate bits (0x7C) made contiguous from
// the lowest requested one to the highest.
uint32_t GetBatchChannelMask(uint32_t passChannels);

// Primitives drawn by count indices of the topology (a quad counts as two triangles; 0 for an
// unknown topology).
uint32_t GetPrimitiveCount(int32_t topology, uint32_t indexCount);

// Draws the instances with as few device calls as the data allows: consecutive parts of one
// combined mesh as one multi-range draw, small meshes (when dynamic batching is on) transformed
// into one dynamic batch, everything else one by one. The pass reads the channels of its
// assignments.
void RenderMeshBatch(GfxDevice& device, const MeshBatchInstance* instances, size_t count,
                     const ShaderChannelAssignments& assignments, bool dynamicBatching);

// One device draw of the sub-mesh ranges of count instances of a combined mesh, with batching
// statistics.
void DrawStaticBatchRun(GfxDevice& device, const MeshBatchInstance* instances, size_t count,
                        const ShaderChannelAssignments& assignments);
