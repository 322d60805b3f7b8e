#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"

#include <cstddef>
#include <cstdint>

// A device texture handle; 0 is no texture.
struct TextureID
{
    uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    bool operator==(const TextureID& other) const { return value == other.value; }
};

// The bytes and shape of one texture upload.
struct GfxTextureUpload
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipCount = 0;
    int32_t format = 0;
    uint32_t uploadFlags = 0;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;
    // Number of top mip levels to leave out (the global texture mip limit).
    int32_t mipLimit = 0;
};

// A rectangle of one level of a texture replaced by new pixels.
struct GfxTextureSubUpload
{
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    int32_t mipLevel = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int32_t colorSpace = 0;
};

struct GfxJobOutput;
// A geometry job: fills the memory of its output record from its 32 bytes of data.
typedef void (*GfxJobFunction)(GfxJobOutput* output, const void* jobData);

// One sub-mesh range of a draw (28 bytes).
struct DrawBuffersRange
{
    int32_t topology = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 1;
};
static_assert(sizeof(DrawBuffersRange) == 28);

// The program slots of a pass: slot 0 is never filled.
enum ShaderStage : int32_t
{
    kShaderStageNone = 0,
    kShaderStageVertex = 1,
    kShaderStageFragment = 2,
    kShaderStageGeometry = 3,
    kShaderStageHull = 4,
    kShaderStageDomain = 5,
    kShaderStageCount = 6,
};

// Bits of a clear.
enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

// A rectangle in whole pixels: origin and size.
struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const RectInt& other) const = default;
};

// One texture a program stage samples: the unit, the sampler data and the texture.
struct GfxTextureBinding
{
    int32_t bindingIndex = 0;
    int32_t samplerData = 0;
    TextureID texture;
};
static_assert(sizeof(GfxTextureBinding) == 12);

// The tile size a sparse texture is made of.
struct SparseTextureTileSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// A compute program of the back end; 0 is none.
struct ComputeProgramHandle
{
    uintptr_t object = 0;
    bool IsValid() const { return object != 0; }
};

// A device buffer (index or vertex data). The back ends derive their buffers from it and keep
// every buffer they create in the device's list of its kind.
class GfxBuffer
{
public:
    enum Kind : int32_t
    {
        kVertexBufferKind = 0,
        kIndexBufferKind = 1,
    };

    explicit GfxBuffer(Kind kind) : m_Link(this), m_Kind(kind) {}
    virtual ~GfxBuffer() = default;
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    Kind GetKind() const { return m_Kind; }
    bool IsRegistered() const { return m_Link.IsInList(); }
    // The bytes the buffer holds; writes beyond them are refused.
    uint64_t GetSize() const { return m_Size; }
    void SetSize(uint64_t size) { m_Size = size; }

private:
    friend class GfxDevice;
    ListNode<GfxBuffer> m_Link;
    Kind m_Kind;
    uint64_t m_Size = 0;
};

// One vertex stream of a draw: its buffer and the bytes per vertex.
struct VertexStreamSource
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// A draw's streams: the four a mesh can have and the two default streams for channels it lacks.
constexpr int kMaxDrawStreams = 6;

// Bits of a render surface's flags.
enum RenderSurfaceFlags : uint32_t
{
    // The back end could not create the surface's storage; the record exists all the same.
    kRenderSurfacePlatformFailed = 0x40,
};

// The common part of a render surface record. A back end declares the size of its whole record
// (GetRenderSurfaceStructSize) and keeps its own fields after this part.
struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width;
    int32_t height;
    // Anti-aliasing samples; depth surfaces always 1.
    int32_t samples;
    // Volume depth or slices; 1 when allocated.
    int32_t depth;
    uint32_t flags;
    int32_t dimension;
    uint8_t colorSurface;
    // The back buffer's surfaces are never destroyed through DestroyRenderSurface.
    uint8_t backBuffer;
};

// The targets a draw renders into: up to eight colour surfaces and a depth surface, with what
// happens to their contents when bound (load 0, clear 1, don't care 2) and when left (store 0,
// discard 1).
struct RenderTargetSetup
{
    static constexpr int kMaxColorSurfaces = 8;
    RenderSurfaceBase* color[kMaxColorSurfaces] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubemapFace = -1;
    uint8_t colorLoadAction[kMaxColorSurfaces] = {};
    uint8_t colorStoreAction[kMaxColorSurfaces] = {};
    uint8_t depthLoadAction = 0;
    uint8_t depthStoreAction = 0;
    // Bit 4: bind again even when the same targets are bound.
    uint32_t flags = 0;
};
