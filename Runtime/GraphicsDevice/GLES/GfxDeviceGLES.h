#pragma once

#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/ComputeBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/FramebufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/StateCacheGLES.h"
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <map>
#include <vector>

class GLESContextMap;
class PlatformContextGLES;
class VertexDeclarationCacheGLES;
class VertexDeclarationGLES;

// The graphics device over OpenGL ES (and desktop core GL from the same code). Every setter first
// compares with the state cache and reaches GL only for what changed; the call layer below drops
// what GL already has.
class GfxDeviceGLES : public GfxThreadableDevice, public FramebufferDeviceGLES
{
public:
    explicit GfxDeviceGLES(PlatformContextGLES& platform);
    ~GfxDeviceGLES() override;

    // Creates the main context for the level (1 ES 2.0, 2 to 4 ES 3.x, 6 to 13 desktop) and starts
    // GL on it; false, before any GL call, when the platform has no context.
    bool Init(uint32_t level, GLProcResolver resolver = &GetGLProcAddress);

    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    int32_t GetAPILevel() const override { return static_cast<int32_t>(m_Level); }
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    void BlendBarrier() override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilReference) override;
    // Switches the encoding of sRGB colour surfaces where the context has the write control; without
    // it nothing changes, and an OpenGL ES sRGB surface keeps encoding.
    void SetSRGBWrite(bool enabled) override;
    bool GetSRGBWrite() const override;
    void SetUserBackfaceMode(bool enabled) override;
    void SetForceCullMode(int32_t mode) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_State.world; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_State.projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_State.projection; }
    void SetWorldMirrored(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_State.viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled; }
    RectInt GetScissorRect() const override { return m_State.scissor; }

    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                          int32_t shadowSamplingMode) override;
    void RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureID texture) override;
    bool UploadTexture2D(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTextureSubData2D(TextureID texture, const GfxTextureSubUpload& upload) override;
    void UploadTextureCube(TextureID texture, const GfxTextureUpload& upload) override;
    void UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth) override;
    void DeleteTexture(TextureID texture) override;
    SparseTextureTileSize CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format,
                                              int32_t mipCount) override;
    void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mipLevel, const uint8_t* data,
                                 uint64_t size, int32_t rowPitch) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    // Debug labels of the GL objects, for GL debuggers.
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;

    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                      uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignments& assignments) override;

    void ApplyShaderParameters(const GpuPropertySource& values) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void ForgetGpuProgram(GpuProgram* program) override;
    // A uniform block of the size under the property name gets its CPU copy and GL buffer.
    void SetConstantBufferInfo(int32_t id, int32_t size) override;
    // Debug labels of the buffer's and the program's GL objects, where the driver takes them.
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterValues) override;

    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* boneMatrices, int32_t boneCount) override;
    // Queues the request; the last one of the frame runs every queued request, grouped by program.
    void SkinOnGPU(const GPUSkinningSource& source, GfxBuffer* destination, GPUSkinPoseBuffer* poses,
                   bool lastThisFrame) override;

    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, uint32_t bufferId) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override { return m_State.highestRandomWriteTarget != -1; }
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, uint64_t size) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void CreateComputeBuffer(uint32_t id, uint64_t count, uint64_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(uint32_t id) override;
    void SetComputeBufferData(uint32_t bufferId, const void* data, uint64_t size) override;
    // Copies at most the buffer's bytes, after the GPU's writes to it.
    void GetComputeBufferData(uint32_t bufferId, void* destination, uint64_t size) override;
    // The 4-byte count of an append or counter buffer written into another buffer at the offset.
    void CopyComputeBufferCount(uint32_t sourceId, uint32_t destinationId, uint32_t offset) override;
    void UpdateComputeResources(const ComputeResourceBindings& bindings) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* ids) override;
    void DestroyComputeConstantBuffers(int32_t count, const uint32_t* ids) override;
    // Uploads the dirty ones (into a fresh buffer while the GPU may read the old) and binds each.
    void UpdateComputeConstantBuffers(int32_t count, const uint32_t* buffers, uint32_t dirtyMask, const uint8_t* data,
                                      const uint32_t* sizes, const uint32_t* offsets,
                                      const int32_t* bindPoints) override;
    void DispatchComputeProgram(ComputeProgramHandle program, uint32_t x, uint32_t y, uint32_t z) override;
    // Vertices from nothing but their index, for programs that make their own positions.
    void DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount) override;
    // The same with the counts read by the GPU from a compute buffer at the byte offset.
    void DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset) override;
    // Sets at most the values the uniform holds, never more than the data given.
    void SetComputeUniform(ComputeProgramHandle program, const ComputeUniformParam& parameter, uint64_t size,
                           const void* data) override;

    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override;
    int32_t GetActiveRenderTargetCount() const override;
    size_t GetRenderSurfaceStructSize() const override { return sizeof(RenderSurfaceGLES); }
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask) override;

    bool IsFrameRenderable() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    // False once the context reports a reset (on a context made with reset notification); a lost
    // context stays lost until HandleInvalidState replaces it.
    bool IsValidState() const override;
    // A lost context is replaced through the platform and what it held is made again; false while
    // the platform cannot make a new one.
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                       int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    // Settles the framebuffer and sends the per-draw matrices the current program reads.
    void BeforeDrawCall() override;
    void RestoreAfterDeviceLoss() override;
    DynamicVBO* CreateDynamicVBO() override;
    int32_t GetDefaultRTFormat() const override;
    int32_t GetDefaultHDRRTFormat() const override;

    // Makes the context's framebuffer record current (1: the main context) and resets the caches.
    void SetActiveContext(void* context);
    // Frees what the lost context held and asks the engine to reload it on the current one.
    void DropGraphicsResources();

    // Reads the bound target's pixels as 8-bit RGBA, rows bottom-up, into a buffer of at least
    // width x height x 4 bytes; false when the rectangle is empty or the buffer too small.
    bool ReadPixelsRGBA8(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba, uint64_t bufferSize);

    // The framebuffers' side: clears with write masks forced on, mipmap bookkeeping, texture deletion.
    void ClearTarget(uint32_t which, const float color[4], float depth, int32_t stencil) override;
    void AddPendingMipmapTarget(RenderSurfaceGLES* surface) override;
    void ForgetPendingMipmapTarget(RenderSurfaceGLES* surface) override;

    // Binds a GL texture to a unit through the state cache, without a sampler object.
    void BindTextureOnUnit(int unit, uint32_t name, uint32_t dimension);
    // Makes a program the back end built itself current; the next pass binds its own again.
    void UseInternalProgram(uint32_t program);

    GLCallLayer& GetCallLayer() { return m_Layer; }
    StateCacheGLES& GetStateCache() { return m_State; }
    FramebufferGLES& GetCurrentFramebuffer();

private:
    GfxBuffer* CreateDrawBuffer(GfxBuffer::Kind kind);
    // Points the attributes the program reads at the streams, vertices from the base vertex on.
    void SetupVertexAttributes(const VertexDeclarationGLES& declaration, const ShaderChannelAssignments& assignments,
                               const VertexStreamSource* streams, int32_t streamCount, uint32_t baseVertex,
                               int32_t vertexCount);
    void UploadPerDrawMatrix(int index, const Matrix4x4f& matrix);
    // Whether the bound program has the matrix of this index.
    bool ReadsPerDrawMatrix(int index) const;
    void FlushSkinJobs();
    // Binds a compute buffer for storage (none for kNoBinding) and books its reads and writes.
    void BindComputeBuffer(uint32_t handle, int32_t binding, const ComputeResourceBindings::Counter& counter,
                           bool markWritten);
    // Moves the buffer's counter into the shared slot at the offset and binds the shared buffer.
    void BindComputeCounter(uint32_t handle, ComputeBufferGLES& record,
                            const ComputeResourceBindings::Counter& counter);
    void FlushMemoryBarriers();
    void IssueMemoryBarrier(uint32_t glBits);
    // Drops queued skinning requests that read or write the buffer.
    void ForgetSkinJobsOf(const GfxBuffer* buffer);
    // Drops every queued request and the skinning programs (context loss, device end).
    void DropSkinning();
    // The entry of a random-write index, null (after the warning) beyond the last.
    StateCacheGLES::RandomWriteTarget* RandomWriteTargetAt(int32_t index);
    // Binds a colour render texture for kernel and image writes, noting it among the writes;
    // others are refused or skipped.
    void BindRandomWriteTexture(TextureID texture, uint32_t imageUnit, std::vector<PendingWriteGLES>& writes);
    // The draw-time random-write textures, target index i on image unit i.
    void BindRandomWriteTargetTextures();
    // Stamps what the command about to run writes (after its barriers).
    void StampWrites(const std::vector<PendingWriteGLES>& writes);
    void UploadPerDrawMatrices(uint32_t dirty);
    // The current program's uniform blocks bound at their indices, no other.
    void BindProgramConstantBuffers();
    void ResetStateCache();
    void ApplyFrontFace();
    // Lets go of every object of a lost context while it is still current: GL ignores the deletes
    // of a lost context, and none of them can reach an object of the context that replaces it.
    void ReleaseLostContextObjects();
    // The interned record of a description.
    const DeviceBlendState* InternBlend(const GfxBlendState& state);
    const DeviceDepthState* InternDepth(const GfxDepthState& state);
    const DeviceStencilState* InternStencil(const GfxStencilState& state);
    const DeviceRasterState* InternRaster(const GfxRasterState& state);
    const DeviceBlendState* BlendWithWriteMask(const DeviceBlendState* state, int32_t writeMask);
    const DeviceDepthState* DepthWithWrite(const DeviceDepthState* state, bool write);
    const DeviceStencilState* StencilWithWriteMask(const DeviceStencilState* state, uint8_t writeMask);
    // Steps of a blend change after the placeholder and write-mask substitutions.
    void ApplyBlend(const DeviceBlendState* state);
    void ApplyDepth(const DeviceDepthState* state);
    bool IsActiveColorPlaceholder() const;
    bool IsActiveDepthPlaceholder() const;
    bool UploadLevels(TextureID texture, const GfxTextureUpload& upload, int32_t dimension, int32_t depth);
    // The format row a copy reads from the surface (the back buffer's from the default format).
    int32_t SourceFormatRow(const RenderSurfaceGLES& source) const;

    PlatformContextGLES& m_Platform;
    GLESContextMap* m_Contexts = nullptr;
    GLCallLayer m_Layer;
    StateCacheGLES m_State;
    std::vector<RenderSurfaceGLES*> m_PendingMipmapTargets;
    VertexDeclarationCacheGLES* m_VertexDeclarations;
    ConstantBuffersGLES m_ConstantBuffers;
    std::map<uint32_t, ComputeBufferGLES> m_ComputeBuffers;
    std::map<uint32_t, DataBufferGLES*> m_ComputeConstantBuffers;
    SharedCountersGLES m_SharedCounters;
    // What the kernel bindings and the draw-time random-write targets write.
    std::vector<PendingWriteGLES> m_KernelWrites;
    std::vector<PendingWriteGLES> m_DrawWrites;
    // The value stream of ApplyShaderParameters, kept to spare an allocation per call.
    dynamic_array<uint8_t> m_ParameterScratch;
    // Draws texture sources into textures when the framebuffer cannot be copied directly.
    BlitProgramGLES m_CopyBlit;
    uint32_t m_Level = 0;
    bool m_ContextAcquired = false;
    // The context reports resets (made with reset notification, the status query present).
    bool m_ResetNotification = false;
    // Set by IsValidState when the context reported a reset; cleared once it is replaced.
    mutable bool m_ContextLost = false;
};

// The device factory of the OpenGL ES renderers (8, 11, 17): the level from the renderer and the
// shell's API, null when the device cannot initialise.
GfxDevice* CreateGfxDeviceGLES(int32_t renderer);
// The level a renderer gets (0 for a renderer that is not OpenGL).
uint32_t GfxDeviceLevelForRenderer(int32_t renderer, int32_t shellAPI);
// Makes the OpenGL ES device and programs the ones graphics start-up creates.
void InstallGfxDeviceGLES();
