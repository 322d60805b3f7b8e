/*
 * Puts a device in front of the real one that, depending on one switch, calls it directly or
 * writes the call as a record into a command stream. With a record, the copies of state kept here
 * change when the call is made, while the real device changes when the record is executed, so
 * getters that read the copies need no round trip. Objects created through the stream may be known
 * to the caller by a box whose real handle is filled in later. A call whose record points at the
 * caller's result memory publishes the stream and waits. Until a real device is attached, direct
 * calls end at a null device.
 */
#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceStates.h"
#include "Runtime/GraphicsDevice/Threaded/DisplayListContext.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedVertexDeclarationCache.h"

#include <cstdint>

// Pointers and references to these types are all this header needs, so declarations are enough.
// Code that calls, deletes or converts one of them needs its full definition. The conversion from
// ClientRenderSurface* to RenderSurfaceBase* is such a case, so the surface getters below cannot
// have an inline body here.
class CommandStreamBuffer;
struct GfxComputeConstantBufferBox;
class GfxDeviceWorker;
class GfxDisplayList;
class NullGfxDevice;
class ThreadedDisplayList;
struct ClientRenderSurface;

// The device the engine renders through when rendering is split between the main thread and a
// render thread: every call is either forwarded to the real device at once or written as a command
// that the worker executes later on the real device. State the main thread asks for again is
// answered from copies kept here, and the common render states are handed out from presets. The
// same device records display lists, also without a render thread.
class GfxDeviceClient : public GfxDevice
{
public:
    // 8 * 1024 * 1024, or 2 to the power of 23. With a ring of this size, the half that
    // WriteBufferData compares against is 4194304.
    static constexpr uint32_t kMainStreamSize = 8388608;

    // Takes no real device: m_RealDevice starts as null, and until AttachRealDevice is called
    // Real() falls back to the null device.
    GfxDeviceClient(bool threaded, uint32_t creationFlags);
    ~GfxDeviceClient() override;

    // The real device the commands end at (null: none, renderer id 0); creates the preset states
    // on it.
    void AttachRealDevice(GfxDevice* device);
    // Null as long as no real device is attached, so the result needs a check. Real() returns a
    // reference and spares its callers that check.
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    // Tells whether calls go to the stream at the moment, which is not the same question as
    // IsThreaded(): while a display list is recorded without a render thread, this is true and
    // IsThreaded() is false.
    bool IsSerializing() const { return m_Serialize; }
    // Dereferences m_CommandStream without a check, so it may be called only while a stream
    // exists; the field starts as null.
    CommandStreamBuffer& GetCommandStream() { return *m_CommandStream; }
    uint32_t GetCreationFlags() const { return m_CreationFlags; }
    uint32_t GetDeviceFrameToken() const { return m_FrameToken; }

    // Records the following commands into a display list instead of executing them; recordings do
    // not nest. Always true.
    bool BeginRecording();
    // Ends the recording and plays the new list once with the sheet. False, with a null list, when
    // a call that cannot be played again was made meanwhile (its commands have still run once).
    bool EndRecording(GfxDisplayList** list, const ShaderPropertySheet& sheet);
    // The current context takes over the program stages a played list left bound.
    void AdoptDisplayListShaders(const ThreadedDisplayList& list);
    // A list called while recording: the list recorded keeps the reference its call took.
    void KeepCalledList(ThreadedDisplayList& list);

    // Bulk data after a record: by pointer (the caller keeps it alive until the command ran),
    // streamed in pieces when larger than half the ring outside a recording, else copied in place.
    void WriteBufferData(const void* data, uint64_t size, bool byPointer);

    // The surface-tracking switch of the use states.
    void SetSurfaceTracking(bool enabled) { m_SurfaceTracking = enabled; }
    // Every active colour surface and the depth surface back to fresh, and one surface.
    void ResetActiveTargetsUseState();
    void ResetSurfaceUseState(RenderSurfaceBase* surface);
    void WakeRenderThread();

    void InvalidateState() override;
    // Both hooks are empty on the client: a call to them ends here, writes no record and does not
    // reach the real device.
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override {}
    int32_t GetAPILevel() const override;
    void SetAuxiliaryInt(int32_t value) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void BlendBarrier() override;
    // The four create calls take a description and return a pointer to a state that the device
    // keeps, in a preset array or in a map. Equal descriptions may therefore share one object, and
    // this class declares no call to give one back: a caller must not delete the state or assume
    // that it is the only user.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    // The reference travels beside the state, so one state object can be set with different
    // references without creating another.
    void SetStencilState(const DeviceStencilState* state, int32_t stencilReference) override;
    void StoreStencilReference(int32_t reference) override;
    void SetSRGBWrite(bool enabled) override;
    // Answered from the client's copy, as are GetWireframe, GetViewport and GetScissorRect. It is
    // the value last stored on the calling side; the real device may not have reached it yet if
    // the command is still waiting in the stream.
    bool GetSRGBWrite() const override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enabled) override;
    void SetForceCullMode(int32_t mode) override;
    void SetWireframe(bool enabled) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    // Refers to the member itself, so a caller that keeps the reference sees it change once
    // another world matrix is stored. To restore the old matrix later, keep a copy and not the
    // reference.
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetLODFade(float value) override;
    void SetWorldMirrored(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_ClientViewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    // True for exactly 1. The state starts at -1, so a fresh device answers false before any
    // scissor call was made.
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
    RectInt GetScissorRect() const override { return m_ClientScissor; }
    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                          int32_t shadowSamplingMode) override;
    void ApplyShaderParameters(const GpuPropertySource& values) override;
    void ApplyShaderParametersCopy(const GpuPropertySource& values) override;
    GpuProgram* CreateGpuProgram(int32_t programType, const char* source, GpuProgramCreationOutput& output) override;
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet& sheet) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void ForgetGpuProgram(GpuProgram* program) override;
    void DestroyGpuProgramParameters(GpuProgramParameters* parameters) override;
    void SetConstantBufferInfo(int32_t id, int32_t size) override;
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                      uint32_t flags) override;
    // The caller fills the returned memory between this call and EndBufferWrite, which is told the
    // bytes really written; that number has its own parameter because it may be smaller than the
    // size asked for here.
    void* BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignments& assignments) override;
    void ScheduleGfxJobs(GfxJobFunction function, const GfxBufferJobRequest* requests, int32_t count) override;
    void ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests, int32_t count,
                                       int32_t primitiveType, DynamicVBOChunkHandle* chunk) override;
    void WaitForGfxJob(uint32_t jobId) override;
    void WaitForAllGfxJobs() override;
    // Takes the same three int32_t counters as AddBatchingStats, so the compiler will not notice
    // when one is called in place of the other.
    void AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects) override;
    bool BeginDynamicBatching(const ShaderChannelAssignments& assignments, uint32_t availableChannels,
                              uint32_t vertexStride, VertexDeclaration* declaration, uint32_t maxVertices,
                              uint32_t maxIndices, int32_t primitiveType) override;
    // Indices are 16 bits wide, so no index value can be above 65535.
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                          uint32_t transformFlags) override;
    void EndDynamicBatching(uint32_t transformType) override;
    void AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects) override;
    void AddSetPassCall() override;
    // The three release calls take the same base type, so the compiler cannot tell mesh data,
    // texture data and command arguments apart; the caller has to pick the call that fits the
    // object.
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    void ReleaseAsyncCommandArg(ThreadSharedObject* argument) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* boneMatrices, int32_t boneCount) override;
    void SkinOnGPU(const GPUSkinningSource& source, GfxBuffer* destination, GPUSkinPoseBuffer* poses,
                   bool lastThisFrame) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    // Takes the caller's pointer by reference, so the call is able to change that variable as well
    // as the surface. Pass the variable that really holds the surface, not a temporary copy.
    void DiscardContents(RenderSurfaceBase*& surface) override;
    void RenderTargetHintA() override;
    void RenderTargetHintB() override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override;
    int32_t GetActiveRenderTargetCount() const override { return m_ActiveColorCount; }
    int32_t GetCurrentTargetWidth() const override;
    int32_t GetCurrentTargetHeight() const override;
    RenderSurfaceBase* GetBackBufferColorSurface() const override;
    RenderSurfaceBase* GetBackBufferDepthSurface() const override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    size_t GetRenderSurfaceStructSize() const override;
    // Calls pass surfaces as RenderSurfaceBase, but the fields below keep them as
    // ClientRenderSurface. A surface given to this device therefore has to be of the client's
    // kind, not one taken straight from the real device.
    RenderSurfaceBase* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    // Destination first, source second, the reverse of ResolveColorSurface. Both parameters are
    // surface pointers, so swapped arguments can still compile.
    void AliasRenderSurfacePlatform(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    bool IsRenderTargetSizeValid(int32_t width, int32_t height, int32_t colorFormat,
                                 int32_t depthFormat) const override;
    void SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask) override;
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
    bool IsFrameRenderable() const override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameEx(int32_t target) override;
    void EndDynamicVBOFrame(uint32_t frameNumber) override;
    bool IsValidState() const override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitiveType, const ShaderChannelAssignments* assignments) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                       int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void RestoreContextState(void* data) override;
    void ResetFrameStats() override;
    void BeginStatsTiming() override;
    void EndStatsTiming() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RestoreAfterDeviceLoss() override;
    int32_t GetDefaultRTFormat() const override;
    int32_t GetDefaultHDRRTFormat() const override;
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void NotifyPluginsOfDeviceEvent(int32_t eventType) override;
    void IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventId) override;
    void SetComputeBufferData(uint32_t bufferId, const void* data, uint64_t size) override;
    void GetComputeBufferData(uint32_t bufferId, void* destination, uint64_t size) override;
    void CopyComputeBufferCount(uint32_t sourceId, uint32_t destinationId, uint32_t offset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, uint32_t bufferId) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() const override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, uint64_t size) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                        ComputeConstantBufferList& constantBuffers, ComputeResourceList& resources,
                                        bool preserveExisting) override;
    // Both arrays need room for count entries: sizes is read and ids is written, one entry for
    // each buffer.
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, uint32_t* ids) override;
    void DestroyComputeConstantBuffers(int32_t count, const uint32_t* ids) override;
    // The caller chooses the id here, unlike for constant buffers, where
    // CreateComputeConstantBuffers hands the ids out.
    void CreateComputeBuffer(uint32_t id, uint64_t count, uint64_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(uint32_t id) override;
    // buffers, sizes, offsets and bindPoints run in parallel with count entries each. offsets
    // count from the start of data, which is one block shared by all entries.
    void UpdateComputeConstantBuffers(int32_t count, const uint32_t* buffers, uint32_t dirtyMask, const uint8_t* data,
                                      const uint32_t* sizes, const uint32_t* offsets,
                                      const int32_t* bindPoints) override;
    void UpdateComputeResources(const ComputeResourceBindings& bindings) override;
    void DispatchComputeProgram(ComputeProgramHandle program, uint32_t x, uint32_t y, uint32_t z) override;
    void DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount) override;
    void DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset) override;
    void SetStereoTarget(bool rightEye) override;
    void DisplayDeviceHookA(int32_t value) override;
    void DisplayDeviceHookB(int32_t value) override;
    void DisplayDeviceHookC(int32_t value) override;
    bool DeviceQueryA() const override;
    uint64_t DeviceQueryB(const void* object) const override;
    uint64_t DeviceQueryC() const override;
    void SetActiveDisplay(uint32_t displayIndex) override;
    void AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB) override;
    void SyncAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB) override;
    void CopyBuiltinParams(const GfxDevice& other) override;
    DynamicVBO* CreateDynamicVBO() override;

private:
    // The device the unserialized calls go to: the real one, or a null device when there is none.
    GfxDevice& Real() const;
    void Submit();
    // Writes the command, then each field under the stream's placement rules: floats, 32-bit values
    // and flags at the position, 64-bit values and pointers at the next multiple of 8.
    template<GfxCommandId id, class... Fields>
    void WriteFields(const Fields&... fields)
    {
        // The comma fold below writes the fields from left to right, so the argument order at the
        // call is the layout of the record and has to match the order in which it is read. For
        // fields of 32, 64, 64 and 32 bits, as in CreateComputeBuffer, with the first at position
        // 8, the others land at 16, 24 and 32.
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<id>();
        (WriteField(writer, fields), ...);
    }
    // The static type of an argument picks the overload and with it the size in the record, so
    // changing a parameter's type at a call site changes the layout too. A type that fits several
    // overloads equally well, such as double or a signed 64-bit integer, is ambiguous and does not
    // compile.
    static void WriteField(GfxCommandWriter& writer, float value) { writer.WriteF32(value); }
    static void WriteField(GfxCommandWriter& writer, int32_t value) { writer.WriteI32(value); }
    static void WriteField(GfxCommandWriter& writer, uint32_t value) { writer.WriteU32(value); }
    static void WriteField(GfxCommandWriter& writer, bool value) { writer.WriteBool(value); }
    static void WriteField(GfxCommandWriter& writer, uint64_t value) { writer.WriteAligned64(value); }
    // Catches pointers to any type. Being an exact match, it wins over the bool overload, to which
    // a pointer could otherwise convert and be reduced to true or false.
    template<class T>
    static void WriteField(GfxCommandWriter& writer, T* pointer)
    {
        writer.WritePointer(pointer);
    }
    // Publishes and waits for the worker's reply (unless there is no worker to reply).
    void SubmitAndWait();
    bool CanWaitForWorker() const;
    // A call that cannot be played again marks the recording invalid.
    void MarkRecordingInvalid();
    // The record of a label after its command id: the object, the name's length + 1, padding and
    // the name. Labels name objects for tools only, so a recording that holds one is not replayed.
    void WriteObjectLabel(const void* object, const char* name);

    // The command is a template argument, so each kind of state is tied to its own create command
    // at compile time. The result is the address of a value of the map's mapped type. Callers go
    // on holding such addresses, so the map must not move its values when it grows.
    template<GfxCommandId createCommand, class Map, class Description>
    typename Map::mapped_type* FindOrCreateState(Map& map, const Description& description);
    void CreatePresetStates();
    void MarkTargetsSwitchedAway(const RenderTargetSetup& setup);
    void CheckTargetDimensions() const;
    void SetUseState(RenderSurfaceBase* surface, int32_t state);
    void MarkActiveTargets(bool colors, bool depth, int32_t state);
    void PresentWithTarget(const int32_t* target);
    void ClearRenderTargetMirrors();
    void ResetMatrixMirrors();
    // The command is a run-time value here, whereas WriteFields takes it as a template argument.
    // depth is passed separately because GfxTextureUpload is also used by the 2D and cube uploads,
    // which have no such parameter.
    void UploadTexture(uint32_t command, TextureID texture, const GfxTextureUpload& upload, int32_t depth);
    // Constant-buffer boxes by the id the caller got (the box's place + 1).
    uint32_t AddComputeConstantBufferBox(GfxComputeConstantBufferBox* box);
    // Gives null for an id that is 0, beyond the table or already taken, so callers have to expect
    // it.
    GfxComputeConstantBufferBox* FindComputeConstantBufferBox(uint32_t id) const;
    GfxComputeConstantBufferBox* TakeComputeConstantBufferBox(uint32_t id);

    // The limit for one call, not for the buffers alive at once: the create, destroy and update
    // calls each check their count against it, while the table of boxes can grow further.
    static constexpr uint32_t kMaxComputeConstantBuffers = 16;

    // The three preset arrays are part of the device object itself. Pointers to their elements
    // stay valid for exactly as long as the device lives and must not be freed one by one.
    ClientDeviceBlendState m_PresetBlendStates[16];
    ClientDeviceDepthState m_PresetDepthStates[2 * 9];
    ClientDeviceRasterState m_PresetRasterStates[3];
    uint32_t m_CreationFlags;
    // Null when there is no worker that could reply, a case SubmitAndWait has to allow for.
    GfxDeviceWorker* m_Worker = nullptr;
    GfxDevice* m_RealDevice = nullptr;
    // What Real() falls back to. As a field of its own it lets m_RealDevice stay null, so
    // GetRealDevice() can still report that nothing is attached.
    NullGfxDevice* m_NoDevice = nullptr;
    bool m_Threaded;
    // The switch the compute calls test first: false sends the call to Real(), true writes a
    // record. It is separate from m_Threaded because recording a display list needs records even
    // without a render thread.
    bool m_Serialize;
    int32_t m_RecordingDepth = 0;
    bool m_UsePresetStates = true;
    CommandStreamBuffer* m_CommandStream = nullptr;
    DisplayListContext m_DisplayListContexts[2];
    DisplayListContext* m_CurrentContext = nullptr;
    // One map for each kind of state, so descriptions of different kinds are not looked up in the
    // same place.
    ClientDeviceStateMap<ClientDeviceBlendState> m_BlendStates;
    ClientDeviceStateMap<ClientDeviceDepthState> m_DepthStates;
    ClientDeviceStateMap<ClientDeviceStencilState> m_StencilStates;
    ClientDeviceStateMap<ClientDeviceRasterState> m_RasterStates;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    // Mutable, together with m_MatrixDirty, so that const getters can bring the product up to date
    // when it is asked for. A const call on this device can therefore write to it, and two threads
    // must not read the matrices at once without a lock.
    mutable Matrix4x4f m_WorldViewMatrix;
    // 7 has the three lowest bits set, so a new device starts with all three marked.
    mutable uint32_t m_MatrixDirty = 7;
    RectInt m_ClientViewport;
    RectInt m_ClientScissor;
    // Three-valued: -1 until a state is known, which no request to enable or disable can equal,
    // and 1 for enabled.
    int32_t m_ScissorState = -1;
    // One slot for each colour target a setup can name. The slots start as null, so an entry may
    // be null even when its index is below m_ActiveColorCount.
    ClientRenderSurface* m_ActiveColorSurfaces[RenderTargetSetup::kMaxColorSurfaces] = {};
    ClientRenderSurface* m_ActiveDepthSurface = nullptr;
    // Starts at 1 and not 0, although the first colour slot is still null then.
    int32_t m_ActiveColorCount = 1;
    ClientRenderSurface* m_BackBufferColor = nullptr;
    ClientRenderSurface* m_BackBufferDepth = nullptr;
    bool m_SurfaceTracking = false;
    double m_WriterWaitAtFrameStart = 0;

    // Follows the calls as they are made and not as they are executed, so HasRandomWriteTargets
    // can answer without asking the worker.
    bool m_RandomWriteActive = false;
    int32_t m_OwnershipDepth = 0;
    // Signed here, while the fence calls use uint32_t. Converting there and back keeps the bits,
    // so -1 and 4294967295 name the same fence.
    int32_t m_CPUFence = 0;
    uint32_t m_FrameToken = 0;
    int32_t m_PresentFrame = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    ThreadedVertexDeclarationCache m_VertexDeclarations;
    // Where the values of the programs of a pass are built before they are written.
    dynamic_array<uint8_t> m_ShaderValueScratch;
    // The index is the id minus 1. Destroying a buffer leaves a null slot instead of closing the
    // gap, because moving later boxes down would change the ids their callers hold.
    dynamic_array<GfxComputeConstantBufferBox*> m_ComputeConstantBufferBoxes;
};
