/*
 * Empties blend-shape data and checks that its index ranges fit together before they are used to
 * index arrays. The check goes from entries to frames to channels and stops at the first mismatch,
 * so one call logs at most one error.
 */
#include "Runtime/Rendering/Mesh/BlendShapeData.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

void ClearBlendShapeData(BlendShapeData& data)
{
    data.vertices.clear();
    data.shapes.clear();
    data.channels.clear();
    data.fullWeights.clear();
}

bool ValidateBlendShapeData(const BlendShapeData& data, uint32_t vertexCount, int32_t instanceID)
{
    for (size_t i = 0; i < data.vertices.size(); ++i)
    {
        if (data.vertices[i].index >= vertexCount)
        {
            ErrorStringF(instanceID, "Blend shape entry %zu moves vertex %u of a mesh with %u vertices", i,
                         data.vertices[i].index, vertexCount);
            return false;
        }
    }
    for (size_t i = 0; i < data.shapes.size(); ++i)
    {
        const MeshBlendShape& shape = data.shapes[i];
        // The sum is made in 64 bits because 32 would wrap: first 4294967295 with count 2 would
        // give 1 and pass.
        if (uint64_t(shape.firstVertex) + shape.vertexCount > data.vertices.size())
        {
            ErrorStringF(instanceID, "Blend shape frame %zu takes entries %u to %llu of %zu", i, shape.firstVertex,
                         static_cast<unsigned long long>(uint64_t(shape.firstVertex) + shape.vertexCount),
                         data.vertices.size());
            return false;
        }
    }
    for (const MeshBlendShapeChannel& channel : data.channels)
    {
        const int64_t end = int64_t(channel.frameIndex) + channel.frameCount;
        // Signs are tested separately, since index -1 with count 2 ends at 1 and could pass the
        // end tests. Index 2 with count 3 ends at 5 and needs five frames and five weights.
        if (channel.frameIndex < 0 || channel.frameCount < 0 || end > int64_t(data.shapes.size()) ||
            end > int64_t(data.fullWeights.size()))
        {
            ErrorStringF(instanceID,
                         "Blend shape channel '%s' takes frames %d to %lld of %zu frames and %zu full weights",
                         channel.name.GetText() != nullptr ? channel.name.GetText() : "", channel.frameIndex,
                         static_cast<long long>(end), data.shapes.size(), data.fullWeights.size());
            return false;
        }
    }
    return true;
}
