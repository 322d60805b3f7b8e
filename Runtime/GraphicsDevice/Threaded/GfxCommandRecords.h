#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

// The fixed blocks of command records that writer and reader reserve as one piece. Fields that
// are not listed here travel one by one (GfxCommandStream.h) in the order the writer and the
// worker share. Pointers to client objects are stored as 8-byte addresses.

class GpuProgram;
struct GpuProgramCreationOutput;
class ImageReference;
class VertexDeclaration;

// Clear: 28 bytes in place.
struct GfxClearRecord
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    uint32_t stencil;
};
static_assert(sizeof(GfxClearRecord) == 28);

// SetTextureParams: 36 bytes in place.
struct GfxTextureParamsRecord
{
    uint32_t texture;
    int32_t dimension;
    int32_t filterMode;
    int32_t wrapMode;
    int32_t anisoLevel;
    float mipBias;
    uint8_t hasMipMap;
    uint8_t padding[3];
    int32_t shadowSamplingMode;
    int32_t colorSpace;
};
static_assert(sizeof(GfxTextureParamsRecord) == 36);

// CreateGpuProgram: 40 bytes at a multiple of 8; the worker stores the program into the result
// slot and fills the client's creation output before it replies.
struct GfxCreateGpuProgramRecord
{
    int32_t programType;
    uint32_t padding0;
    const char* source;
    uint32_t sourceLength;
    uint32_t padding1;
    GpuProgramCreationOutput* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCreateGpuProgramRecord) == 40);

// SetShaders: 96 bytes at a multiple of 8; for each program that is set, a u32 size and that many
// bytes of its prepared parameter values follow in place, in stage order.
struct GfxSetShadersRecord
{
    GpuProgram* programs[kShaderStageCount];
    const void* parameters[kShaderStageCount];
};
static_assert(sizeof(GfxSetShadersRecord) == 96);

// BeginDynamicBatching: 80 bytes at a multiple of 8.
struct GfxBeginDynamicBatchingRecord
{
    uint8_t assignments[36];
    uint32_t availableChannels;
    uint32_t vertexStride;
    uint32_t padding0;
    VertexDeclaration* declaration;
    uint64_t maxVertices;
    uint64_t maxIndices;
    int32_t primitiveType;
    uint32_t padding1;
};
static_assert(sizeof(GfxBeginDynamicBatchingRecord) == 80);

// SkinOnGPU: the source (its buffers proxies), the destination and pose buffer proxies and the
// last-this-frame flag, at a multiple of 8.
struct GfxSkinOnGPURecord
{
    GfxBuffer* vertices;
    uint32_t vertexStride;
    uint32_t vertexCount;
    GfxBuffer* skin;
    uint32_t bonesPerVertex;
    uint32_t channelMask;
    GfxBuffer* destination;
    void* poses;
    uint8_t lastThisFrame;
    uint8_t padding[7];
};
static_assert(sizeof(GfxSkinOnGPURecord) == 56);

// ResolveDepthIntoTexture: two surface pointers.
struct GfxSurfacePairRecord
{
    RenderSurfaceBase* first;
    RenderSurfaceBase* second;
};
static_assert(sizeof(GfxSurfacePairRecord) == 16);

// SurfaceHint (UpdateSurfaceFlags): the surface, the value and the mask.
struct GfxSurfaceFlagsRecord
{
    RenderSurfaceBase* surface;
    uint32_t value;
    uint32_t mask;
};
static_assert(sizeof(GfxSurfaceFlagsRecord) == 16);

// RegisterNativeTexture: 24 bytes at a multiple of 8.
struct GfxNativeTextureRecord
{
    uint32_t texture;
    uint32_t padding0;
    uint64_t nativeTexture;
    int32_t dimension;
    uint8_t reserved;
    uint8_t padding1[3];
};
static_assert(sizeof(GfxNativeTextureRecord) == 24);

// UploadTexture2D, UploadTextureCube, UploadTexture3D: ten u32 in place, then the data (by pointer
// when bit 0 of the upload flags is set).
struct GfxTextureUploadRecord
{
    uint32_t texture;
    uint32_t dimension;
    uint32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    int32_t usageMode;
    int32_t colorSpace;
    int32_t mipLimit;
    // 3D: depth; otherwise 0.
    int32_t depth;
};
static_assert(sizeof(GfxTextureUploadRecord) == 48);

// UploadTextureSubData2D: nine u32 in place, then the data (never by pointer).
struct GfxTextureSubUploadRecord
{
    uint32_t texture;
    uint32_t dataSize;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t colorSpace;
};
static_assert(sizeof(GfxTextureSubUploadRecord) == 36);

// CreateSparseTexture: 32 bytes at a multiple of 8, with the client's result slot.
struct GfxCreateSparseTextureRecord
{
    uint32_t texture;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t mipCount;
    int32_t reserved;
    SparseTextureTileSize* result;
};
static_assert(sizeof(GfxCreateSparseTextureRecord) == 32);

// UploadSparseTextureTile: six u32 in place, then the data when the size is not 0.
struct GfxSparseTileRecord
{
    uint32_t texture;
    int32_t tileX;
    int32_t tileY;
    int32_t mipLevel;
    uint32_t dataSize;
    int32_t rowPitch;
};
static_assert(sizeof(GfxSparseTileRecord) == 24);

// PresentFrame: 8 bytes at the position; a present target follows in place when recordPresent
// is set (PresentFrameEx).
struct GfxPresentRecord
{
    uint8_t signalRequest;
    uint8_t recordPresent;
    uint8_t padding[2];
    int32_t frameNumber;
};
static_assert(sizeof(GfxPresentRecord) == 8);

// ReadPixelsRGBA8 (CaptureScreenshot): 32 bytes at a multiple of 8.
struct GfxReadPixelsRecord
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint8_t* destination;
    bool* result;
};
static_assert(sizeof(GfxReadPixelsRecord) == 32);

// ReadbackImage: 40 bytes at a multiple of 8.
struct GfxReadbackImageRecord
{
    ImageReference* image;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t destinationX;
    int32_t destinationY;
    bool* result;
};
static_assert(sizeof(GfxReadbackImageRecord) == 40);

// CopyFramebufferToTexture (GrabIntoRenderTexture): 32 bytes at a multiple of 8.
struct GfxGrabRecord
{
    RenderSurfaceBase* colorSurface;
    RenderSurfaceBase* depthSurface;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(GfxGrabRecord) == 32);

// UpdateBuffer: 32 bytes at a multiple of 8, then the data when present.
struct GfxUpdateBufferRecord
{
    GfxBuffer* buffer;
    int32_t usage;
    int32_t mode;
    uint64_t size;
    uint32_t flags;
    uint32_t hasData;
};
static_assert(sizeof(GfxUpdateBufferRecord) == 32);
// UpdateBuffer flags bit: the data travels by pointer.
constexpr uint32_t kGfxUpdateBufferDataByPointer = 1;

// EndBufferWrite: 24 bytes at a multiple of 8, then the bytes written (never by pointer).
struct GfxBufferWriteRecord
{
    GfxBuffer* buffer;
    uint64_t offset;
    uint64_t length;
};
static_assert(sizeof(GfxBufferWriteRecord) == 24);

// DrawBuffers: 64 bytes at a multiple of 8, then at a multiple of 8 the streams (16 bytes each:
// buffer proxy, stride, padding) and the ranges (28 bytes each) in place.
struct GfxDrawBuffersRecord
{
    GfxBuffer* indexBuffer;
    int32_t streamCount;
    int32_t rangeCount;
    VertexDeclaration* declaration;
    uint8_t assignments[36];
    uint32_t padding;
};
static_assert(sizeof(GfxDrawBuffersRecord) == 64);

struct AsyncUploadHandle;

// SyncAsyncResourceUpload: after a reserved u32, the request at a multiple of 8 (the caller's
// handle, which stays valid while the caller waits for the reply), then the buffer size in MB.
struct GfxAsyncUploadRequestRecord
{
    const AsyncUploadHandle* handle;
    uint64_t reserved;
};
static_assert(sizeof(GfxAsyncUploadRequestRecord) == 16);

class VertexData;

// DynamicBatchMesh: at a multiple of 8. The vertex data and indices stay the caller's until the
// shared mesh data holding them is released through the stream.
struct GfxDynamicBatchMeshRecord
{
    float matrix[16];
    const VertexData* vertices;
    const uint16_t* indices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t transformFlags;
};
static_assert(sizeof(GfxDynamicBatchMeshRecord) == 96);

// Dynamic vertex buffer chunk upload: 40 bytes at a multiple of 8, then the vertex bytes and (when
// the index count is not 0) the index bytes, each streamed in chunks.
struct GfxDynamicVBOUploadRecord
{
    uint32_t vertexStride;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t renderMode;
    uint8_t chunk[24];
};
static_assert(sizeof(GfxDynamicVBOUploadRecord) == 40);

// Dynamic vertex buffer chunk draw: 80 bytes at a multiple of 8, then rangeCount draw ranges of 20
// bytes in place (none: the chunk's whole range).
struct GfxDynamicVBODrawRecord
{
    uint8_t assignments[36];
    uint32_t availableChannels;
    VertexDeclaration* declaration;
    uint8_t chunk[24];
    uint32_t rangeCount;
    uint32_t padding;
};
static_assert(sizeof(GfxDynamicVBODrawRecord) == 80);

// The client's box of a compute constant buffer: the device's id (written by the create command)
// first, then the size it was asked for.
struct GfxComputeConstantBufferBox
{
    uint32_t id;
    uint32_t size;
};

struct ComputeConstantBufferList;
struct ComputeResourceList;
struct ComputeShaderKernel;

// ReflectComputeProgram (ResolveComputeProgramResources): 40 bytes at a multiple of 8; the worker
// fills the client's records before it replies.
struct GfxReflectComputeRecord
{
    const ComputeProgramHandle* program;
    ComputeShaderKernel* kernel;
    ComputeConstantBufferList* constantBuffers;
    ComputeResourceList* resources;
    uint8_t preserveExisting;
    uint8_t padding[7];
};
static_assert(sizeof(GfxReflectComputeRecord) == 40);
