/*
 * Builds blend-shaped vertices by copying the source rows and adding sparse, weighted deltas to
 * them. ApplyBlendShapes walks the channels, ApplyChannel picks the one or two frames around a
 * weight, and ApplyBlendShapeFrame adds a frame's entries to the vertices they name. Contributions
 * accumulate in the destination, so several channels can move the same vertex.
 */
#include "Runtime/Rendering/Skinning/BlendShapeDeformation.h"

#include "Runtime/Rendering/Mesh/BlendShapeData.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"

#include <algorithm>
#include <cstring>

namespace
{
void AddScaled(uint8_t* at, const Vector3f& delta, float weight)
{
    // The floats go through a local array because a byte address inside a vertex need not be
    // aligned for float.
    float value[3];
    std::memcpy(value, at, sizeof(value));
    value[0] += delta.x * weight;
    value[1] += delta.y * weight;
    value[2] += delta.z * weight;
    std::memcpy(at, value, sizeof(value));
}

// Adds one frame's deltas, its weight clamped to at most 1.
void ApplyBlendShapeFrame(const SkinMeshInfo& info, const BlendShapeData& data, int32_t frame, float weight,
                          uint8_t* destination)
{
    // The negated comparison also rejects a NaN weight, which a plain "at or below" test would let
    // through.
    if (!(weight > kBlendShapeWeightEpsilon) || frame < 0 || size_t(frame) >= data.shapes.size())
        return;
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& shape = data.shapes[frame];
    const size_t first = shape.firstVertex;
    const size_t end = first + shape.vertexCount;
    if (end > data.vertices.size())
        return;
    const bool normals = info.hasNormals && shape.hasNormals != 0;
    // Tangent deltas also depend on the normals being present in both the mesh and the frame.
    const bool tangents = normals && info.hasTangents && shape.hasTangents != 0;
    for (size_t i = first; i < end; ++i)
    {
        const BlendShapeVertex& moved = data.vertices[i];
        if (moved.index >= uint32_t(info.vertexCount))
            continue;
        uint8_t* vertex = destination + size_t(moved.index) * size_t(info.sourceStride);
        AddScaled(vertex, moved.vertex, weight);
        if (normals)
            AddScaled(vertex + info.normalOffset, moved.normal, weight);
        if (tangents)
            AddScaled(vertex + info.tangentOffset, moved.tangent, weight);
    }
}

void ApplyChannel(const SkinMeshInfo& info, const BlendShapeData& data, const MeshBlendShapeChannel& channel,
                  float weight, uint8_t* destination)
{
    const int64_t f0 = channel.frameIndex;
    const int64_t n = channel.frameCount;
    // A frame needs both a shape and a full weight, so the shorter array sets the limit. The
    // 64-bit sum of start and count cannot overflow.
    const int64_t frames = int64_t(std::min(data.shapes.size(), data.fullWeights.size()));
    if (f0 < 0 || n <= 0 || f0 + n > frames)
        return;
    const float* fullWeights = data.fullWeights.data();
    // Below the first full weight the shape fades in from the undeformed mesh: with a full weight
    // of 50, a weight of 25 applies 0.5. A lone frame also comes here above its full weight and is
    // clamped to 1 later.
    if (weight < fullWeights[f0] || n == 1)
    {
        ApplyBlendShapeFrame(info, data, int32_t(f0), weight / fullWeights[f0], destination);
        return;
    }
    int64_t k = 0;
    // With full weights 50 and 100, a weight of 75 stops at k = 0 and gives each frame 0.5. The
    // strict comparison keeps a weight of exactly 100 there too, with t = 1, so the lower frame
    // gets 0 and is skipped.
    while (k < n - 1 && fullWeights[f0 + k + 1] < weight)
        ++k;
    const int64_t lower = f0 + k;
    if (k == n - 1)
    {
        // Past the last frame's full weight: the last frame, whole.
        ApplyBlendShapeFrame(info, data, int32_t(lower), 1.0f, destination);
        return;
    }
    const int64_t upper = lower + 1;
    const float t = (weight - fullWeights[lower]) / (fullWeights[upper] - fullWeights[lower]);
    ApplyBlendShapeFrame(info, data, int32_t(lower), 1.0f - t, destination);
    ApplyBlendShapeFrame(info, data, int32_t(upper), t, destination);
}
}

int32_t CountBlendChannelsToApply(const float* weights, int32_t weightCount, int32_t channelCount)
{
    // Scanning from the end finds the shortest prefix that holds every active weight: 0, 0.5, 0
    // gives 2. Inactive weights inside the prefix are passed over by ApplyBlendShapes.
    for (int32_t i = std::min(weightCount, channelCount) - 1; i >= 0; --i)
    {
        if (weights[i] > kBlendShapeWeightEpsilon)
            return i + 1;
    }
    return 0;
}

void ApplyBlendShapes(const SkinMeshInfo& info, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    // The copy precedes the blend data checks, so the destination holds the plain mesh even when
    // there is nothing to add.
    std::memcpy(out, info.sourceVertices, size_t(info.vertexCount) * size_t(info.sourceStride));
    if (info.blendShapeData == nullptr || info.blendWeights == nullptr)
        return;
    const BlendShapeData& data = *info.blendShapeData;
    const int32_t count = std::min<int32_t>(info.blendCount, int32_t(data.channels.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        if (info.blendWeights[i] > kBlendShapeWeightEpsilon)
            ApplyChannel(info, data, data.channels[i], info.blendWeights[i], out);
    }
}
