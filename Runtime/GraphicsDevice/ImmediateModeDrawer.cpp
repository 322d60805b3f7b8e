/*
 * Collects vertices given one call at a time and draws them in batches, through a chunk of the
 * device's dynamic vertex buffer or through a buffer of the drawer's own. Begin picks the
 * primitive type and channel assignments and opens room for a batch, Vertex copies the current
 * attributes into it, and a full batch or End submits it. A non-null write pointer is the shared
 * sign that a batch is open; when no room could be had it stays null and vertices are dropped.
 * DrawImmediateShape builds its two shapes from immediate calls made on the device.
 */
#include "Runtime/GraphicsDevice/ImmediateModeDrawer.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstring>

namespace
{
constexpr uint32_t kVertexStride = sizeof(ImmediateVertex);
constexpr uint32_t kOwnBufferBytes = ImmediateModeDrawer::kMaxBatchVertices * kVertexStride;

// One float stream: position 3, normal 3, colour 4, four texture coordinate sets of 3.
VertexChannelsLayout ImmediateLayout()
{
    // The offsets must follow ImmediateVertex, because Vertex copies that struct byte for byte: 0,
    // 12, 24, then 40, 52, 64 and 76 for the coordinate sets, the last one ending at the stride of
    // 88.
    VertexChannelsLayout layout = {};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 24, kChannelFormatFloat, 4};
    for (int unit = 0; unit < 4; ++unit)
        layout.channels[kShaderChannelTexCoord0 + unit] =
            ChannelInfo{0, static_cast<uint8_t>(40 + 12 * unit), kChannelFormatFloat, 3};
    return layout;
}

ShaderChannelAssignments DefaultImmediateAssignments()
{
    ShaderChannelAssignments assignments;
    assignments.Clear();
    // Numbered targets keep the channel order, channel n going to 12 + n. The fixed ones do not:
    // colour takes 1, normal takes 2 and the texture units take 4 to 7.
    if (GetGraphicsCaps().hasNumberedVertexAttributeTargets)
    {
        for (int channel = kShaderChannelVertex; channel <= kShaderChannelTexCoord3; ++channel)
            assignments.Bind(channel, 12 + channel);
        return assignments;
    }
    assignments.Bind(kShaderChannelVertex, 0);
    assignments.Bind(kShaderChannelNormal, 2);
    assignments.Bind(kShaderChannelColor, 1);
    for (int unit = 0; unit < 4; ++unit)
        assignments.Bind(kShaderChannelTexCoord0 + unit, 4 + unit);
    return assignments;
}
}

// Integer division drops an incomplete last primitive: 10 quad vertices give 2 quads. The strip
// cases test the count first because it is unsigned, and 1 - 2 would wrap to a huge number instead
// of giving 0.
uint32_t GetImmediatePrimitiveCount(int32_t primitiveType, uint32_t vertexCount)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangles: return vertexCount / 3;
    case kPrimitiveTriangleStrip: return vertexCount >= 2 ? vertexCount - 2 : 0;
    case kPrimitiveQuads: return vertexCount / 4;
    case kPrimitiveLines: return vertexCount / 2;
    case kPrimitiveLineStrip: return vertexCount >= 1 ? vertexCount - 1 : 0;
    case kPrimitivePoints: return vertexCount;
    default: return 0;
    }
}

ImmediateModeDrawer::ImmediateModeDrawer(GfxDevice& device)
    : m_Device(device),
      m_DefaultAssignments(DefaultImmediateAssignments()),
      m_VertexFormat(KS_NEW(MeshVertexFormat, MemoryLabel::GfxDevice)(1, ImmediateLayout(), true)),
      m_UseDynamicVBO(GetGraphicsCaps().useDynamicVBOForImmediate)
{
    m_CurrentAssignments = m_DefaultAssignments;
    ResetAttributes();
    m_Saved = m_Current;
}

ImmediateModeDrawer::~ImmediateModeDrawer()
{
    // The buffers go first, since ReleaseBuffers still uses the vertex format to clear its
    // declarations.
    ReleaseBuffers();
    KS_DELETE(m_VertexFormat, MemoryLabel::GfxDevice);
}

// The pointers are cleared after the deletion, so the destructor's call after an explicit one
// deletes nothing twice. A later Begin or quad draw creates the buffer it needs again.
void ImmediateModeDrawer::ReleaseBuffers()
{
    if (m_OwnVertexBuffer != nullptr)
        m_Device.DeleteBuffer(m_OwnVertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteBuffer(m_QuadIndexBuffer);
    m_OwnVertexBuffer = nullptr;
    m_QuadIndexBuffer = nullptr;
    m_VertexFormat->ClearDeclarations();
}

void ImmediateModeDrawer::ResetAttributes()
{
    memset(&m_Current, 0, sizeof(m_Current));
    for (float& component : m_Current.color)
        component = 1.0f;
}

void ImmediateModeDrawer::OpenWrite()
{
    // Cleared first, so that a failed request leaves no batch open and Vertex and End do nothing.
    m_WritePointer = nullptr;
    if (m_UseDynamicVBO)
    {
        m_Chunk.Reset();
        DynamicVBO* buffer = m_Device.GetDynamicVBO();
        // Room for a full batch is requested because the final count is not known yet; SubmitBatch
        // passes the real one to ReleaseChunk.
        if (buffer != nullptr && buffer->GetChunk(kVertexStride, kMaxBatchVertices, 0, m_PrimitiveType, m_Chunk))
            m_WritePointer = static_cast<uint8_t*>(m_Chunk.vertexPointer);
        return;
    }
    if (m_OwnVertexBuffer != nullptr)
        m_WritePointer = static_cast<uint8_t*>(m_Device.BeginBufferWrite(m_OwnVertexBuffer, 0, 0));
}

void ImmediateModeDrawer::Begin(int32_t primitiveType, const ShaderChannelAssignments* assignments)
{
    if (m_WritePointer != nullptr)
        return;
    if (!m_UseDynamicVBO && m_OwnVertexBuffer == nullptr)
    {
        m_OwnVertexBuffer = m_Device.CreateVertexBuffer();
        if (m_OwnVertexBuffer != nullptr)
            m_Device.UpdateBuffer(m_OwnVertexBuffer, 1, 1, kOwnBufferBytes, nullptr, 0);
    }
    m_CurrentAssignments = assignments != nullptr ? *assignments : m_DefaultAssignments;
    m_PrimitiveType = primitiveType;
    m_VertexCount = 0;
    OpenWrite();
    // A colour or normal set before Begin is lost here; attributes have to be set between Begin
    // and the vertices that use them.
    ResetAttributes();
}

void ImmediateModeDrawer::Vertex(float x, float y, float z)
{
    if (m_WritePointer == nullptr)
        return;
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    // The whole record is copied, so an attribute set once carries over to the following vertices
    // until it is changed.
    memcpy(m_WritePointer, &m_Current, kVertexStride);
    m_WritePointer += kVertexStride;
    ++m_VertexCount;
    // Vertex 767 of a strip is kept here, and vertex 768 is still in m_Current when the batch is
    // full: together they are the pair the next batch starts with.
    if (m_VertexCount == kMaxBatchVertices - 1 && m_PrimitiveType == kPrimitiveTriangleStrip)
        m_Saved = m_Current;
    // 768 divides by 2, 3 and 4, so a full batch holds 384 whole lines, 256 triangles or 192 quads
    // and splits none of them.
    if (m_VertexCount != kMaxBatchVertices)
        return;
    SubmitBatch();
    OpenWrite();
    if (m_WritePointer != nullptr && m_PrimitiveType == kPrimitiveTriangleStrip)
    {
        // The strip goes on from its last two vertices.
        memcpy(m_WritePointer, &m_Saved, kVertexStride);
        memcpy(m_WritePointer + kVertexStride, &m_Current, kVertexStride);
        m_WritePointer += 2 * kVertexStride;
        // The two copied vertices count as part of the new batch. A full batch draws 766
        // triangles, an even number, so the alternating winding of the strip goes on unchanged. If
        // End comes now, two vertices make no triangle and nothing is drawn twice.
        m_VertexCount = 2;
    }
}

void ImmediateModeDrawer::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void ImmediateModeDrawer::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = r;
    m_Current.color[1] = g;
    m_Current.color[2] = b;
    m_Current.color[3] = a;
}

void ImmediateModeDrawer::TexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        TexCoord(unit, x, y, z);
}

void ImmediateModeDrawer::TexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
        return;
    m_Current.texCoords[unit][0] = x;
    m_Current.texCoords[unit][1] = y;
    m_Current.texCoords[unit][2] = z;
}

void ImmediateModeDrawer::End()
{
    if (m_WritePointer != nullptr)
        SubmitBatch();
}

// Builds the index list that turns quads into triangles on first need and keeps it for later
// batches. At six indices per quad, 1152 cover 192 quads, the 768 vertices of a full batch; the
// highest index, 767, fits 16 bits.
GfxBuffer* ImmediateModeDrawer::GetQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != nullptr)
        return m_QuadIndexBuffer;
    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
    if (m_QuadIndexBuffer == nullptr)
        return nullptr;
    constexpr size_t kBytes = kQuadIndexCount * sizeof(uint16_t);
    auto* indices = static_cast<uint16_t*>(KS_MALLOC(kBytes, MemoryLabel::TempAlloc));
    for (uint32_t quad = 0; quad < kQuadIndexCount / 6; ++quad)
    {
        const uint16_t b = static_cast<uint16_t>(4 * quad);
        // Quad 1 has b = 4 and gives 5, 6, 4 and 6, 7, 4: the quad is split along the diagonal
        // from b to b + 2, and both triangles keep its winding.
        const uint16_t corners[6] = {static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                     static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b};
        memcpy(indices + 6 * quad, corners, sizeof(corners));
    }
    m_Device.UpdateBuffer(m_QuadIndexBuffer, 0, 1, kBytes, indices, 0);
    KS_FREE(indices, MemoryLabel::TempAlloc);
    return m_QuadIndexBuffer;
}

void ImmediateModeDrawer::DrawOwnBuffer(uint32_t primitives, VertexDeclaration* declaration)
{
    // Ends the write begun in OpenWrite with the bytes actually filled (264 for 3 vertices). It
    // comes before the early return so that an empty batch closes its write too.
    m_Device.EndBufferWrite(m_OwnVertexBuffer, static_cast<uint64_t>(m_VertexCount) * kVertexStride);
    if (primitives == 0)
        return;
    DrawBuffersRange range;
    range.topology = m_PrimitiveType;
    range.vertexCount = m_VertexCount;
    GfxBuffer* indexBuffer = nullptr;
    if (m_PrimitiveType == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
    {
        indexBuffer = GetQuadIndexBuffer();
        if (indexBuffer == nullptr)
            return;
        range.topology = kPrimitiveTriangles;
        range.indexCount = m_VertexCount / 4 * 6;
    }
    const VertexStreamSource stream{m_OwnVertexBuffer, kVertexStride};
    m_Device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, m_CurrentAssignments);
}

void ImmediateModeDrawer::SubmitBatch()
{
    const uint32_t primitives = GetImmediatePrimitiveCount(m_PrimitiveType, m_VertexCount);
    VertexDeclaration* declaration =
        m_VertexFormat->GetVertexDeclaration(m_Device, m_CurrentAssignments.sourceMask, nullptr);
    if (m_UseDynamicVBO)
    {
        if (DynamicVBO* buffer = m_Device.GetDynamicVBO())
        {
            // Released even when there is nothing to draw, since OpenWrite obtained the chunk; the
            // draw comes after the release, which carries the number of vertices written.
            buffer->ReleaseChunk(m_Chunk, m_VertexCount, 0);
            if (primitives > 0)
                buffer->DrawChunk(m_Chunk, m_CurrentAssignments, m_VertexFormat->GetAvailableChannels(), declaration,
                                  nullptr, 0);
        }
        m_Chunk.Reset();
    }
    else
        DrawOwnBuffer(primitives, declaration);
    m_WritePointer = nullptr;
    m_VertexCount = 0;
}

void DrawImmediateShape(GfxDevice& device, int32_t shape, float x, float y, float z, float size)
{
    // Corner signs of the six faces of the box, four corners each.
    static const int8_t kBoxCorners[24][3] = {
        {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},  {-1, -1, 1}, {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
        {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},  {1, -1, -1}, {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
        {-1, -1, -1}, {1, -1, -1},  {1, -1, 1},  {-1, -1, 1}, {1, 1, -1},  {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}};
    // Vertex directions of the dodecahedron and its faces as fans of three triangles.
    static const float kDirections[20][3] = {
        {0.607f, 0.0f, 0.795f},      {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},
        {-0.491f, -0.357f, 0.795f},  {0.188f, -0.577f, 0.795f},  {0.982f, 0.0f, 0.188f},
        {0.795f, 0.577f, -0.188f},   {0.304f, 0.934f, 0.188f},   {-0.304f, 0.934f, -0.188f},
        {-0.795f, 0.577f, 0.188f},   {-0.982f, 0.0f, -0.188f},   {-0.795f, -0.577f, 0.188f},
        {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f},  {0.795f, -0.577f, -0.188f},
        {0.491f, 0.357f, -0.795f},   {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},
        {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f}};
    // Twelve pentagons of three triangles each: the first three entries fan out from vertex 0 over
    // the face 0, 1, 2, 3, 4.
    static const uint8_t kTriangles[36][3] = {
        {0, 1, 2},    {0, 2, 3},    {0, 3, 4},    {0, 5, 6},    {0, 6, 7},    {0, 7, 1},    {1, 7, 8},   {1, 8, 9},
        {1, 9, 2},    {2, 9, 10},   {2, 10, 11},  {2, 11, 3},   {3, 11, 12},  {3, 12, 13},  {3, 13, 4},  {4, 13, 14},
        {4, 14, 5},   {4, 5, 0},    {15, 16, 8},  {15, 8, 7},   {15, 7, 6},   {16, 17, 10}, {16, 10, 9}, {16, 9, 8},
        {17, 18, 12}, {17, 12, 11}, {17, 11, 10}, {18, 19, 14}, {18, 14, 13}, {18, 13, 12}, {19, 15, 6}, {19, 6, 5},
        {19, 5, 14},  {15, 19, 18}, {15, 18, 17}, {15, 17, 16}};
    if (shape == 0)
    {
        device.ImmediateBegin(kPrimitiveQuads, nullptr);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const int8_t* corner : kBoxCorners)
            device.ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        device.ImmediateEnd();
    }
    else if (shape == 1)
    {
        // The directions have length 1 and the top face lies at z = 0.795, so this factor puts it
        // at 0.795 * 1.258408, about 1.0 times size: the faces touch the sphere and the corners
        // lie outside it.
        const float radius = size * 1.258408f;
        device.ImmediateBegin(kPrimitiveTriangles, nullptr);
        device.ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const uint8_t* triangle : kTriangles)
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                const float* d = kDirections[triangle[corner]];
                device.ImmediateVertex(x + radius * d[0], y + radius * d[1], z + radius * d[2]);
            }
        }
        device.ImmediateEnd();
    }
    else
        ErrorString("Unknown ImmediateShape");
}
