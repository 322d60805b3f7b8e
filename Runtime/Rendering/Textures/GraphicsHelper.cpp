/*
 * Draws meshes, procedural geometry and full-screen quads, and sets the matrices and viewports
 * they need. Mesh draws go through GetMeshBuffers and a sub-mesh range to the device's
 * DrawBuffers, or on some renderers through a dynamic vertex buffer. Clearing picks between the
 * device's own clear and a quad drawn with the clear shader. The code works on the device's
 * current state: the object-matrix draw and the quad clear save the matrices and put them back,
 * while the Load functions leave theirs set for the caller.
 */
#include "Runtime/Rendering/Textures/GraphicsHelper.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderSubShader.h"

#include <cstring>

namespace
{
// One pass for each combination of the three clear flag bits, 0 to 7.
constexpr int32_t kClearShaderPassCount = 8;
constexpr int32_t kImmediateQuads = 2;

bool IsTessellating(const GfxDevice& device)
{
    return device.IsShaderActive(kShaderStageHull) || device.IsShaderActive(kShaderStageDomain);
}
}

bool SelectSubMeshDrawRange(const SubMesh* subMeshes, uint32_t count, int32_t subMeshIndex, bool tessellating,
                            DrawBuffersRange& range)
{
    // No sub-mesh: nothing to select.
    if (count == 0)
        return false;
    // An index past the end selects the last sub-mesh: with 3 sub-meshes, 5 gives 2. The cast
    // makes a negative index huge, so -1 also ends on the last one.
    const uint32_t index = std::min(static_cast<uint32_t>(subMeshIndex), count - 1);
    range = GetSubMeshDrawRange(subMeshes[index], tessellating);
    return true;
}

void DrawMeshBuffers(const MeshDrawStreams& streams, const Mesh& mesh, const ShaderChannelAssignments& channels,
                     int32_t subMeshIndex)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const SharedMeshData::SubMeshes& subMeshes = mesh.GetSharedMeshData().m_SubMeshes;
    DrawBuffersRange range;
    // The count test relies on the range being filled by the call before it; a sub-mesh without
    // vertices costs no draw call.
    if (!SelectSubMeshDrawRange(subMeshes.data(), static_cast<uint32_t>(subMeshes.size()), subMeshIndex,
                                IsTessellating(*device), range) ||
        range.vertexCount == 0)
        return;
    device->DrawBuffers(streams.indexBuffer, streams.streams, static_cast<int32_t>(streams.streamCount), &range, 1,
                        streams.declaration, channels);
}

void DrawMeshSubset(const ShaderChannelAssignments& channels, Mesh& mesh, int32_t subMeshIndex, Mesh* additionalStreams)
{
    // The shader's source mask decides which vertex channels are fetched. If the mesh cannot
    // supply its buffers, nothing is drawn.
    MeshDrawStreams streams;
    if (mesh.GetMeshBuffers(streams, channels.sourceMask, additionalStreams, false))
        DrawMeshBuffers(streams, mesh, channels, subMeshIndex);
}

// Streams the mesh through the dynamic buffer in a fixed order: build the layout, get a chunk,
// fill vertices and indices, release the chunk, then draw it. Renderers outside the list draw
// sub-mesh 0 from device buffers instead, and there the channel mask is not used.
void DrawMeshImmediate(const ShaderChannelAssignments& channels, Mesh& mesh, uint32_t channelMask)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Renderer identifiers that no back end of the system reports; the others keep device buffers.
    constexpr int32_t kStreamingRenderers[2] = {0, 18};
    if (device->GetRenderer() != kStreamingRenderers[0] && device->GetRenderer() != kStreamingRenderers[1])
    {
        DrawMeshSubset(channels, mesh, 0, nullptr);
        return;
    }
    DynamicVBO* buffer = device->GetDynamicVBO();
    SharedMeshData& data = mesh.GetSharedMeshData();
    VertexData& vertices = data.m_VertexData;
    if (buffer == nullptr || vertices.GetDataPtr() == nullptr)
        return;
    // One packed stream of the mask's channels in their default formats.
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamLayout(channelMask, kDefaultVertexChannelFormats, layout);
    const uint32_t vertexCount = vertices.GetVertexCount();
    const uint32_t indexCount = data.GetIndexCount();
    DynamicVBOChunkHandle chunk;
    // A zero stride means that the mask yields no vertex data. The chunk is sized for the whole
    // mesh, so the copies below fit in it.
    if (stride == 0 || !buffer->GetChunk(stride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = channelMask;
    streams[0].stride = static_cast<uint8_t>(stride);
    // Copies just the channels that are both asked for and present in the mesh, converting from
    // the mesh's layout to the packed one.
    CopyVertexChannels(vertexCount, channelMask & vertices.GetChannelMask(), GetLayoutView(vertices),
                       VertexLayoutView{layout, streams, static_cast<uint8_t*>(chunk.vertexPointer)});
    // Indices are 16 bits wide, hence two bytes each: 300 indices copy 600 bytes. An unindexed
    // mesh skips the copy.
    if (indexCount != 0)
        memcpy(chunk.indexPointer, data.m_IndexBuffer.data(), size_t(indexCount) * 2);
    // Ends the writing, so the chunk's pointers must not be used after this; the draw below needs
    // only the handle.
    buffer->ReleaseChunk(chunk, vertexCount, indexCount);
    VertexChannelsLayout declarationLayout{};
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
        declarationLayout.channels[channel] = layout[channel];
    // Built from the same layout the vertices were written in, so the device reads each channel at
    // the offset where it was put.
    VertexDeclaration* declaration =
        GetMeshVertexFormatManager().GetFormat(declarationLayout)->GetVertexDeclaration(*device, channelMask, nullptr);
    buffer->DrawChunk(chunk, channels, channelMask, declaration, nullptr, 0);
}

void DrawMeshWithObjectMatrix(const ShaderChannelAssignments& channels, Mesh& mesh, const Matrix4x4f& matrix,
                              int32_t subMeshIndex, uint32_t matrixType)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Both matrices are saved because the camera's view and the object matrix replace them for
    // this draw; without the restore at the end, later draws would inherit them.
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const CameraManager* cameras = GetCameraManager();
    if (Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr)
        device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    ApplyObjectMatrix(matrix, matrixType);
    // An index of -1 draws each sub-mesh in turn under the same matrix, other values just one. It
    // must be caught here, since SelectSubMeshDrawRange would take -1 for the last sub-mesh.
    if (subMeshIndex == -1)
    {
        for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
            DrawMeshSubset(channels, mesh, static_cast<int32_t>(subMesh), nullptr);
    }
    else
        DrawMeshSubset(channels, mesh, subMeshIndex, nullptr);
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void DrawProcedural(int32_t topology, uint32_t vertexCount, uint32_t instanceCount)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Counts of 0 and 1 pass without instancing support; only a real multiple is refused.
    if (instanceCount > 1 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorStringF("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    // No buffers: the vertex program makes the vertices from their IDs. The device counts the draw.
    DrawBuffersRange range;
    range.topology = topology;
    range.vertexCount = vertexCount;
    range.instanceCount = instanceCount;
    // Empty layout and assignments give a declaration without inputs, matching the null buffers in
    // the draw.
    const VertexChannelsLayout noChannels{};
    const ShaderChannelAssignments channels{};
    device->DrawBuffers(nullptr, nullptr, 0, &range, 1, device->GetVertexDeclaration(noChannels), channels);
}

void DrawProceduralIndirect(int32_t topology, uint32_t argsBuffer, uint32_t argsOffset)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Both capabilities are required, and an error is logged when either is absent.
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorStringF("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    // Handle 0 means no buffer, so it is refused before it reaches the device.
    if (argsBuffer == 0)
    {
        ErrorStringF("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    device->DrawNullGeometryIndirect(topology, argsBuffer, argsOffset);
    // The counts are the buffer's, unknown here: the draw counts once in each.
    GfxFrameCounters& counters = device->GetFrameStats().counters;
    counters.drawCalls += 1;
    counters.batches += 1;
    counters.triangles += 1;
    counters.primitives += 1;
    counters.vertices += 1;
}

void ClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, uint32_t stencil,
                       const ShaderPropertySheet* properties, float depth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const RectInt viewport = device->GetViewport();
    // True only if the viewport covers the target exactly. On a device whose clear ignores the
    // viewport, a 400x600 viewport in an 800x600 target takes the quad path, since a device clear
    // would wipe the other half too. Depth and stencil are passed to the device clear alone.
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 && viewport.width == device->GetCurrentTargetWidth() &&
                             viewport.height == device->GetCurrentTargetHeight();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    if ((!caps.clearHonoursViewport && !wholeTarget) || caps.clearWithQuadAlways)
        ClearWithQuad(clearFlags, color, properties);
    else
        device->Clear(clearFlags, color, depth, stencil);
}

void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color, const ShaderPropertySheet* properties)
{
    GfxDevice* device = GetGfxDevice();
    const Shader* shader = GetClearShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (device == nullptr || runtime == nullptr || runtime->activeSubShader < 0 ||
        runtime->activeSubShader >= runtime->GetSubShaderCount())
        return;
    const Vellumor::SubShader& subShader = runtime->GetSubShader(runtime->activeSubShader);
    // The flags index the passes directly, so a clear shader with another pass count cannot be
    // used and nothing is cleared.
    if (subShader.GetPassCount() != kClearShaderPassCount)
        return;
    // The low three flag bits are the pass number: flags 5 apply pass 5. The returned channel
    // assignments feed the quad below.
    const ShaderChannelAssignments* channels =
        subShader.GetPass(static_cast<int32_t>(clearFlags & 7))->Apply(0, properties, GetGlobalShaderState(), runtime);

    const bool wireframe = device->GetWireframe();
    // In wireframe the quad would touch only the pixels along its edges, so it is off for this
    // draw and restored afterwards.
    device->SetWireframe(false);
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedProjection = device->GetProjectionMatrix();
    // Maps the unit square to the whole viewport. With the far plane at 100, the corners at z =
    // -100 lie at the far end of the depth range.
    LoadFullScreenOrtho(false, *device, -1.0f, 100.0f);

    device->ImmediateBegin(kImmediateQuads, channels);
    device->ImmediateColor(color.r, color.g, color.b, color.a);
    device->ImmediateVertex(0, 0, -100);
    device->ImmediateVertex(0, 1, -100);
    device->ImmediateVertex(1, 1, -100);
    device->ImmediateVertex(1, 0, -100);
    device->ImmediateEnd();

    device->SetWireframe(wireframe);
    device->SetProjectionMatrix(savedProjection);
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

namespace
{
// No colour surface counts as the back buffer too.
bool TargetsBackBuffer(const GfxDevice& device)
{
    const RenderSurfaceBase* color = device.GetActiveRenderColorSurface(0);
    return color == nullptr || color->backBuffer != 0;
}

// Half a pixel of a viewport side in the unit square, 0 for an empty side.
float HalfPixelOf(int32_t side)
{
    return side != 0 ? 0.5f / static_cast<float>(side) : 0.0f;
}
}

void LoadFullScreenOrtho(bool skipHalfTexelOffset, GfxDevice& device, float nearPlane, float farPlane)
{
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    if (GetGraphicsCaps().usesHalfTexelOffset && !skipHalfTexelOffset)
    {
        const RectInt viewport = device.GetViewport();
        // An 800x400 viewport gives offsets of 0.000625 and 0.00125, half a pixel in unit-square
        // terms.
        offsetX = HalfPixelOf(viewport.width);
        offsetY = HalfPixelOf(viewport.height);
        // The vertical shift takes the opposite sign on the back buffer; the horizontal one is the
        // same for both kinds of target.
        if (TargetsBackBuffer(device))
            offsetY = -offsetY;
    }
    Matrix4x4f projection;
    projection.SetOrtho(offsetX, offsetX + 1.0f, offsetY, offsetY + 1.0f, nearPlane, farPlane);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Replaces all three matrices without saving them; a caller that needs the old ones must save
    // them first, as ClearWithQuad does.
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flip)
{
    Matrix4x4f projection;
    GetPixelOrthoMatrix(rect, projection);
    // Amends the finished pixel projection in place, so it has to come after GetPixelOrthoMatrix
    // and before the matrix is set.
    ApplyHalfTexelOffset(flip, projection, TargetsBackBuffer(device));
    device.SetProjectionMatrix(projection);
    // The view changes only on request, and the world matrix is left alone in either case.
    if (loadIdentityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The adjustment works in place on a copy, and rounding to whole pixels comes after it so that
    // the device gets the final edges.
    Rectf adjusted = rect;
    AdjustScreenRectForDevice(*device, adjusted);
    device->SetViewport(RoundRectToPixels(adjusted));
}

// Draws the unit square, so it relies on a projection such as the one LoadFullScreenOrtho sets.
// Only v is swapped for a flip: with vMax 0.75 the edge at y = 0 gets 0.75 and the edge at y = 1
// gets 0. Maxima below 1 sample just part of the texture.
void DrawBlitQuad(GfxDevice& device, const ShaderChannelAssignments* channels, bool flipY, float uMax, float vMax)
{
    const float vStart = flipY ? vMax : 0.0f;
    const float vEnd = flipY ? 0.0f : vMax;
    device.ImmediateBegin(kImmediateQuads, channels);
    // White leaves the texture's colours unchanged in shaders that multiply by vertex colour.
    device.ImmediateColor(1, 1, 1, 1);
    // Coordinates are set ahead of each corner because a vertex takes the values current when it
    // is issued.
    device.ImmediateTexCoordAll(0, vStart, 0);
    device.ImmediateVertex(0, 0, 0.1f);
    device.ImmediateTexCoordAll(0, vEnd, 0);
    device.ImmediateVertex(0, 1, 0.1f);
    device.ImmediateTexCoordAll(uMax, vEnd, 0);
    device.ImmediateVertex(1, 1, 0.1f);
    device.ImmediateTexCoordAll(uMax, vStart, 0);
    device.ImmediateVertex(1, 0, 0.1f);
    device.ImmediateEnd();
}
