// The client device's buffers, declarations, textures, programs and labels: proxies handed out at
// once whose real objects the worker makes, and the data that travels after their records.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/ShaderSheetFunctions.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedGPUSkinPoseBuffer.h"

#include <cstring>

namespace
{
// Bit of uploadFlags that UploadTexture passes on as the last argument of WriteBufferData.
constexpr uint32_t kUploadDataByPointer = 1;

// An unchecked downcast. It holds for buffers made by CreateIndexBuffer and CreateVertexBuffer
// below, which allocate a ThreadedBuffer each time; a real buffer must not be passed in.
ThreadedBuffer* AsThreaded(GfxBuffer* buffer)
{
    return static_cast<ThreadedBuffer*>(buffer);
}

// Moves the value sources of one stage's parameters into the recording's patches: their offsets
// in the scratch buffer, where the stage's values start at stageStart, become offsets in the
// recorded bytes, where they start at dataStart.
void AddPatches(DisplayListContext& context, const GpuProgramValueSources& sources, uint64_t stageStart,
                uint64_t dataStart)
{
    // The position in this array is the patch kind: 0 scalars, 1 vectors, 2 matrices, 3 textures,
    // 4 buffers. Code that reads the context's patches by kind depends on this order.
    const dynamic_array<GpuProgramValueSource>* kinds[kDisplayListPatchKindCount] = {
        &sources.scalars, &sources.vectors, &sources.matrices, &sources.textures, &sources.buffers};
    for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
    {
        // Taken by value, so the shift below changes the patch that is stored and not the source.
        for (GpuProgramValueSource patch : *kinds[kind])
        {
            // For example, with the stage's values starting at 64 in the scratch buffer and at 200
            // in the stream, a value at 80 moves to 80 - 64 + 200 = 216.
            patch.streamOffset = patch.streamOffset - stageStart + dataStart;
            context.GetPatches(kind).push_back(patch);
        }
    }
}
}

// Returns a usable proxy at once. On the serialized path its m_RealBuffer is not set here: the
// command carries the proxy's address for the worker, and commands written later can name the
// proxy because they are played after the creation.
GfxBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    auto* buffer = KS_NEW_ALIGNED(ThreadedBuffer, MemoryLabel::GfxThread, 16)(GfxBuffer::kIndexBufferKind);
    // A replay would make the real buffer again and lose the one before.
    MarkRecordingInvalid();
    if (!m_Serialize)
    {
        buffer->m_RealBuffer = Real().CreateIndexBuffer();
        return buffer;
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CreateIndexBuffer>();
    writer.WritePointer(buffer);
    writer.Submit();
    return buffer;
}

// The same scheme as CreateIndexBuffer, with the vertex kind and its own command.
GfxBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    auto* buffer = KS_NEW_ALIGNED(ThreadedBuffer, MemoryLabel::GfxThread, 16)(GfxBuffer::kVertexBufferKind);
    // A replay would make the real buffer again and lose the one before.
    MarkRecordingInvalid();
    if (!m_Serialize)
    {
        buffer->m_RealBuffer = Real().CreateVertexBuffer();
        return buffer;
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CreateVertexBuffer>();
    writer.WritePointer(buffer);
    writer.Submit();
    return buffer;
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                                   uint32_t flags)
{
    if (buffer == nullptr)
        return;
    // The proxy answers the size the main thread asks for; the real buffer keeps its own.
    buffer->SetSize(size);
    if (!m_Serialize)
        return Real().UpdateBuffer(GetRealBuffer(buffer), usage, mode, size, data, flags);
    // The last field says whether data follows. With null data the command ends after the record,
    // and the code that plays it must not expect bytes.
    GfxUpdateBufferRecord record = {buffer, usage, mode, size, flags, data != nullptr ? 1u : 0u};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UpdateBuffer>();
    writer.WriteAligned(&record, sizeof(record));
    if (data != nullptr)
        WriteBufferData(data, size, (flags & kGfxUpdateBufferDataByPointer) != 0);
}

// On the serialized path the caller gets a staging block instead of the real buffer's memory. The
// proxy owns the block until EndBufferWrite sends and frees it, or DeleteBuffer drops it, and one
// write at a time can be open on a buffer.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size)
{
    if (buffer == nullptr)
        return nullptr;
    if (!m_Serialize)
        return Real().BeginBufferWrite(GetRealBuffer(buffer), offset, size);
    ThreadedBuffer* proxy = AsThreaded(buffer);
    KS_ERROR_RETURN_IF(proxy->m_WriteData != nullptr, nullptr, "A buffer write is already open on this buffer");
    // Offset 0 and size 0: the whole buffer.
    const uint64_t length = offset == 0 && size == 0 ? buffer->GetSize() : size;
    // After UpdateBuffer with a size of 4096, offset 0 and size 0 give a length of 4096, while
    // offset 256 and size 0 stay at 0. The limit is checked before anything is allocated, so a
    // refused write does not leave the buffer marked as open.
    KS_ERROR_RETURN_IF(length > CommandStreamBuffer::kMaxSize, nullptr,
                       "A buffer write of %llu bytes is larger than a command stream can carry",
                       static_cast<unsigned long long>(length));
    // A length of 0 still allocates one byte: a non-null m_WriteData is what marks the write as
    // open, here and in EndBufferWrite. The block is not filled with the buffer's present
    // contents, so the caller has to write all the bytes it later reports.
    proxy->m_WriteData = static_cast<uint8_t*>(KS_MALLOC_ALIGNED(length != 0 ? length : 1, 32, MemoryLabel::GfxThread));
    proxy->m_WriteOffset = offset;
    proxy->m_WriteLength = length;
    return proxy->m_WriteData;
}

// Sends the reported bytes from the start of the staging block and closes the write. On the
// serialized path, a call without an open write does nothing.
void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten)
{
    if (buffer == nullptr)
        return;
    if (!m_Serialize)
        return Real().EndBufferWrite(GetRealBuffer(buffer), bytesWritten);
    ThreadedBuffer* proxy = AsThreaded(buffer);
    if (proxy->m_WriteData == nullptr)
        return;
    // No more than the staging block holds travels.
    const uint64_t length = bytesWritten < proxy->m_WriteLength ? bytesWritten : proxy->m_WriteLength;
    // With a 256-byte block, a report of 300 bytes sends 256. A report of 0 sends no command at
    // all, but the block is still freed and the write closed.
    if (length != 0)
    {
        GfxBufferWriteRecord record = {buffer, proxy->m_WriteOffset, length};
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_EndBufferWrite>();
        writer.WriteAligned(&record, sizeof(record));
        // The staging block is freed right below, so its bytes have to go into the stream and not
        // be referred to by address.
        WriteBufferData(proxy->m_WriteData, length, false);
    }
    KS_FREE(proxy->m_WriteData, MemoryLabel::GfxThread);
    // Back to null, or the next BeginBufferWrite would be refused as a second open write.
    proxy->m_WriteData = nullptr;
    proxy->m_WriteOffset = 0;
    proxy->m_WriteLength = 0;
}

// Ends the life of the proxy for the caller on both paths. Serialized, its memory stays until the
// worker reaches the command, because commands written earlier may still name it.
void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    ThreadedBuffer* proxy = AsThreaded(buffer);
    // A write that was never ended is dropped unsent. The block has to go now, since the proxy
    // holds the pointer to it.
    if (proxy->m_WriteData != nullptr)
    {
        KS_FREE(proxy->m_WriteData, MemoryLabel::GfxThread);
        proxy->m_WriteData = nullptr;
    }
    // The first play frees the proxy, which a second play would use again.
    MarkRecordingInvalid();
    if (!m_Serialize)
    {
        if (proxy->m_RealBuffer != nullptr)
            Real().DeleteBuffer(proxy->m_RealBuffer);
        KS_DELETE(proxy, MemoryLabel::GfxThread);
        return;
    }
    // The worker deletes the real buffer and then the proxy.
    WriteFields<kGfxCmd_DeleteBuffer>(buffer);
    Submit();
}

// Keeps one proxy per layout in m_VertexDeclarations and asks for the real declaration only the
// first time. Later calls with the same layout find m_Created set and send nothing.
VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    auto* declaration = static_cast<ThreadedVertexDeclaration*>(m_VertexDeclarations.GetVertexDeclaration(layout));
    if (declaration == nullptr || declaration->m_Created)
        return declaration;
    if (m_Threaded)
    {
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_GetVertexDeclaration>();
        writer.WritePointer(declaration);
        writer.WriteInPlace(&layout, sizeof(layout));
        writer.Submit();
    }
    else
        declaration->m_RealDeclaration = Real().GetVertexDeclaration(layout);
    // On the threaded path this is set when the command is written, not when the real declaration
    // exists. That is enough, because commands using the declaration follow its creation in the
    // stream.
    declaration->m_Created = true;
    return declaration;
}

// Hands out a proxy in the manner of the index and vertex buffers. The pose buffer calls choose
// their path by m_Threaded, and the three of them have to agree on it, since only the direct path
// fills in m_RealBuffer here.
GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    auto* buffer = KS_NEW_ALIGNED(ThreadedGPUSkinPoseBuffer, MemoryLabel::GfxThread, 16)();
    if (!m_Threaded)
    {
        buffer->m_RealBuffer = Real().CreateGPUSkinPoseBuffer();
        return buffer;
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CreateGPUSkinPoseBuffer>();
    writer.WritePointer(buffer);
    writer.Submit();
    return buffer;
}

// On the threaded path the proxy is not deleted here: a skinning command already in the stream may
// still point at it.
void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    auto* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    if (!m_Threaded)
    {
        if (proxy->m_RealBuffer != nullptr)
            Real().DeleteGPUSkinPoseBuffer(proxy->m_RealBuffer);
        KS_DELETE(proxy, MemoryLabel::GfxThread);
        return;
    }
    WriteFields<kGfxCmd_DeleteGPUSkinPoseBuffer>(buffer);
    Submit();
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* boneMatrices, int32_t boneCount)
{
    if (buffer == nullptr || boneCount < 0)
        return;
    auto* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(buffer);
    // Stored on the proxy straight away, so the count is known on this side without waiting for
    // the worker. Zero is accepted and negative counts were turned away above.
    proxy->m_BoneCount = static_cast<uint32_t>(boneCount);
    if (!m_Threaded)
        return Real().UpdateSkinPoseBuffer(proxy->m_RealBuffer, boneMatrices, boneCount);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UpdateSkinPoseBuffer>();
    writer.WritePointer(buffer);
    writer.WriteI32(boneCount);
    // The count is widened to 64 bits before the multiplication, so the byte size cannot wrap. The
    // matrices go the same way as the staging bytes in EndBufferWrite, so the caller may change
    // its array after the call.
    WriteBufferData(boneMatrices, static_cast<uint64_t>(boneCount) * sizeof(Matrix4x4f), false);
}

void GfxDeviceClient::SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (!m_Serialize)
        return Real().SetTextures(stage, count, bindings);
    // A negative count would turn into a huge byte size in the cast below. As zero it still sends
    // the command, with no bindings behind it.
    if (count < 0)
        count = 0;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetTextures>();
    writer.WriteI32(stage);
    writer.WriteI32(count);
    writer.WriteInPlace(bindings, static_cast<uint32_t>(count) * sizeof(GfxTextureBinding));
}

void GfxDeviceClient::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                       int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                                       int32_t shadowSamplingMode)
{
    // Direct only when there is neither a render thread nor a recording. The upload calls below
    // use the same test, while DeleteTexture and the native texture calls look at m_Serialize
    // alone.
    if (!m_Threaded && !m_Serialize)
        return Real().SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMap, colorSpace,
                                       mipBias, shadowSamplingMode);
    // The initializer goes by position, and the record's order is not the parameter order: mipBias
    // comes before the mip map flag, and colorSpace comes last. Three zero bytes fill up the four
    // that start with the flag.
    GfxTextureParamsRecord record = {texture.value,
                                     dimension,
                                     filterMode,
                                     wrapMode,
                                     anisoLevel,
                                     mipBias,
                                     static_cast<uint8_t>(hasMipMap ? 1 : 0),
                                     {0, 0, 0},
                                     shadowSamplingMode,
                                     colorSpace};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetTextureParams>();
    writer.WriteInPlace(&record, sizeof(record));
    writer.Submit();
}

// The common serialized path of the 2D, cube and 3D uploads: a record with the description, then
// the pixel bytes. The direct path is taken in the callers, so this method writes to the stream
// unconditionally.
void GfxDeviceClient::UploadTexture(uint32_t command, TextureID texture, const GfxTextureUpload& upload, int32_t depth)
{
    // An upload runs once: a replay would upload it again.
    MarkRecordingInvalid();
    // The second field is derived from the command: 4 for a cube, 3 for a 3D texture and 2
    // otherwise.
    GfxTextureUploadRecord record = {texture.value,
                                     static_cast<uint32_t>(command == kGfxCmd_UploadTextureCube ? 4
                                                           : command == kGfxCmd_UploadTexture3D ? 3
                                                                                                : 2),
                                     static_cast<uint32_t>(upload.size),
                                     upload.width,
                                     upload.height,
                                     upload.format,
                                     upload.mipCount,
                                     upload.uploadFlags,
                                     upload.usageMode,
                                     upload.colorSpace,
                                     upload.mipLimit,
                                     depth};
    GfxCommandWriter writer(*m_CommandStream);
    // The command id is a template argument of WriteCommand, so the run-time value has to be
    // turned into one of three calls.
    if (command == kGfxCmd_UploadTextureCube)
        writer.WriteCommand<kGfxCmd_UploadTextureCube>();
    else if (command == kGfxCmd_UploadTexture3D)
        writer.WriteCommand<kGfxCmd_UploadTexture3D>();
    else
        writer.WriteCommand<kGfxCmd_UploadTexture2D>();
    writer.WriteInPlace(&record, sizeof(record));
    WriteBufferData(upload.data, upload.size, (upload.uploadFlags & kUploadDataByPointer) != 0);
}

// Queued, the result is true before the worker has touched the texture; only the direct path
// reports what the real device answered.
bool GfxDeviceClient::UploadTexture2D(TextureID texture, const GfxTextureUpload& upload)
{
    if (!m_Threaded && !m_Serialize)
        return Real().UploadTexture2D(texture, upload);
    UploadTexture(kGfxCmd_UploadTexture2D, texture, upload, 0);
    return true;
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const GfxTextureUpload& upload)
{
    if (!m_Threaded && !m_Serialize)
        return Real().UploadTextureCube(texture, upload);
    UploadTexture(kGfxCmd_UploadTextureCube, texture, upload, 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth)
{
    if (!m_Threaded && !m_Serialize)
        return Real().UploadTexture3D(texture, upload, depth);
    UploadTexture(kGfxCmd_UploadTexture3D, texture, upload, depth);
}

// Differs from the full uploads in that the data is never passed by pointer, whatever the caller's
// flags were for the texture. The recording becomes invalid for the same reason as in
// UploadTexture.
void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const GfxTextureSubUpload& upload)
{
    if (!m_Threaded && !m_Serialize)
        return Real().UploadTextureSubData2D(texture, upload);
    MarkRecordingInvalid();
    GfxTextureSubUploadRecord record = {texture.value,    static_cast<uint32_t>(upload.size),
                                        upload.mipLevel,  upload.x,
                                        upload.y,         upload.width,
                                        upload.height,    upload.format,
                                        upload.colorSpace};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UploadTextureSubData2D>();
    writer.WriteInPlace(&record, sizeof(record));
    WriteBufferData(upload.data, upload.size, false);
}

// The deletion takes its turn in the stream, behind commands that still use the texture.
void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (!m_Serialize)
        return Real().DeleteTexture(texture);
    WriteFields<kGfxCmd_DeleteTexture>(texture.value);
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t dimension)
{
    if (!m_Serialize)
        return Real().RegisterNativeTexture(texture, nativeTexture, dimension);
    // The native pointer travels as a 64-bit integer. Only the address is sent, so the native
    // texture has to exist when the command is played.
    GfxNativeTextureRecord record = {texture.value, 0, reinterpret_cast<uint64_t>(nativeTexture), dimension, 0, {}};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_RegisterNativeTexture>();
    writer.WriteAligned(&record, sizeof(record));
    writer.Submit();
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    if (!m_Serialize)
        return Real().UnregisterNativeTexture(texture);
    WriteFields<kGfxCmd_UnregisterNativeTexture>(texture.value);
    Submit();
}

// Must wait when serialized, because the tile size it returns is filled in by the worker.
SparseTextureTileSize GfxDeviceClient::CreateSparseTexture(TextureID texture, int32_t width, int32_t height,
                                                           int32_t format, int32_t mipCount)
{
    if (!m_Serialize)
        return Real().CreateSparseTexture(texture, width, height, format, mipCount);
    // The command holds the address of the local result, which is gone once this call returns. A
    // replay of the list would write through it again.
    MarkRecordingInvalid();
    SparseTextureTileSize result;
    GfxCreateSparseTextureRecord record = {texture.value, width, height, format, mipCount, 0, &result};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_CreateSparseTexture>();
    writer.WriteAligned(&record, sizeof(record));
    SubmitAndWait();
    return result;
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                              const uint8_t* data, uint64_t size, int32_t rowPitch)
{
    if (!m_Serialize)
        return Real().UploadSparseTextureTile(texture, tileX, tileY, mipLevel, data, size, rowPitch);
    // The size in the record has to match the bytes behind it. With null data and a size of 4096,
    // the record says 0 and no bytes follow.
    const uint64_t sent = data != nullptr ? size : 0;
    GfxSparseTileRecord record = {texture.value, tileX, tileY, mipLevel, static_cast<uint32_t>(sent), rowPitch};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_UploadSparseTextureTile>();
    writer.WriteInPlace(&record, sizeof(record));
    if (sent != 0)
        WriteBufferData(data, sent, false);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
        return Real().SetTextureName(texture, name);
    MarkRecordingInvalid();
    // A null name is sent as an empty text, so the command has the same shape with or without a
    // name.
    const uint32_t length = static_cast<uint32_t>(strlen(name != nullptr ? name : ""));
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_LabelTexture>();
    // Packs the texture id into the low half and the text length, terminator included, into the
    // high half. Texture 7 named "sky" has length 3 and gives 4 in the high half, 0x400000007 in
    // all.
    writer.WriteUnaligned64(static_cast<uint64_t>(texture.value) | (static_cast<uint64_t>(length + 1) << 32));
    writer.WriteLabelText(name != nullptr ? name : "", length + 1);
}

// Writes only what follows a label command: the object's address, the length and the text. The
// caller must have written the command id to the same stream immediately before.
void GfxDeviceClient::WriteObjectLabel(const void* object, const char* name)
{
    MarkRecordingInvalid();
    const char* text = name != nullptr ? name : "";
    const uint32_t length = static_cast<uint32_t>(strlen(text));
    GfxCommandWriter writer(*m_CommandStream);
    writer.WritePointer(object);
    // The length counts the terminator, so "grass" is sent as 6.
    writer.WriteU32(length + 1);
    writer.WriteU32(0);
    writer.WriteLabelText(text, length + 1);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (!m_Serialize)
        return Real().SetBufferName(GetRealBuffer(buffer), name);
    // The command id and its fields are written by two writers in a row. Nothing else may reach
    // the stream between these two calls, or the fields would be read as belonging to another
    // command.
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_LabelBuffer>();
    WriteObjectLabel(buffer, name);
}

// Unlike a buffer, a program has no proxy: CreateGpuProgram returns the pointer it was given by
// the real side, so it needs no translation here.
void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (!m_Serialize)
        return Real().SetGpuProgramName(program, name);
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_LabelGpuProgram>();
    WriteObjectLabel(program, name);
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(int32_t programType, const char* source, GpuProgramCreationOutput& output)
{
    if (!m_Threaded)
        return Real().CreateGpuProgram(programType, source, output);
    // Programs are made on the render thread whatever is being recorded: the main stream carries it.
    GpuProgram* result = nullptr;
    // Context 0 is the one in use outside a recording. Written to the recording's stream, the
    // command would not be played before EndRecording, and the wait below would have nothing to
    // wake it.
    CommandStreamBuffer& mainStream = *m_DisplayListContexts[0].m_Stream;
    const uint32_t length = static_cast<uint32_t>(strlen(source != nullptr ? source : ""));
    // Carries the addresses of the source text, of the caller's output and of the local result
    // instead of their contents. The worker reads and writes through them, which is what the wait
    // below is for.
    GfxCreateGpuProgramRecord record = {programType, 0, source, length, 0, &output, &result};
    GfxCommandWriter writer(mainStream);
    writer.WriteCommand<kGfxCmd_CreateGpuProgram>();
    writer.WriteAligned(&record, sizeof(record));
    writer.Submit();
    if (CanWaitForWorker())
        m_Worker->WaitForSignal();
    return result;
}

void GfxDeviceClient::ForgetGpuProgram(GpuProgram* program)
{
    if (!m_Serialize)
        return Real().ForgetGpuProgram(program);
    // A replay would send the same program pointer to be forgotten a second time.
    MarkRecordingInvalid();
    WriteFields<kGfxCmd_DestroySubProgram>(program);
}

// Already on the real device's thread, the parameters can be destroyed directly. From elsewhere
// the request is queued, since a SetShaders command written earlier carries the address of its
// parameters and has to be played first.
void GfxDeviceClient::DestroyGpuProgramParameters(GpuProgramParameters* parameters)
{
    if (!m_Threaded || IsRealGfxDeviceThread())
        return Real().DestroyGpuProgramParameters(parameters);
    WriteFields<kGfxCmd_DestroyGpuProgram>(parameters);
}

void GfxDeviceClient::SetConstantBufferInfo(int32_t id, int32_t size)
{
    if (!m_Serialize)
        return Real().SetConstantBufferInfo(id, size);
    WriteFields<kGfxCmd_SetConstantBufferInfo>(id, size);
}

// When serialized, flattens the sheet straight into the stream behind its size, without a
// temporary copy. The caller's sheet is not referred to after the call.
void GfxDeviceClient::ApplyShaderParameters(const GpuPropertySource& values)
{
    if (!m_Serialize)
        return Real().ApplyShaderParameters(values);
    const ShaderSheetFunctions& sheets = GetShaderSheetFunctions();
    const ShaderPropertySheet* sheet = sheets.asSheet(values);
    // Only a property sheet can be flattened. Other sources work on the direct path, but here they
    // are reported and nothing is written to the stream.
    if (sheet == nullptr)
    {
        ErrorString("Shader parameters that are not a property sheet cannot be sent to the render thread");
        return;
    }
    // The size is needed ahead of the data: it is checked against the stream's limit, written for
    // the reader, and used to reserve the room that flatten fills.
    const uint64_t size = sheets.getFlattenedSize(*sheet);
    KS_ERROR_RETURN_IF(size > CommandStreamBuffer::kMaxSize, , "A property sheet of %llu bytes is too large to send",
                       static_cast<unsigned long long>(size));
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ApplyShaderParameters>();
    writer.WriteAligned64(size);
    if (void* place = writer.ReserveInPlace(static_cast<uint32_t>(size)))
        sheets.flatten(*sheet, place);
}

// Sends the address of a separate copy where ApplyShaderParameters puts the flattened values into
// the stream. The copy is made on this thread before the command is written, so later changes to
// the caller's sheet do not reach the worker.
void GfxDeviceClient::ApplyShaderParametersCopy(const GpuPropertySource& values)
{
    if (!m_Serialize)
        return Real().ApplyShaderParametersCopy(values);
    const ShaderSheetFunctions& sheets = GetShaderSheetFunctions();
    const ShaderPropertySheet* sheet = sheets.asSheet(values);
    if (sheet == nullptr)
    {
        ErrorString("Shader parameters that are not a property sheet cannot be sent to the render thread");
        return;
    }
    // The worker releases the copy after the call.
    ShaderPropertySheet* copy = sheets.copy(*sheet);
    WriteFields<kGfxCmd_ApplyShaderParametersCopy>(copy);
}

// Answered from the client's own record of the last shader change, so it needs no round trip to
// the real device. A stage outside the valid range counts as inactive.
bool GfxDeviceClient::IsShaderActive(ShaderStage stage) const
{
    return stage >= 0 && stage < kShaderStageCount && m_CurrentContext->m_ActiveShaders[stage];
}

// Works out the parameter values of all stages on this thread, into one scratch buffer. They then
// go to a threadable real device directly, or into the stream behind a record of the programs. A
// stage takes part only if it has both a program and parameters.
void GfxDeviceClient::SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                           const ShaderPropertySheet& sheet)
{
    DisplayListContext& context = *m_CurrentContext;
    // Updated before any path is chosen, so IsShaderActive is right for direct, queued and
    // recorded calls alike.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        context.m_ActiveShaders[stage] = programs[stage] != nullptr && parameters[stage] != nullptr;
    context.m_HasShaderState = true;

    // A real device that is not threadable cannot take prepared values, so it gets the sheet
    // itself.
    if (!m_Serialize && !Real().IsThreadable())
        return Real().SetShadersMainThread(programs, parameters, sheet);

    // Offsets are kept instead of pointers because the scratch buffer may move while it grows. If
    // the first stage adds 48 bytes and the second 32, the offsets are 0 and 48 and the sizes 48
    // and 32.
    size_t offsets[kShaderStageCount] = {};
    size_t sizes[kShaderStageCount] = {};
    GpuProgramValueSources stageSources[kShaderStageCount];
    // m_Serialize is also on for a threaded client that records nothing, so the depth has to be
    // tested too.
    const bool recording = m_Serialize && m_RecordingDepth > 0;
    // The scratch buffer is a member shared by all calls, so its contents are good only until the
    // next one.
    m_ShaderValueScratch.clear();
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (programs[stage] == nullptr || parameters[stage] == nullptr)
            continue;
        offsets[stage] = m_ShaderValueScratch.size();
        // The values are written from the parameters' own record, which MakeReady may update. The
        // sheet stands behind the built-in values, so every value taken from it gets a patch record
        // while recording: each call of the list takes it from its own sheet.
        auto& stageParameters = const_cast<GpuProgramParameters&>(*parameters[stage]);
        GetShaderSheetFunctions().writeProgramValues(stageParameters, sheet, m_ShaderValueScratch,
                                                     recording ? &stageSources[stage] : nullptr);
        sizes[stage] = m_ShaderValueScratch.size() - offsets[stage];
    }

    if (!m_Serialize)
    {
        // Pointers are taken only now that all stages are written and the buffer no longer grows.
        // A stage without values gets null.
        const uint8_t* values[kShaderStageCount] = {};
        for (int stage = 0; stage < kShaderStageCount; ++stage)
            values[stage] = sizes[stage] != 0 ? m_ShaderValueScratch.data() + offsets[stage] : nullptr;
        // The cast holds because a device that is not threadable has already returned above.
        return static_cast<GfxThreadableDevice&>(Real()).SetShadersThreadable(programs, parameters, values);
    }

    // Starts out all null, so a skipped stage stays null in the record. The loop below uses that
    // to leave the stage out, and the record tells the reader the same.
    GfxSetShadersRecord record = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (programs[stage] == nullptr || parameters[stage] == nullptr)
            continue;
        record.programs[stage] = programs[stage];
        record.parameters[stage] = parameters[stage];
    }
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetShaders>();
    writer.WriteAligned(&record, sizeof(record));
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (record.programs[stage] == nullptr)
            continue;
        // Each stage present has its size ahead of its bytes. A stage without values still writes
        // a size of 0, which keeps the reader in step.
        writer.WriteU32(static_cast<uint32_t>(sizes[stage]));
        // A recording stream only grows, so the bytes land at its current write position.
        const uint64_t dataStart = m_CommandStream->GetWritePosition();
        writer.WriteInPlace(m_ShaderValueScratch.data() + offsets[stage], static_cast<uint32_t>(sizes[stage]));
        // The stage's offsets refer to the scratch buffer, which the next call overwrites. They
        // are moved to the recorded bytes while both starting points are known.
        if (recording)
            AddPatches(context, stageSources[stage], offsets[stage], dataStart);
    }
}
