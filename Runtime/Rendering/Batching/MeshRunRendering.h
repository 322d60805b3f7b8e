#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/Rendering/Batching/MeshBatching.h"

#include <cstddef>

// Whether the build settings let small meshes share a dynamic batch (on without settings).
bool IsDynamicBatchingEnabled();

// Completes a draw's instance whose geometry and sub-mesh are set: the channels its vertex data
// holds, and its streams when they were built and its sub-mesh has vertices to draw.
void SetMeshBatchStreams(MeshBatchInstance& instance, bool streamsBuilt, const MeshDrawStreams& streams);

// Renders a run of count draws of one material pass through the batching: instanceOf(i, streams)
// gives draw i's batch instance and fills its device streams, which live until the run is drawn.
template<typename InstanceOf>
void RenderMeshRun(GfxDevice& device, size_t count, const ShaderChannelAssignments& assignments,
                   InstanceOf&& instanceOf)
{
    dynamic_array<MeshDrawStreams> streams(MemoryLabel::TempAlloc);
    streams.resize_uninitialized(count);
    dynamic_array<MeshBatchInstance> instances(MemoryLabel::TempAlloc);
    instances.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        streams[i] = MeshDrawStreams();
        instances[i] = instanceOf(i, streams[i]);
    }
    RenderMeshBatch(device, instances.data(), count, assignments, IsDynamicBatchingEnabled());
}
