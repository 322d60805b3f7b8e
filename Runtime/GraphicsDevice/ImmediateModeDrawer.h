#pragma once

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <cstdint>

class GfxBuffer;
class GfxDevice;
class MeshVertexFormat;

// One vertex of immediate drawing, 88 bytes: position, normal, colour (RGBA) and the texture
// coordinates of units 0 to 3.
struct ImmediateVertex
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateVertex) == 88);

// Begin/vertex/end drawing of geometry that has no mesh, for one device. Vertices go straight
// into a chunk of the dynamic vertex buffer (or the drawer's own buffer when the device does not
// draw immediate geometry through it) and are drawn in batches of at most 768; a triangle strip
// continues across a batch boundary, other primitives start afresh.
class ImmediateModeDrawer
{
public:
    static constexpr uint32_t kMaxBatchVertices = 768;
    static constexpr uint32_t kQuadIndexCount = 1152;

    explicit ImmediateModeDrawer(GfxDevice& device);
    ~ImmediateModeDrawer();
    ImmediateModeDrawer(const ImmediateModeDrawer&) = delete;
    ImmediateModeDrawer& operator=(const ImmediateModeDrawer&) = delete;

    // Opens a batch of the primitive type; nothing while one is open.
    void Begin(int32_t primitiveType, const ShaderChannelAssignments* assignments);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    // Units above 3 are ignored.
    void TexCoord(int32_t unit, float x, float y, float z);
    // Draws the open batch, if any.
    void End();
    // Position and normal zero, colour white, texture coordinates zero.
    void ResetAttributes();
    // Deletes the drawer's own buffers (before the device goes).
    void ReleaseBuffers();

    bool IsBatchOpen() const { return m_WritePointer != nullptr; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    MeshVertexFormat& GetVertexFormat() { return *m_VertexFormat; }

private:
    // Points the write pointer at room for a batch; it stays null when there is none.
    void OpenWrite();
    void SubmitBatch();
    void DrawOwnBuffer(uint32_t primitives, VertexDeclaration* declaration);
    GfxBuffer* GetQuadIndexBuffer();

    GfxDevice& m_Device;
    ShaderChannelAssignments m_CurrentAssignments;
    ShaderChannelAssignments m_DefaultAssignments;
    MeshVertexFormat* m_VertexFormat;
    GfxBuffer* m_OwnVertexBuffer = nullptr;
    GfxBuffer* m_QuadIndexBuffer = nullptr;
    uint8_t* m_WritePointer = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    ImmediateVertex m_Current;
    ImmediateVertex m_Saved;
    int32_t m_PrimitiveType = 0;
    uint32_t m_VertexCount = 0;
    bool m_UseDynamicVBO;
};

// Primitives drawn by count vertices of the immediate primitive type (0 for an unknown type).
uint32_t GetImmediatePrimitiveCount(int32_t primitiveType, uint32_t vertexCount);

// Draws shape 0 (a box of half edge size) or 1 (a dodecahedron around a sphere of radius size)
// centred at (x, y, z) through the device's immediate calls; any other shape logs an error.
void DrawImmediateShape(GfxDevice& device, int32_t shape, float x, float y, float z, float size);
