#include "Runtime/Rendering/ScreenQuadVertex.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Rendering/Mesh/VertexData.h"

#include <cstddef>
#include <cstring>

uint32_t GetScreenQuadVertexChannels()
{
    return (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
}

VertexDeclaration* GetScreenQuadVertexDeclaration(GfxDevice& device)
{
    VertexChannelsLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, offsetof(ScreenQuadVertex, x), kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, offsetof(ScreenQuadVertex, color), kChannelFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, offsetof(ScreenQuadVertex, u), kChannelFormatFloat, 2};
    return device.GetVertexDeclaration(layout);
}

void DrawScreenQuadChunk(GfxDevice& device, const DynamicVBOChunkHandle& chunk,
                         const ShaderChannelAssignments& assignments, const DynamicVBODrawParams* params,
                         int32_t paramCount)
{
    DynamicVBO* buffer = device.GetDynamicVBO();
    if (buffer == nullptr)
        return;
    buffer->DrawChunk(chunk, assignments, GetScreenQuadVertexChannels(), GetScreenQuadVertexDeclaration(device), params,
                      paramCount);
}

ColorRGBA32 DecodeColorBytesToLinear(ColorRGBA32 color)
{
    auto decode = [](uint8_t byte) { return ColorChannelToByte(GammaToLinearSpace(byte / 255.0f)); };
    return ColorRGBA32(decode(color.r), decode(color.g), decode(color.b), color.a);
}
