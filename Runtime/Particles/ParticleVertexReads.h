#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include <cstdint>

// Vertex channels of a mesh read as the particle code needs them, whatever their stored format.
// Component c of a channel of vertex v as a float; 0 past the channel's components.
float ReadVertexComponent(const VertexData& data, const ChannelInfo& info, int32_t channel, uint32_t v, int c);
// The first three components; zero without the channel.
Vector3f ReadVertexVector3(const VertexData& data, int32_t channel, uint32_t v);
// Opaque white without a colour channel.
ColorRGBA32 ReadVertexColor(const VertexData& data, uint32_t v);
