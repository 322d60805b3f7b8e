#pragma once

#include <cstdint>

struct BlendShapeData;

// Lookups on a mesh's blend-shape channels.
// The channel's name, or "" for an index outside the channels.
const char* GetBlendShapeChannelName(const BlendShapeData& data, int32_t index);
// The first channel whose name equals the text exactly, else -1.
int32_t FindBlendShapeChannelIndex(const BlendShapeData& data, const char* name);
// The first channel whose name hash equals the value, else -1.
int32_t FindBlendShapeChannelByHash(const BlendShapeData& data, uint32_t hash);
