/*
 * Skins meshes on the GPU by drawing their vertices as points with rasterization off and capturing
 * the results through transform feedback. SkinOnGPU only checks a request and queues it in a
 * shared list; FlushSkinJobs later draws the whole list in one go, once a caller marks its request
 * as the last of the frame. Queued jobs hold pointers to buffers and bones, so whatever is
 * destroyed in between must first be taken out of the list. After a flush the device's cached
 * state is partly reset, because the skinning draws bypass it.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationCacheGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <algorithm>
#include <vector>

namespace
{
// Points make transform feedback write one output vertex per input vertex, in order; strips or
// triangles would repeat or regroup them.
constexpr int kSkinTopologyPoints = 5;
// The skin stream's channels: weights as the first texture coordinate, indices as the second.
constexpr int kWeightsChannel = kShaderChannelTexCoord0;
constexpr int kIndicesChannel = kShaderChannelTexCoord0 + 1;

// Requests waiting for the frame's flush; process-wide, used by the device's thread only.
std::vector<TFSkinJob> s_SkinJobs;

uint32_t SkinStride(uint32_t bonesPerVertex)
{
    // A single bone needs only its 4-byte index, as no weight is stored. Otherwise each bone takes
    // a 4-byte weight and a 4-byte index: 2 bones give 16 bytes, 4 bones give 32. SkinningLayout
    // must describe the same packing.
    return bonesPerVertex == 1 ? 4 : bonesPerVertex * 8;
}

// A source vertex always has its position, then the normal and tangent the mask names.
uint32_t SourceStrideNeeded(uint32_t channelMask)
{
    return TFSkinOutputStride(channelMask | GPUSkinningSource::kPosition);
}

// Stream 0: position, normal and tangent as present; stream 1: weights (2 or 4 bones), indices.
VertexChannelsLayout SkinningLayout(uint32_t bonesPerVertex, uint32_t channelMask)
{
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    // Running byte offset in stream 0, starting behind the three position floats. With a normal
    // the tangent begins at 24, without one at 12. The tangent comes last, so nothing advances the
    // offset after it.
    uint8_t offset = 12;
    if ((channelMask & GPUSkinningSource::kNormal) != 0)
    {
        layout.channels[kShaderChannelNormal] = ChannelInfo{0, offset, kChannelFormatFloat, 3};
        offset += 12;
    }
    if ((channelMask & GPUSkinningSource::kTangent) != 0)
        layout.channels[kShaderChannelTangent] = ChannelInfo{0, offset, kChannelFormatFloat, 4};
    const auto bones = static_cast<uint8_t>(bonesPerVertex);
    if (bonesPerVertex == 1)
    {
        layout.channels[kIndicesChannel] = ChannelInfo{1, 0, kChannelFormatUInt32, 1};
    }
    else
    {
        layout.channels[kWeightsChannel] = ChannelInfo{1, 0, kChannelFormatFloat, bones};
        // Indices follow the weights: at byte 8 for 2 bones and at byte 16 for 4.
        layout.channels[kIndicesChannel] = ChannelInfo{1, static_cast<uint8_t>(bones * 4), kChannelFormatUInt32, bones};
    }
    return layout;
}

// Position to input 0, normal to 2, tangent to 4, indices to 5, weights to 6.
ShaderChannelAssignments SkinningInputs(uint32_t bonesPerVertex, uint32_t channelMask)
{
    // The channels bound here must be the ones SkinningLayout fills for the same arguments, since
    // FlushSkinJobs passes both to SetupVertexAttributes. That is why the weights are left out for
    // one bone.
    ShaderChannelAssignments inputs;
    inputs.Clear();
    inputs.Bind(kShaderChannelVertex, 0);
    if ((channelMask & GPUSkinningSource::kNormal) != 0)
        inputs.Bind(kShaderChannelNormal, 2);
    if ((channelMask & GPUSkinningSource::kTangent) != 0)
        inputs.Bind(kShaderChannelTangent, 4);
    inputs.Bind(kIndicesChannel, 5);
    if (bonesPerVertex != 1)
        inputs.Bind(kWeightsChannel, 6);
    return inputs;
}

bool BufferHolds(const GfxBuffer* buffer, uint64_t bytes)
{
    return buffer != nullptr && buffer->GetSize() >= bytes;
}
}

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    // Callers get null where transform feedback is unavailable; the other methods here accept a
    // null pose buffer and do nothing with it.
    if (!GetGraphicsCaps().hasTransformFeedback)
        return nullptr;
    return KS_NEW(TransformFeedbackSkinPoseBuffer, MemoryLabel::GfxDevice)();
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // A queued request must not outlive the bones it reads.
    std::erase_if(s_SkinJobs, [buffer](const TFSkinJob& job) { return job.poses == buffer; });
    KS_DELETE(buffer, MemoryLabel::GfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* boneMatrices, int32_t boneCount)
{
    // Unusable input leaves the bones of the previous update in place.
    if (buffer == nullptr || boneMatrices == nullptr || boneCount <= 0)
        return;
    // No method holds more bones than the tallest texture; a larger count would only allocate.
    if (boneCount > GetGraphicsCaps().maxTextureSize)
    {
        ErrorStringF("Cannot skin %d bones on the GPU: at most %d fit", boneCount, GetGraphicsCaps().maxTextureSize);
        return;
    }
    // Passes the floats of the first matrix as the start of one contiguous array, so boneMatrices
    // must hold boneCount matrices back to back. The cast is lossless, as counts of zero or less
    // have already returned.
    static_cast<TransformFeedbackSkinPoseBuffer*>(buffer)->Update(boneMatrices[0].m_Data,
                                                                  static_cast<uint32_t>(boneCount));
}

void GfxDeviceGLES::SkinOnGPU(const GPUSkinningSource& source, GfxBuffer* destination, GPUSkinPoseBuffer* poses,
                              bool lastThisFrame)
{
    auto* pose = static_cast<TransformFeedbackSkinPoseBuffer*>(poses);
    const uint32_t bones = source.bonesPerVertex;
    // Widened to 64 bits so that the size products below cannot wrap: 200,000,000 vertices at 32
    // bytes need 6.4 billion bytes, more than 32 bits hold.
    const uint64_t vertices = source.vertexCount;
    // A request that fails these tests is dropped silently, but control still reaches the flush
    // below, so a bad last request does not strand the ones queued before it. The method test also
    // lets FlushSkinJobs dereference GetMethod without checking.
    if (pose != nullptr && pose->GetMethod() != nullptr && destination != nullptr && vertices != 0 &&
        (bones == 1 || bones == 2 || bones == 4))
    {
        // The GPU would read and write past buffers that are too small for the vertices.
        if (source.vertexStride < SourceStrideNeeded(source.channelMask) ||
            !BufferHolds(source.vertices, vertices * source.vertexStride) ||
            !BufferHolds(source.skin, vertices * SkinStride(bones)))
        {
            ErrorStringF("GPU skinning of %u vertices skipped: its source buffers are too small", source.vertexCount);
        }
        else if (const TFSkinProgram* program = FindOrCreateTFSkinProgram(
                     m_Layer, m_Level, pose->GetBoneCount(), pose->GetMethod()->GetKind(), bones, source.channelMask))
        {
            // The program record is copied, while buffers and bones are kept as pointers. Their
            // contents are therefore read at the flush, and a bone update made after queuing is
            // what the draw sees.
            TFSkinJob job;
            job.program = *program;
            job.source = source.vertices;
            job.sourceStride = source.vertexStride;
            job.skin = source.skin;
            job.destination = static_cast<DrawBufferGLES*>(destination);
            job.poses = pose;
            job.vertexCount = source.vertexCount;
            job.bonesPerVertex = bones;
            job.channelMask = source.channelMask;
            InsertTFSkinJob(s_SkinJobs, job);
        }
    }
    if (lastThisFrame)
        FlushSkinJobs();
}

void GfxDeviceGLES::FlushSkinJobs()
{
    // Returning early leaves the GL state and the device's records untouched when nothing was
    // queued.
    if (s_SkinJobs.empty())
        return;
    m_Layer.Enable(kGLCapRasterizerDiscard);
    bool boundBoneTexture = false;
    for (const TFSkinJob& job : s_SkinJobs)
    {
        // The destination gets its storage only now. If that fails, this job is skipped and its
        // draw never happens, while the remaining jobs still run.
        if (!job.destination->EnsureStorage(uint64_t(job.vertexCount) * TFSkinOutputStride(job.channelMask)))
            continue;
        m_Layer.BindTransformFeedbackBuffer(0, job.destination->GetGLBuffer());
        // The program is made current before the method binds the bones, because bonesLocation
        // belongs to this program.
        m_Layer.UseProgram(job.program.program, false);
        TFMethod& method = *job.poses->GetMethod();
        method.Bind(job.program.bonesLocation);
        boundBoneTexture |= method.GetKind() == TFMethod::kTexture;
        // Stream 0 is the mesh and stream 1 the skin data; the array order has to match the stream
        // numbers in SkinningLayout.
        const auto* declaration = static_cast<VertexDeclarationGLES*>(
            GetVertexDeclaration(SkinningLayout(job.bonesPerVertex, job.channelMask)));
        const VertexStreamSource streams[2] = {{job.source, job.sourceStride},
                                               {job.skin, SkinStride(job.bonesPerVertex)}};
        SetupVertexAttributes(*declaration, SkinningInputs(job.bonesPerVertex, job.channelMask), streams, 2, 0,
                              static_cast<int32_t>(job.vertexCount));
        m_Layer.DrawArraysToTransformFeedback(kSkinTopologyPoints, static_cast<int>(job.vertexCount));
        method.AfterDraw();
        job.destination->GetDataBuffer()->MarkUpdated();
        static_cast<DrawBufferGLES*>(job.source)->MarkUsedByGPU();
        static_cast<DrawBufferGLES*>(job.skin)->MarkUsedByGPU();
        job.destination->MarkUsedByGPU();
    }
    // Skipped jobs are discarded along with the drawn ones, so nothing is carried into the next
    // flush.
    s_SkinJobs.clear();
    m_Layer.Disable(kGLCapRasterizerDiscard);
    // Binding point 0 exists only if the device reports at least one uniform buffer binding.
    if (GetGraphicsCaps().gles.maxUniformBufferBindings >= 1)
        m_Layer.BindUniformBuffer(0, 0);
    m_Layer.BindTransformFeedbackBuffer(0, 0);

    // The skinning programs replaced the pass's program: the next pass binds its own again.
    m_State.currentProgram = nullptr;
    m_State.currentParameters = nullptr;
    // Matrices set for the earlier program do not carry over to another one, so all three are
    // marked for upload again.
    m_State.matrixDirty |= StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty | StateCacheGLES::kProjectionDirty;
    // The bone texture went to unit 0 behind the device's records: forget what they say of the
    // active unit and of unit 0, so the next bind there reaches GL.
    if (boundBoneTexture)
    {
        m_State.textureUnits[0] = StateCacheGLES::TextureUnit{};
        m_State.activeUnit = -1;
    }
}

void GfxDeviceGLES::ForgetSkinJobsOf(const GfxBuffer* buffer)
{
    // Removes a job whichever role the buffer plays in it. This has to run before the buffer is
    // destroyed, or the flush would follow a dangling pointer.
    std::erase_if(s_SkinJobs, [buffer](const TFSkinJob& job) {
        return job.source == buffer || job.skin == buffer || job.destination == buffer;
    });
}

void GfxDeviceGLES::DropSkinning()
{
    // The jobs go first because each holds a copy of a program record that is about to be deleted.
    s_SkinJobs.clear();
    DeleteAllTFSkinPrograms(&m_Layer);
}
