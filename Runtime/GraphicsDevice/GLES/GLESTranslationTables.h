#pragma once

#include <cstdint>

struct GraphicsCapabilities;

// Engine enumerations turned into GL enums. The fixed tables never change; the per-layer tables
// are built from the capabilities of the layer's context. Every lookup checks its index: an engine
// value without a GL form (or an index outside the table, which comes from data) gives kGLNoValue
// (0xBEEFBEEF) or format row 0.

// Bits of a format row's flags.
enum GLFormatRowFlags : uint32_t
{
    kGLFormatCompressed = 1,
    // ETC family: the smallest mip edge is 4 pixels.
    kGLFormatETCBlock = 2,
    kGLFormatImmutableStorage = 4,
    kGLFormatDepth = 8,
    kGLFormatStencil = 16,
    kGLFormatFloat32 = 32,
    kGLFormatHalfFloat = 64,
    kGLFormatInteger = 128,
};

// How one engine format is given to GL.
struct GLFormatRow
{
    uint32_t internalFormat;
    uint32_t externalFormat;
    uint32_t type;
    uint32_t flags;
    // Row of the swizzle table.
    uint32_t swizzle;
    // Bytes per pixel, or per block of a compressed format.
    uint32_t size;
};

constexpr int kGLFormatRowCount = 73;
constexpr int kGLTextureFormatCount = 62;
constexpr int kGLRenderTextureFormatCount = 22;

namespace GLESConstantTables
{
uint32_t CompareFunction(int index);
uint32_t StencilOperation(int index);
uint32_t BlendFactor(int index);
uint32_t BlendOperation(int index);
// Stage 0 vertex, 1 tessellation control, 2 tessellation evaluation, 3 geometry, 4 fragment,
// 5 compute.
uint32_t ShaderStage(int index);
const char* ShaderStageName(int index);
uint32_t Topology(int index);
uint32_t DrawBuffer(int index);
uint32_t MinificationFilter(int index, bool withMips);
uint32_t MagnificationFilter(int index);
uint32_t WrapMode(int index);
uint32_t BlitMask(int index);
uint32_t Capability(int index);
uint32_t MemoryBarrierBit(int index);
// The parts of a vertex attribute's cache key: kind, component count, component format.
uint32_t AttributeKindBits(int kind);
uint32_t AttributeSizeBits(int components);
uint32_t AttributeFormatBits(int format);
// The row of the same layout in sRGB.
int SRGBFormatRow(int row);
// The four swizzle sources of a swizzle row (null outside the table).
const uint32_t* Swizzle(int index);
}

class GLESTranslationTables
{
public:
    GLESTranslationTables();

    // Builds every table for the capabilities (their OpenGL ES block) and level.
    void Build(const GraphicsCapabilities& caps, uint32_t level);

    const GLFormatRow& GetFormatRow(int row) const;
    // The row of an engine texture format, its sRGB twin when asked; row 0 outside the table.
    int GetTextureFormatRow(int textureFormat, bool sRGB) const;
    const GLFormatRow& GetTextureFormat(int textureFormat, bool sRGB) const;
    // The same over render texture formats; -1 for a format with no row (21, or outside the table).
    int GetRenderTextureFormatRow(int renderTextureFormat, bool sRGB) const;
    int GetDepthFormatRow(int depthFormat) const;

    // Dimension 2 2D, 3 volume, 4 cube.
    uint32_t GetTextureTarget(int dimension) const;
    // 0 draw, 1 read.
    uint32_t GetFramebufferTarget(int which) const;
    uint32_t GetBufferTarget(int kind) const;
    uint32_t GetVertexComponentType(int format) const;
    uint32_t GetObjectLabelType(int kind) const;

private:
    // Draw and read framebuffer targets, then texture targets of dimensions 2 to 4.
    uint32_t m_Targets[5];
    GLFormatRow m_FormatRows[kGLFormatRowCount];
    uint32_t m_TextureFormatRows[kGLTextureFormatCount];
    int32_t m_RenderTextureFormatRows[kGLRenderTextureFormatCount];
    uint32_t m_DepthFormatRows[3];
    uint32_t m_VertexComponentTypes[5];
    uint32_t m_BufferTargets[14];
    uint32_t m_ObjectLabelTypes[11];
};

// The 73 format rows for the capabilities and level.
void BuildGLESFormatTable(const GraphicsCapabilities& caps, uint32_t level, GLFormatRow* rows);

// The row of a GL internal format a platform surface was made with; row 3 for any other.
int GetFormatRowFromGLInternalFormat(uint32_t internalFormat);

// The stage of a GL shader type, kGLNoValue when it is none.
uint32_t GetShaderStageFromGLType(uint32_t glType);
const char* GetShaderStageName(int stage);

// Flags of the current layer's format rows.
bool IsDepthStencilFormatRow(int row);
bool IsFloatFormatRow(int row);
bool IsIntegerFormatRow(int row);

// The half-float vertex type, the object label types and the framebuffer targets are decided by
// the first table built in the process and copied by every later one; this forgets them, so the
// next build decides again.
void ForgetProcessWideTranslationValues();
