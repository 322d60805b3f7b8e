/*
 * Describes the screen-quad vertex to the graphics device, fills dynamic-buffer chunks with it
 * through geometry jobs and draws them. A caller first gets a filled chunk from RunScreenQuadJobs
 * and, if that succeeds, passes it to DrawScreenQuadChunk. Channel mask, declaration and job
 * stride all describe the same struct, so a change to its fields has to reach each of them.
 */
#include "Runtime/Rendering/ScreenQuadVertex.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstddef>
#include <cstring>

uint32_t GetScreenQuadVertexChannels()
{
    return (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
}

VertexDeclaration* GetScreenQuadVertexDeclaration(GfxDevice& device)
{
    VertexChannelsLayout layout;
    // Channels not set below must stay zero. The three used ones start at bytes 0, 12 and 16 of
    // the 24-byte vertex.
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
    // Byte 128 is about 0.502 in gamma space and 0.216 in linear, so it comes back as about 55; 0
    // and 255 stay put.
    auto decode = [](uint8_t byte) { return ColorChannelToByte(GammaToLinearSpace(byte / 255.0f)); };
    return ColorRGBA32(decode(color.r), decode(color.g), decode(color.b), color.a);
}

bool RunScreenQuadJobs(GfxDevice& device, ScreenQuadJobFunction function, void* const* records,
                       const uint32_t* vertexCounts, size_t count, int32_t primitiveType, DynamicVBOChunkHandle& chunk)
{
    if (count == 0)
        return false;
    const uint32_t jobId = device.AllocateGfxJobId();
    dynamic_array<GfxJobOutput> outputs(MemoryLabel::TempAlloc);
    // Sized in full before the loop because the requests keep pointers to the elements; growing
    // the array later could move them.
    outputs.resize_uninitialized(count);
    dynamic_array<GfxChunkJobRequest> requests(MemoryLabel::TempAlloc);
    for (size_t r = 0; r < count; ++r)
    {
        outputs[r] = GfxJobOutput();
        GfxChunkJobRequest request;
        request.jobId = jobId;
        request.output = &outputs[r];
        request.vertexStride = sizeof(ScreenQuadVertex);
        request.vertexCount = vertexCounts[r];
        // Copies the pointer, not the record behind it, so the records must stay alive until the
        // wait below is over.
        memcpy(request.jobData, &records[r], sizeof(records[r]));
        requests.push_back(request);
    }
    device.ScheduleGfxJobsWithDependency(function, requests.data(), static_cast<int32_t>(count), primitiveType, &chunk);
    const bool hasChunk = chunk.vertexPointer != nullptr;
    // The jobs write through the local outputs array, so returning before they finish would free
    // it under them.
    device.WaitForGfxJob(jobId);
    return hasChunk;
}

ViewSpaceDrawScope::ViewSpaceDrawScope(GfxDevice& device)
    : m_Device(device),
      m_View(device.GetViewMatrix()),
      m_World(device.GetWorldMatrix())
{
    // The view matrix was copied by the initialisers above, before this replaces it on the device.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

ViewSpaceDrawScope::~ViewSpaceDrawScope()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
}
