/*
 * Answers whether dynamic batching is on and completes the stream and channel fields of one batch
 * instance, the non-template part of the run rendering.
 */
#include "Runtime/Rendering/Batching/MeshRunRendering.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Settings/BuildSettings.h"

bool IsDynamicBatchingEnabled()
{
    const BuildSettings* settings = GetBuildSettingsIfAny();
    return settings == nullptr || settings->enableDynamicBatching;
}

void SetMeshBatchStreams(MeshBatchInstance& instance, bool streamsBuilt, const MeshDrawStreams& streams)
{
    const SharedMeshData::SubMeshes& subMeshes = instance.geometry->m_SubMeshes;
    DrawBuffersRange range;
    // The order of the tests matters: vertexCount is read only once the selection has succeeded
    // and filled the range.
    const bool drawable = streamsBuilt &&
                          SelectSubMeshDrawRange(subMeshes.data(), static_cast<uint32_t>(subMeshes.size()),
                                                 instance.subMeshIndex, false, range) &&
                          range.vertexCount != 0;
    // Keeps the address of the caller's streams, so they must outlive the draw.
    instance.streams = drawable ? &streams : nullptr;
    instance.availableChannels = instance.geometry->m_VertexData.GetChannelMask();
}
