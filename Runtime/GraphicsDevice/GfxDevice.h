#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

struct AsyncUploadHandle;
struct ColorRGBAf;
struct ComputeConstantBufferList;
struct ComputeResourceBindings;
struct ComputeResourceList;
struct ComputeShaderKernel;
struct ComputeUniformParam;
struct DynamicVBOChunkHandle;
struct GPUSkinningSource;
struct GfxJobOutput;
struct GfxBlendState;
struct GfxBufferJobRequest;
struct GfxChunkJobRequest;
struct GfxDepthState;
struct GfxRasterState;
struct GfxStencilState;
struct JobFence;
struct ShaderChannelAssignments;
struct VertexChannelsLayout;
class DeviceBlendState;
class DeviceDepthState;
class DeviceRasterState;
class DeviceStencilState;
class DynamicVBO;
class GeometryJobTable;
class ImmediateModeDrawer;
struct DynamicBatchState;
class GPUSkinPoseBuffer;
class GpuProgram;
class GpuProgramParameters;
struct GpuProgramCreationOutput;
class ImageReference;
class GpuPropertySource;
class ShaderPropertySheet;
class ThreadSharedObject;
class VertexData;
class VertexDeclaration;

typedef void (*GfxPluginEventCallback)(int32_t eventId);
typedef void (*GfxAsyncCallback)(void* userData);

// The one interface through which the engine talks to the graphics hardware: render state,
// matrices, textures, buffers, render surfaces, programs, drawing, frames, statistics, fences and
// compute. The order of the virtual operations is the contract with every back end and must not
// change. The base keeps the state that lives on the CPU (the built-in shader parameters, the
// statistics, flags and render surfaces); an operation a device does not support does nothing and
// answers null, 0 or false. Everything but CreateTextureID and CreateComputeBufferID runs on the
// thread that owns the device.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Clears the user back-face flag and the forced cull mode, so the next draws set everything.
    virtual void InvalidateState();
    virtual void BeforePluginEvent();
    virtual void AfterPluginEvent();
    virtual int32_t GetAPILevel() const;
    virtual void SetAuxiliaryInt(int32_t value);
    // Clears the bound targets: flag 1 colour, 2 depth, 4 stencil.
    virtual void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil) = 0;
    // Flips the built-in projection vertically (render targets addressed from the top).
    virtual void SetInvertProjectionMatrix(bool invert);
    virtual void BlendBarrier();
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendState(const DeviceBlendState* state) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int32_t stencilReference) = 0;
    virtual void StoreStencilReference(int32_t reference);
    virtual void SetSRGBWrite(bool enabled) = 0;
    virtual bool GetSRGBWrite() const = 0;
    virtual void SetUserBackfaceMode(bool enabled) = 0;
    virtual void SetForceCullMode(int32_t mode) = 0;
    virtual void SetWireframe(bool enabled) = 0;
    virtual bool GetWireframe() const = 0;
    // SetWorldMatrix, then SetWorldMirrored from bit 2 of the transform type.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // Adjusts a projection for a device whose clip depth runs 0 to 1 (unchanged when the device is
    // OpenGL-style), flipping it vertically first when asked.
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool openGLStyle, bool invertY) const;
    // "kestrum_LODFade" becomes (value, value quantised to sixteenths, 0, 0).
    virtual void SetLODFade(float value);
    virtual void SetWorldMirrored(bool mirrored) = 0;
    virtual void SetViewport(const RectInt& rect) = 0;
    virtual RectInt GetViewport() const = 0;
    virtual void SetScissorRect(const RectInt& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual RectInt GetScissorRect() const = 0;
    virtual void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) = 0;
    // The sampling settings of a texture: filter (0 point, 1 bilinear, 2 trilinear), wrap (0 repeat,
    // 1 clamp), anisotropic level, whether it has mip maps, the colour space of its data, the mip
    // bias and the depth sampling mode (0 compare, 1 raw depth, 2 leave as is).
    virtual void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                  int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                                  int32_t shadowSamplingMode) = 0;
    virtual void ApplyShaderParameters(const GpuPropertySource& values) = 0;
    virtual void ApplyShaderParametersCopy(const GpuPropertySource& values);
    // The program of the type from its source text, for this device's renderer: null for types it
    // cannot run; a program that failed to compile comes back marked not supported. The output
    // receives the program's parameters.
    virtual GpuProgram* CreateGpuProgram(int32_t programType, const char* source, GpuProgramCreationOutput& output);
    // Binds the programs of a pass, one per stage, with their parameters.
    virtual void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                      const ShaderPropertySheet& sheet) = 0;
    virtual bool IsShaderActive(ShaderStage stage) const = 0;
    // The program is about to be destroyed: the device stops drawing with it.
    virtual void ForgetGpuProgram(GpuProgram* program) = 0;
    virtual void DestroyGpuProgramParameters(GpuProgramParameters* parameters);
    virtual void SetConstantBufferInfo(int32_t id, int32_t size);
    virtual GfxBuffer* CreateIndexBuffer();
    virtual GfxBuffer* CreateVertexBuffer();
    virtual void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                              uint32_t flags);
    virtual void* BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size);
    virtual void EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten);
    virtual void DeleteBuffer(GfxBuffer* buffer);
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout);
    // Draws the ranges from the streams (and the index buffer, when given) in one call; the
    // declaration describes the streams, the assignments feed the program's inputs.
    virtual void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                             const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                             const ShaderChannelAssignments& assignments);
    // Geometry jobs writing into mapped buffers or one shared dynamic-buffer chunk; waited for by
    // id (taken from AllocateGfxJobId) or all together at the end of the frame's rendering. Jobs
    // whose memory could not be mapped get null pointers; chunk jobs without a chunk do not run.
    virtual void ScheduleGfxJobs(GfxJobFunction function, const GfxBufferJobRequest* requests, int32_t count);
    virtual void ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests,
                                               int32_t count, int32_t primitiveType, DynamicVBOChunkHandle* chunk);
    virtual void WaitForGfxJob(uint32_t jobId);
    virtual void WaitForAllGfxJobs();
    // A static batch drawn: adds 1, the objects, primitives and vertices to its statistics.
    virtual void AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects);
    // Consecutive submeshes of one static batch are drawn in one call only while their indices
    // total at most this many.
    static constexpr uint32_t GetStaticBatchIndexLimit() { return 0xC000; }
    // A dynamic batch: meshes transformed into one chunk of the dynamic vertex buffer (vertices of
    // the stride, laid out as the declaration says) and drawn in one call at the end.
    // Quadrilaterals become two triangles each. False when the device has no chunk for the
    // totals (the caller then draws the meshes one by one).
    virtual bool BeginDynamicBatching(const ShaderChannelAssignments& assignments, uint32_t availableChannels,
                                      uint32_t vertexStride, VertexDeclaration* declaration, uint32_t maxVertices,
                                      uint32_t maxIndices, int32_t primitiveType);
    // A mesh that would overflow the batch's chunk is left out with an error.
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                  uint32_t transformFlags);
    virtual void EndDynamicBatching(uint32_t transformType);
    // A dynamic batch drawn: adds 1, the objects, primitives and vertices to its statistics.
    virtual void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects);
    virtual void AddSetPassCall();
    // Each releases one reference of shared data the device was handed, with the data's label.
    virtual void ReleaseSharedMeshData(ThreadSharedObject* data);
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data);
    virtual void ReleaseAsyncCommandArg(ThreadSharedObject* argument);
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer();
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer);
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* boneMatrices, int32_t boneCount);
    virtual void SkinOnGPU(const GPUSkinningSource& source, GfxBuffer* destination, GPUSkinPoseBuffer* poses,
                           bool lastThisFrame);
    virtual void SetRenderTargets(const RenderTargetSetup& setup) = 0;
    // Surfaces come back even when the back end cannot make their storage: flag 0x40 says so.
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t depth,
                                                        int32_t samples, int32_t dimension, int32_t format,
                                                        uint32_t flags);
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t depth,
                                                        int32_t dimension, int32_t depthFormat, uint32_t flags);
    // Destroys the surface and clears the reference; null and back-buffer surfaces are left alone.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface);
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface);
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    virtual void RenderTargetHintA();
    virtual void RenderTargetHintB();
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) const = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() const = 0;
    virtual int32_t GetActiveRenderTargetCount() const = 0;
    virtual int32_t GetCurrentTargetWidth() const;
    virtual int32_t GetCurrentTargetHeight() const;
    virtual RenderSurfaceBase* GetBackBufferColorSurface() const;
    virtual RenderSurfaceBase* GetBackBufferDepthSurface() const;
    // Copies the given surfaces over the device's back-buffer records (each when given).
    virtual void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // The bytes of the back end's whole render surface record.
    virtual size_t GetRenderSurfaceStructSize() const = 0;
    virtual RenderSurfaceBase* AllocRenderSurface(bool color);
    virtual void DeallocRenderSurface(RenderSurfaceBase* surface);
    virtual bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) = 0;
    virtual bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) = 0;
    virtual void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) = 0;
    virtual void AliasRenderSurfacePlatform(RenderSurfaceBase* destination, const RenderSurfaceBase* source);
    virtual bool IsRenderTargetSizeValid(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat) const;
    // Sets the bits of the mask in the surface's flags to those of the value.
    virtual void SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask) = 0;
    // A new process-wide texture id; any thread (textures are made on loading threads too).
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture);
    // Keeps the back end's record of a texture made outside the engine under its id in the
    // texture-id map; dimension is the texture's kind (2 two-dimensional, 3 volume, 4 cube).
    virtual void RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t dimension);
    virtual void UnregisterNativeTexture(TextureID texture);
    // Uploads the levels of a two-dimensional texture; false when the device refused them.
    virtual bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const GfxTextureSubUpload& upload) = 0;
    // Uploads the six faces of a cube map, one after the other in the data.
    virtual void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) = 0;
    virtual void UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual SparseTextureTileSize CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format,
                                                      int32_t mipCount);
    virtual void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                         const uint8_t* data, uint64_t size, int32_t rowPitch);
    // False when the device presents a frame only when the next one starts: the player loop then
    // presents the pending frame and resets the statistics at the start of its frame.
    virtual bool IsFrameRenderable() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrameEx(int32_t target);
    // Ends the frame of the dynamic vertex buffer (made on first request) with the frame number.
    virtual void EndDynamicVBOFrame(uint32_t frameNumber);
    // False while the device is lost.
    virtual bool IsValidState() const = 0;
    // Tries to recover a lost device; false when it is still lost.
    virtual bool HandleInvalidState();
    virtual void NoOperationA();
    // Blocks until the GPU has executed what was submitted.
    virtual void FinishRendering() = 0;
    virtual uint32_t InsertCPUFence();
    virtual uint32_t GetNextCPUFence();
    virtual void WaitOnCPUFence(uint32_t fence);
    virtual void AcquireThreadOwnership();
    virtual void ReleaseThreadOwnership();
    // Begin/vertex/end drawing of geometry that has no mesh, in batches of at most 768 vertices.
    // Shape 0 is a box of half edge size, 1 a dodecahedron around a sphere of radius size.
    virtual void ImmediateShape(int32_t shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z);
    virtual void ImmediateNormal(float x, float y, float z);
    virtual void ImmediateColor(float r, float g, float b, float a);
    virtual void ImmediateTexCoordAll(float x, float y, float z);
    virtual void ImmediateTexCoord(int32_t unit, float x, float y, float z);
    virtual void ImmediateBegin(int32_t primitiveType, const ShaderChannelAssignments* assignments);
    virtual void ImmediateEnd();
    virtual bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) = 0;
    virtual bool ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t destinationX, int32_t destinationY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int32_t x,
                                       int32_t y, int32_t width, int32_t height) = 0;
    // The back ends upload the per-draw built-in matrices here.
    virtual void BeforeDrawCall() = 0;
    virtual void NoOperationB();
    virtual void RestoreContextState(void* data);
    // Clears the frame counters (not the screen values or the timing).
    virtual void ResetFrameStats();
    virtual void BeginStatsTiming();
    virtual void EndStatsTiming();
    // Copies the counters and timed seconds to the saved statistics and back.
    virtual void SaveStats();
    virtual void RestoreStats();
    virtual void NoOperationC();
    // Bias and slope bias the back ends add to every raster state they apply.
    virtual void SetGlobalDepthBias(float bias, float slopeBias);
    // Debug labels of device objects.
    virtual void SetTextureName(TextureID texture, const char* name);
    virtual void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name);
    virtual void SetBufferName(GfxBuffer* buffer, const char* name);
    virtual void SetGpuProgramName(GpuProgram* program, const char* name);
    // Recreates what a lost context took with it.
    virtual void RestoreAfterDeviceLoss() = 0;
    virtual void NoOperationD();
    virtual int32_t GetDefaultRTFormat() const;
    virtual int32_t GetDefaultHDRRTFormat() const;
    virtual void* GetNativeDevicePointer();
    virtual void* GetNativeTexturePointer(TextureID texture);
    // Every registered native plugin's device-event callback, between Before- and AfterPluginEvent.
    virtual void NotifyPluginsOfDeviceEvent(int32_t eventType);
    virtual void IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventId);
    // A new process-wide compute-buffer id; any thread.
    virtual uint32_t CreateComputeBufferID();
    virtual void FreeComputeBufferID(uint32_t id);
    virtual void SetComputeBufferData(uint32_t bufferId, const void* data, uint64_t size);
    virtual void GetComputeBufferData(uint32_t bufferId, void* destination, uint64_t size);
    virtual void CopyComputeBufferCount(uint32_t sourceId, uint32_t destinationId, uint32_t offset);
    virtual void SetRandomWriteTargetTexture(int32_t index, TextureID texture);
    virtual void SetRandomWriteTargetBuffer(int32_t index, uint32_t bufferId);
    virtual void ClearRandomWriteTargets();
    virtual bool HasRandomWriteTargets() const;
    virtual ComputeProgramHandle CreateComputeProgram(const uint8_t* code, uint64_t size);
    virtual void DestroyComputeProgram(ComputeProgramHandle& program);
    virtual void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                ComputeConstantBufferList& constantBuffers,
                                                ComputeResourceList& resources, bool preserveExisting);
    virtual void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* ids);
    virtual void DestroyComputeConstantBuffers(int32_t count, const uint32_t* ids);
    virtual void CreateComputeBuffer(uint32_t id, uint64_t count, uint64_t stride, uint32_t flags);
    virtual void DestroyComputeBuffer(uint32_t id);
    virtual void SetComputeUniform(ComputeProgramHandle program, const ComputeUniformParam& parameter, uint64_t size,
                                   const void* data);
    virtual void UpdateComputeConstantBuffers(int32_t count, const uint32_t* buffers, uint32_t dirtyMask,
                                              const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets,
                                              const int32_t* bindPoints);
    virtual void UpdateComputeResources(const ComputeResourceBindings& bindings);
    virtual void NoOperationE();
    virtual void DispatchComputeProgram(ComputeProgramHandle program, uint32_t x, uint32_t y, uint32_t z);
    virtual void DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount);
    virtual void DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset);
    virtual void SetStereoTarget(bool rightEye);
    // Forwarded to an external display device when one is registered (never, on this host).
    virtual void DisplayDeviceHookA(int32_t value);
    virtual void DisplayDeviceHookB(int32_t value);
    virtual void DisplayDeviceHookC(int32_t value);
    virtual bool DeviceQueryA() const;
    virtual uint64_t DeviceQueryB(const void* object) const;
    virtual uint64_t DeviceQueryC() const;
    virtual void SetActiveDisplay(uint32_t displayIndex);
    // One frame's share of the background texture uploads: time slice in milliseconds, ring buffer
    // size in megabytes (the quality level's values).
    virtual void AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB);
    // Runs upload steps until the handle's upload has finished.
    virtual void SyncAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB);
    virtual void CopyBuiltinParams(const GfxDevice& other);
    // Waits for the fence when it is set, then calls the callback.
    virtual void ExecuteAsync(GfxAsyncCallback callback, void* userData, JobFence* fence);
    virtual DynamicVBO* CreateDynamicVBO() = 0;

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }

    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsRecording() const { return m_IsRecording; }
    // Set by the devices that bind programs through SetShadersThreadable.
    bool IsThreadable() const { return m_IsThreadable; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    bool GetUserBackfaceMode() const { return m_UserBackfaceMode; }
    int32_t GetForcedCullMode() const { return m_ForcedCullMode; }
    int32_t GetRenderer() const { return m_Renderer; }
    int32_t GetAuxiliaryInt() const { return m_AuxiliaryInt; }
    int32_t GetStencilReference() const { return m_StencilReference; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }

    // The device's dynamic vertex buffer, made through CreateDynamicVBO on first request (null when
    // the device has none); ReleaseDynamicVBO deletes it so the next request makes a fresh one.
    DynamicVBO* GetDynamicVBO();
    void ReleaseDynamicVBO();

    // A buffer of kind 0 (white colours) or 1 (default normals and tangents) holding at least
    // max(1, vertex count) 8-byte vertices, for programs that need a channel the mesh lacks. Null
    // when the device has no vertex buffers.
    GfxBuffer* GetDefaultVertexStream(int32_t kind, int32_t vertexCount, uint32_t* stride);
    size_t GetDefaultVertexStreamCapacity(int32_t kind) const { return m_DefaultStreamBytes[kind] / 8; }

    // A job id for a geometry-job request.
    uint32_t AllocateGfxJobId();
    const GeometryJobTable& GetGeometryJobs() const { return *m_GeometryJobs; }
    // Gives a job id back without waiting; false when it is not in use (already waited for).
    bool FreeGfxJobId(uint32_t jobId);
    void FreeAllGfxJobIds();
    // Waits for the job recorded at the index of an id that a device client in front of this one
    // gave out (a device client's worker, or the client itself when unthreaded).
    void WaitForGfxJobAtIndex(uint32_t jobIndex);
    // Whether a dynamic batch is being built.
    bool IsDynamicBatchActive() const;

    // Number of buffers of the kind in the device's list.
    size_t CountRegisteredBuffers(GfxBuffer::Kind kind) const;

protected:
    // The back ends set these when they initialise and around their frames.
    void SetRenderer(int32_t renderer) { m_Renderer = renderer; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    void SetRecording(bool recording) { m_IsRecording = recording; }
    void SetThreadable(bool threadable) { m_IsThreadable = threadable; }
    void SetUserBackfaceFlag(bool enabled) { m_UserBackfaceMode = enabled; }
    void SetForcedCullModeValue(int32_t mode) { m_ForcedCullMode = mode; }

    // A buffer the back end made goes to the head of its kind's list, and leaves it before deletion.
    void RegisterBuffer(GfxBuffer& buffer);
    void UnregisterBuffer(GfxBuffer& buffer);

    // The back ends' destructors call this first: the geometry jobs are waited for, and the
    // immediate drawer's buffers, the default vertex streams and the dynamic vertex buffer go
    // through DeleteBuffer while the back end still exists.
    void ReleaseBaseResources();

private:
    // Copies a given surface over the device's own back-buffer record (made on first use).
    void CopyIntoBackBuffer(RenderSurfaceBase*& backBuffer, RenderSurfaceBase* given, bool color);

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    GfxBuffer* m_DefaultStreams[2] = {};
    size_t m_DefaultStreamBytes[2] = {};
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int32_t m_StencilReference = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_UserBackfaceMode = false;
    int32_t m_ForcedCullMode = -1;
    int32_t m_Renderer = 0;
    int32_t m_AuxiliaryInt = 0;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    ImmediateModeDrawer* m_ImmediateDrawer = nullptr;
    GeometryJobTable* m_GeometryJobs = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    List<GfxBuffer> m_Buffers[2];
    DynamicBatchState* m_DynamicBatch = nullptr;
};

// The next process-wide texture id (any thread, with or without a device): what CreateTextureID
// hands out.
TextureID AllocateTextureID();

// The process-wide device the engine renders through: set once at graphics start-up, null before.
bool IsGfxDeviceCreated();
GfxDevice* GetGfxDevice();
void SetGfxDevice(GfxDevice* device);

// The back-end device when a device client stands in front of it, with the thread that owns it.
// While none is set the current device is the real one, and every thread may use it.
GfxDevice* GetRealGfxDevice();
// Records the calling thread as the owner too.
void SetRealGfxDevice(GfxDevice* device);
void SetRealGfxDeviceThreadOwnership();
bool IsRealGfxDeviceThread();
// Destroys the real device (graphics-device label) and forgets it; nothing when none is set.
void DestroyRealGfxDevice();
