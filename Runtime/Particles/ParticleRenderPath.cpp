// Turning the particle renderers a camera sees into geometry jobs, and drawing what they wrote.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRenderJob.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t kTrianglePrimitive = 0;
constexpr int32_t kQuadPrimitive = 2;

// Compares bits, not values: 0 and -0 count as different, which costs no more than a rebuild of
// the geometry.
bool SameWorldToClip(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// Whether the renderer's geometry for this camera was built in this frame already.
bool CanReuseGeometry(const ParticleDrawRecord& record, const DynamicVBO& buffer, const Matrix4x4f& worldToClip,
                      uint32_t cullingMask)
{
    return IsDynamicVBOChunkValid(buffer, record.chunk) && record.cullingMask == cullingMask &&
           SameWorldToClip(record.worldToClip, worldToClip);
}

// The main-thread part of a job's parameters.
void FillRenderParams(ParticleRenderParams& params, const ParticleSystemRenderer& renderer, ParticleSystem& system,
                      Camera& camera, float viewportWidth)
{
    params = ParticleRenderParams();
    // Stays the identity unless the system moves with its transform; otherwise its particles need
    // no further matrix to reach world space.
    params.simToWorld.SetIdentity();
    params.systemRotation.SetIdentity();
    if (Transform* transform = system.GetGameObjectPtr()->GetTransform())
    {
        if (system.GetReadOnlyState().moveWithTransform)
            params.simToWorld = system.ComputeSimulationToWorld(*transform);
        // Rotation only, with no translation, and set whether or not the system moves with its
        // transform.
        params.systemRotation.SetTR(Vector3f(0, 0, 0), transform->GetRotation());
    }
    params.moveWithTransform = system.GetReadOnlyState().moveWithTransform != 0;
    params.emitterScale = system.GetState().emitterScale;
    params.worldToCamera = camera.GetWorldToCameraMatrix();
    params.SetSizeLimits(renderer.GetSettings(), camera.GetOrthographic(), viewportWidth, camera.GetFar());
    params.cameraVelocity = camera.GetVelocity();
    int32_t tilesX = 1, tilesY = 1;
    system.GetTextureSheetTiles(tilesX, tilesY);
    params.SetSheetTiles(tilesX, tilesY);
}

// The entries of one chunk group and the draw records that take its chunk handle.
class ParticleJobGroup
{
public:
    // The capacity only reserves space. Every request added later carries the one job id taken
    // here, so a single wait covers the whole group.
    ParticleJobGroup(GfxDevice& device, size_t capacity)
        : m_Device(device),
          m_JobId(device.AllocateGfxJobId()),
          m_Requests(MemoryLabel::TempAlloc),
          m_Jobs(MemoryLabel::TempAlloc),
          m_Records(MemoryLabel::TempAlloc)
    {
        m_Requests.reserve(capacity);
        m_Jobs.reserve(capacity);
        m_Records.reserve(capacity);
    }

    bool IsEmpty() const { return m_Requests.empty(); }

    void Add(ParticleRenderJob* job, uint32_t stride, uint32_t vertexCount, uint32_t indexCount,
             ParticleDrawRecord* record)
    {
        GfxChunkJobRequest request;
        request.jobId = m_JobId;
        request.output = &job->output;
        request.vertexStride = stride;
        request.vertexCount = vertexCount;
        request.indexCount = indexCount;
        // Stores the pointer's own bytes, not the job; ParticleRenderJob::Run copies them back
        // out. The job therefore has to stay at this address until it has run.
        std::memcpy(request.jobData, &job, sizeof(job));
        m_Requests.push_back(request);
        m_Jobs.push_back(job);
        // The shared index job has no renderer behind it and passes null.
        if (record != nullptr)
            m_Records.push_back(record);
    }

    // Runs the group's jobs into one chunk and waits for them, so that the chunk can be drawn.
    void Run(int32_t primitiveType)
    {
        if (IsEmpty())
            return;
        DynamicVBOChunkHandle chunk;
        m_Device.ScheduleGfxJobsWithDependency(&ParticleRenderJob::Run, m_Requests.data(),
                                               static_cast<int32_t>(m_Requests.size()), primitiveType, &chunk);
        // One pointer is enough to count as memory, as a group need not ask for both vertices and
        // indices.
        const bool ran = chunk.vertexPointer != nullptr || chunk.indexPointer != nullptr;
        // If nothing ran, the records get an empty handle, so that no draw refers to memory that
        // was never written.
        for (ParticleDrawRecord* record : m_Records)
            record->chunk = ran ? chunk : DynamicVBOChunkHandle();
        // Once the jobs have run, the pointers in m_Jobs are stale, because Run frees each job at
        // its end. They may be followed only when no job ran.
        m_Device.WaitForGfxJob(m_JobId);
        // Without chunk memory no job ran: their references are given back here instead.
        if (!ran)
            for (ParticleRenderJob* job : m_Jobs)
                ParticleRenderJob::Release(job);
    }

private:
    GfxDevice& m_Device;
    uint32_t m_JobId;
    dynamic_array<GfxChunkJobRequest> m_Requests;
    dynamic_array<ParticleRenderJob*> m_Jobs;
    dynamic_array<ParticleDrawRecord*> m_Records;
};

bool DrawsQuads(uint16_t renderMode)
{
    // A range test: every mode numbered up to this one counts as quads, so a mode with other
    // geometry needs a higher number. Mesh mode is tested separately by the caller.
    return renderMode <= kParticleRenderVerticalBillboard;
}

uint32_t RoundUpToMultiple(uint32_t value, uint32_t step)
{
    // Rounds up: 100 with a step of 36 gives 108, and 108 stays 108. A step of 0 would divide by
    // zero, so the value is returned as it is.
    return step == 0 ? value : (value + step - 1) / step * step;
}

bool HasUsableFirstMesh(const ParticleSystemRenderer& renderer)
{
    // Only slot 0 is looked at, and a mesh without vertices counts as missing.
    const Mesh* mesh = renderer.GetCachedMesh(0);
    return mesh != nullptr && mesh->GetSharedMeshData().m_VertexData.GetVertexCount() != 0;
}

// Each mesh renderer chunk by chunk, with its own matrix.
void DrawMeshParticles(GfxDevice& device, DynamicVBO& buffer, ParticleSystemRenderer* const* renderers, size_t count,
                       const ShaderChannelAssignments& channels)
{
    for (size_t r = 0; r < count; ++r)
    {
        const ParticleDrawRecord& record = renderers[r]->GetDrawRecord();
        const MeshParticleDrawInfo& info = record.meshInfo;
        // Quad renderers have a mesh count of 0 and are passed over here, so RenderMultiple can
        // hand its whole list to this function and to its own loop.
        if (record.particleCount == 0 || info.meshCount == 0 || info.vertexFormat == nullptr ||
            !IsDynamicVBOChunkValid(buffer, record.chunk))
            continue;
        // The matrix is the simulation-to-world one that PrepareForCamera recorded, so it has to
        // be set anew for each renderer.
        device.SetWorldMatrixAndType(record.drawMatrix, 0);
        if (const ShaderPropertySheet* properties = renderers[r]->GetCustomProperties())
            device.ApplyShaderParametersCopy(*properties);
        VertexDeclaration* declaration = info.vertexFormat->GetVertexDeclaration(channels.sourceMask, nullptr);
        uint32_t vertexStart = 0, indexStart = 0;
        for (uint32_t j = 0; j < info.chunkCount; ++j)
        {
            // The chunk ends are running totals, so a count is the difference from the previous
            // end: with vertex ends 1000 and 1500, the second range starts 1000 strides in and has
            // 500 vertices. An index takes 2 bytes.
            const DynamicVBODrawParams range{
                info.stride, record.firstVertexByte + info.stride * vertexStart, info.chunkVertexEnd[j] - vertexStart,
                record.firstIndexByte + 2 * indexStart, info.chunkIndexEnd[j] - indexStart};
            if (range.vertexCount != 0 && range.indexCount != 0)
                buffer.DrawChunk(record.chunk, channels, info.vertexFormat->GetAvailableChannels(), declaration, &range,
                                 1);
            // Moves on even when the range was empty and not drawn, as the next one is measured
            // from these ends.
            vertexStart = info.chunkVertexEnd[j];
            indexStart = info.chunkIndexEnd[j];
        }
    }
}
}

void WriteParticleQuadIndices(uint16_t* indices, uint32_t indexCount)
{
    // Rounds down, so up to five surplus indices at the end are left unwritten.
    const uint32_t quads = indexCount / 6;
    for (uint32_t q = 0; q < quads; ++q)
    {
        // Fits 16 bits for up to 16384 quads: the last one starts at 65532 and its fourth corner
        // is 65535.
        const uint16_t first = static_cast<uint16_t>(4 * q);
        uint16_t* out = indices + 6 * q;
        out[0] = first;
        out[1] = static_cast<uint16_t>(first + 1);
        out[2] = static_cast<uint16_t>(first + 2);
        out[3] = first;
        out[4] = static_cast<uint16_t>(first + 2);
        out[5] = static_cast<uint16_t>(first + 3);
    }
}

ParticleRenderJob* ParticleRenderJob::Create()
{
    // Raw memory with placement new, so a plain delete would not match it: Release calls the
    // destructor itself and frees the block with the same label.
    void* memory = KS_MALLOC_ALIGNED(sizeof(ParticleRenderJob), 16, MemoryLabel::TempJobAlloc);
    return new (memory) ParticleRenderJob();
}

void ParticleRenderJob::Run(GfxJobOutput* output, const void* jobData)
{
    ParticleRenderJob* job = nullptr;
    std::memcpy(&job, jobData, sizeof(job));
    // Index memory without vertex memory marks the shared index job, which has no particle buffer
    // and must not reach the branch below.
    if (output->vertexPointer == nullptr && output->indexPointer != nullptr)
        WriteParticleQuadIndices(output->indexPointer, output->indexCount);
    else if (output->vertexPointer != nullptr && job->shared.buffer != nullptr)
    {
        // Has to come first: it completes the parameters and fills the per-particle values that
        // both builders read.
        PrepareParticleRenderParams(job->params, job->settings, *job->shared.buffer, job->shared, job->values);
        if (job->meshInfo.meshCount != 0)
            BuildMeshParticles(job->params, job->meshInfo, *job->shared.buffer, job->values, job->settings.pivot,
                               static_cast<uint8_t*>(output->vertexPointer), output->indexPointer);
        else
            BuildParticleQuads(job->params, job->settings, *job->shared.buffer, job->values,
                               static_cast<ParticleVertex*>(output->vertexPointer));
    }
    // Runs even if neither branch applied, since the job still holds its allocations and perhaps a
    // reference. Neither the job nor the output inside it may be touched afterwards.
    Release(job);
}

void ParticleRenderJob::Release(ParticleRenderJob* job)
{
    job->meshInfo.ReleaseMeshData();
    // Null for the shared index job, which never took a reference.
    if (job->shared.buffer != nullptr)
        ReleaseParticleRenderData(job->shared);
    job->values.Free();
    // The members are given back before the destructor ends the object's life, and the memory goes
    // last.
    job->~ParticleRenderJob();
    KS_FREE(job, MemoryLabel::TempJobAlloc);
}

void ParticleSystemRenderer::PrepareForCamera(BaseRenderer* const* renderers, size_t count, Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    DynamicVBO* buffer = device != nullptr ? device->GetDynamicVBO() : nullptr;
    if (buffer == nullptr || count == 0)
        return;
    // Two groups, because each is scheduled with one primitive type and quads may go out as native
    // quads while meshes use triangles. The extra place is for the shared index job.
    ParticleJobGroup quads(*device, count + 1);
    ParticleJobGroup meshes(*device, count);
    // These running offsets foresee where each job's output lies in its group's chunk, so they
    // must grow in the same order in which the jobs are added.
    uint32_t nextMeshVertexByte = 0;
    uint32_t nextMeshIndexByte = 0;
    const Matrix4x4f worldToClip = camera.GetWorldToClipMatrix();
    const uint32_t cullingMask = camera.GetCullingMask();
    const float viewportWidth = camera.GetFarPlaneWorldWidth();
    uint32_t nextVertexByte = 0;
    uint32_t largestCount = 0;
    for (size_t r = 0; r < count; ++r)
    {
        if (renderers[r] == nullptr || renderers[r]->GetRendererType() != kRendererParticleSystem)
            continue;
        // The type check above is what makes this downcast valid.
        auto& renderer = static_cast<ParticleSystemRenderer&>(*static_cast<Renderer*>(renderers[r]));
        ParticleDrawRecord& record = renderer.m_DrawRecord;
        // A reused renderer keeps its earlier chunk and offsets and adds nothing to this call's
        // groups, which is how one list can end up spread over several chunks.
        if (CanReuseGeometry(record, *buffer, worldToClip, cullingMask))
            continue;
        ParticleSystem* system = renderer.GetParticleSystem();
        const size_t particles = system != nullptr ? system->GetParticleCount() : 0;
        // Reset before any of the exits below, so that a renderer skipped this time doesn't keep
        // the chunk or mesh ranges of its last preparation.
        record.chunk = DynamicVBOChunkHandle();
        record.particleCount = static_cast<uint32_t>(particles);
        record.worldToClip = worldToClip;
        record.cullingMask = cullingMask;
        record.meshInfo = MeshParticleDrawInfo();
        const bool meshMode = renderer.m_Settings.renderMode == kParticleRenderMeshParticles;
        // A stored mode without geometry would leave drawn ranges unwritten: such a renderer is not
        // drawn, nor a mesh renderer without a first mesh.
        if (particles == 0 || !(DrawsQuads(renderer.m_Settings.renderMode) || meshMode) ||
            (meshMode && !HasUsableFirstMesh(renderer)))
        {
            // The zero count is what both draw loops test to leave the renderer out.
            record.particleCount = 0;
            continue;
        }
        // Done here, before this call schedules a job, because the job will read the main buffer.
        if (meshMode)
        {
            system->GetMainBuffer().EnableAxisOfRotation();
            system->GetPendingBuffer().EnableAxisOfRotation();
        }
        // Created only after all the skips: from here on the job must be added to a group, which
        // sees to its release whether it runs or not.
        ParticleRenderJob* job = ParticleRenderJob::Create();
        job->shared = system->RetainRenderData();
        // Sized on this thread for the current particle count; the job fills the arrays and its
        // release frees them.
        job->values.Allocate(particles, system->GetUVModule().GetEnabled());
        FillRenderParams(job->params, renderer, *system, camera, viewportWidth);
        job->settings = renderer.m_Settings;
        if (meshMode)
        {
            MeshParticleDrawInfo::Build(renderer, job->meshInfo, *system);
            const MeshParticleDrawInfo& info = job->meshInfo;
            record.meshInfo = info;
            // The record outlives the job, and the job gives its mesh data back when it ends, so
            // the record's copy keeps the counts and ranges but no data pointers.
            for (MeshParticleDrawInfo::MeshRecord& mesh : record.meshInfo.meshes)
                mesh.data = nullptr;
            // Meshes in one chunk can differ in stride, and a renderer has to start at a whole
            // multiple of its own. Indices all take 2 bytes and need no such step.
            record.firstVertexByte = RoundUpToMultiple(nextMeshVertexByte, info.stride);
            record.firstIndexByte = nextMeshIndexByte;
            record.drawMatrix = job->params.simToWorld;
            meshes.Add(job, info.stride, info.GetVertexTotal(), info.GetIndexTotal(), &record);
            nextMeshVertexByte = record.firstVertexByte + info.stride * info.GetVertexTotal();
            nextMeshIndexByte += 2 * info.GetIndexTotal();
            continue;
        }
        record.firstVertexByte = nextVertexByte;
        record.firstIndexByte = 0;
        // Unlike mesh particles, quads are drawn with the identity, so that renderers sharing a
        // chunk can go out in one draw.
        record.drawMatrix.SetIdentity();
        // Four vertices per particle and no indices of its own: all the quad renderers use one
        // shared index list.
        quads.Add(job, kParticleVertexStride, static_cast<uint32_t>(4 * particles), 0, &record);
        nextVertexByte += static_cast<uint32_t>(kParticleQuadBytes * particles);
        largestCount = std::max(largestCount, static_cast<uint32_t>(particles));
    }
    const bool nativeQuads = GetGraphicsCaps().hasNativeQuads;
    // One list long enough for the largest renderer serves all: 100 particles need 600 indices,
    // and 40000 need only the 98304 of one full range, since longer renderers are drawn in blocks.
    // It adds no vertices, so the offsets recorded above still hold.
    if (largestCount > 0 && !nativeQuads)
        quads.Add(ParticleRenderJob::Create(), 1, 0, 6 * std::min(largestCount, kMaxParticlesPerRange), nullptr);
    // Every renderer was reused or skipped, so nothing new was written and no new fence is needed.
    if (quads.IsEmpty() && meshes.IsEmpty())
        return;
    meshes.Run(kTrianglePrimitive);
    // Each Run waits for its own jobs, so both chunks are complete before the fence goes in.
    quads.Run(nativeQuads ? kQuadPrimitive : kTrianglePrimitive);
    // The next particle update waits until the device is done reading the buffers.
    ParticleSystem::SetRenderFence(device->InsertCPUFence());
}

void ParticleSystemRenderer::RenderMultiple(ParticleSystemRenderer* const* renderers, size_t count,
                                            const ShaderChannelAssignments& channels)
{
    GfxDevice* device = GetGfxDevice();
    DynamicVBO* buffer = device != nullptr ? device->GetDynamicVBO() : nullptr;
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetFormatForChannelMask(kParticleVertexChannels);
    // A missing device also leaves the buffer null, so this test covers it and the device can be
    // used below.
    if (buffer == nullptr || format == nullptr)
        return;
    VertexDeclaration* declaration = format->GetVertexDeclaration(channels.sourceMask, nullptr);
    DrawMeshParticles(*device, *buffer, renderers, count, channels);
    // Mesh renderers leave their own matrix set on the device, so the identity has to come after
    // them.
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetWorldMatrixAndType(identity, 0);
    dynamic_array<DynamicVBODrawParams> ranges(MemoryLabel::TempAlloc);
    ranges.reserve(2 * count);
    // Renderers prepared in different calls sit in different chunks: one draw per run of
    // renderers that share a chunk, in list order.
    size_t first = 0;
    while (first < count)
    {
        const DynamicVBOChunkHandle* chunk = nullptr;
        const ShaderPropertySheet* properties = nullptr;
        size_t next = first;
        ranges.clear();
        for (; next < count; ++next)
        {
            const ParticleDrawRecord& record = renderers[next]->m_DrawRecord;
            // A renderer left out here doesn't end the run: those on either side can still be
            // drawn together if they share a chunk.
            if (record.particleCount == 0 || record.meshInfo.meshCount != 0 ||
                !IsDynamicVBOChunkValid(*buffer, record.chunk))
                continue;
            // Stops without consuming this renderer, which opens the next run. The first drawable
            // one has already set chunk by then, so each pass of the outer loop moves forward.
            if (chunk != nullptr && (record.chunk.id != chunk->id || record.chunk.frameTag != chunk->frameTag))
                break;
            chunk = &record.chunk;
            if (renderers[next]->GetCustomProperties() != nullptr)
                properties = renderers[next]->GetCustomProperties();
            uint32_t offset = record.firstVertexByte;
            // Each block restarts at index 0 and moves the vertex offset instead, which keeps
            // indices within 16 bits. With 40000 particles the blocks are 16384, 16384 and 7232,
            // the last with 28928 vertices and 43392 indices.
            for (uint32_t done = 0; done < record.particleCount; done += kMaxParticlesPerRange)
            {
                const uint32_t block = std::min(kMaxParticlesPerRange, record.particleCount - done);
                ranges.push_back(DynamicVBODrawParams{kParticleVertexStride, offset, 4 * block, 0, 6 * block});
                offset += kParticleQuadBytes * block;
            }
        }
        // The chunk stays null if the rest of the list held nothing to draw; next has then reached
        // count and the loop ends.
        if (chunk != nullptr && !ranges.empty())
        {
            if (properties != nullptr)
                device->ApplyShaderParametersCopy(*properties);
            buffer->DrawChunk(*chunk, channels, format->GetAvailableChannels(), declaration, ranges.data(),
                              static_cast<int32_t>(ranges.size()));
        }
        first = next;
    }
}

void ParticleSystemRenderer::RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels)
{
    (void)subsetIndex;
    // A list of one, on the stack; it is used only during the call.
    ParticleSystemRenderer* self = this;
    PrepareAndRender(&self, 1, channels);
}

bool ParticleSystemRenderer::RenderMultiple(const BatchRendererInstance* instances, size_t count,
                                            const ShaderChannelAssignments& channels)
{
    dynamic_array<ParticleSystemRenderer*> renderers(MemoryLabel::TempAlloc);
    renderers.reserve(count);
    // An unchecked downcast: the caller must pass only instances whose renderer is a particle
    // system renderer.
    for (size_t i = 0; i < count; ++i)
        renderers.push_back(static_cast<ParticleSystemRenderer*>(instances[i].renderer));
    PrepareAndRender(renderers.data(), renderers.size(), channels);
    return true;
}

void ParticleSystemRenderer::PrepareAndRender(ParticleSystemRenderer* const* renderers, size_t count,
                                              const ShaderChannelAssignments& channels)
{
    CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    dynamic_array<BaseRenderer*> prepared(MemoryLabel::TempAlloc);
    prepared.reserve(count);
    for (size_t i = 0; i < count; ++i)
        prepared.push_back(renderers[i]);
    // Adds no jobs for renderers whose geometry is still valid for this camera. It must come
    // before the loop below, which reads the mesh counts it records.
    PrepareForCamera(prepared.data(), prepared.size(), *camera);
    // RenderMultiple draws mesh renderers before the others: each mesh renderer goes alone, so that
    // the run keeps its order where the two kinds overlap.
    size_t first = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // For quads at 0, 1 and 3 and a mesh at 2, the calls draw 0 and 1, then 2 alone, then 3
        // after the loop.
        if (renderers[i]->GetDrawRecord().meshInfo.meshCount == 0)
            continue;
        // Flushes the quads gathered so far; the test avoids an empty call when two mesh renderers
        // follow each other or the list starts with one.
        if (i > first)
            RenderMultiple(renderers + first, i - first, channels);
        RenderMultiple(renderers + i, 1, channels);
        first = i + 1;
    }
    if (count > first)
        RenderMultiple(renderers + first, count - first, channels);
}
