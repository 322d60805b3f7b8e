#pragma once

#include <cstdint>

struct BlendShapeData;
struct SkinMeshInfo;

// Weights at or below this apply nothing.
constexpr float kBlendShapeWeightEpsilon = 1e-4f;

// How many channels a renderer's weights ask to apply: one past the last weight above the epsilon
// among the first min(weightCount, channelCount) weights, or 0.
int32_t CountBlendChannelsToApply(const float* weights, int32_t weightCount, int32_t channelCount);

// Copies the record's source vertices into destination (vertexCount x sourceStride bytes), then adds
// the weighted frames of its first blendCount channels. A weight between two frames' full weights
// blends both; a weight beyond the last frame's full weight applies the last frame whole. Channels
// or frames outside the data, frames whose entries run past the entry list and entries naming
// vertices past the count are skipped.
void ApplyBlendShapes(const SkinMeshInfo& info, void* destination);
