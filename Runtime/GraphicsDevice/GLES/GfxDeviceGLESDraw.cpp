/*
 * Turns the bound program, matrices and vertex streams into GL draw calls. SetShadersThreadable
 * records the program and its parameters in the shared state cache, and the later steps read them
 * from there: matrices are sent according to their dirty bits, and constant blocks are filled on
 * the CPU side and committed before the draws. DrawBuffers sets the vertex attributes, runs
 * BeforeDrawCall once for the whole call and then walks the ranges, skipping those that lie
 * outside their buffers. Where GL cannot add a base vertex itself, the attributes are set again
 * whenever the base changes.
 */
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationCacheGLES.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <algorithm>
#include <cstdint>

namespace
{
// With all three bits set, the next BeforeDrawCall works out world-view again and sends each
// per-draw matrix the program reads.
constexpr uint32_t kWorldViewProjectionDirty =
    StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty | StateCacheGLES::kProjectionDirty;
constexpr int32_t kDrawTopologyTriangles = 0;
constexpr int32_t kDrawTopologyTriangleStrip = 1;
constexpr int32_t kDrawTopologyQuads = 2;
constexpr int32_t kDrawTopologyLines = 3;
constexpr int32_t kDrawTopologyLineStrip = 4;
constexpr int32_t kDrawTopologyPoints = 5;
// Indices are 16 bits wide, so a range's index count times two is its length in bytes.
constexpr uint64_t kIndexBytes = 2;
constexpr int32_t kLogModeDontExtractStacktrace = 256;

// The matrices a program may read that the device computes at each draw, by their table index.
enum PerDrawMatrixIndex
{
    // These numbers go to GetPerDrawMatrix as they are, so renumbering one would send a matrix to
    // another one's uniform.
    kPerDrawMVP = 0,
    kPerDrawModelView = 1,
    kPerDrawObjectToWorld = 2,
    kPerDrawWorldToObject = 3,
    kPerDrawTransposeModelView = 4,
    kPerDrawInverseTransposeModelView = 5,
};

// The kind follows from the input code, except that a channel of 32-bit unsigned integers
// overrides it with the integer kind.
enum AttributeKindGLES
{
    kAttributeFloat = 0,
    kAttributeNormalized = 1,
    kAttributeInteger = 2,
};

// Where a shader input code is bound: its attribute location and kind; -1 for the one input code
// that has no location.
struct AttributeSlot
{
    int location;
    AttributeKindGLES kind;
};

// Codes 0 to 2 keep their number, 4 to 11 move down by one, and those from 12 on start again at 0
// as normalized attributes. Code 14 thus shares location 2 with code 2; SetupVertexAttributes goes
// through the codes in rising order, so the higher one is what stays set.
AttributeSlot AttributeSlotForInput(int input)
{
    if (input == 0 || input == 2)
        return {input, kAttributeFloat};
    if (input == 1)
        return {1, kAttributeNormalized};
    if (input == 3)
        return {-1, kAttributeFloat};
    // Code 3 takes no location, so the codes after it close the gap: 4 goes to 3 and 11 to 10.
    if (input <= 11)
        return {input - 1, kAttributeFloat};
    return {input - 12, kAttributeNormalized};
}

// Used for the frame statistics, not for the draw. Incomplete primitives are dropped: 7 indices
// make 2 triangles, or 5 as a strip. An unlisted topology counts as 0.
int32_t PrimitiveCount(int32_t topology, uint32_t count)
{
    // Signed and 64 bits wide, so that a strip of 0 or 1 vertices goes below zero and is clamped
    // to 0 instead of wrapping to a huge count.
    const int64_t n = count;
    switch (topology)
    {
    case kDrawTopologyTriangles: return static_cast<int32_t>(n / 3);
    case kDrawTopologyTriangleStrip: return static_cast<int32_t>(std::max<int64_t>(n - 2, 0));
    // A quad counts as two triangles. Dividing first drops a partial quad: 10 vertices are 2 quads
    // and give 4, where multiplying first would give 5.
    case kDrawTopologyQuads: return static_cast<int32_t>(n / 4 * 2);
    case kDrawTopologyLines: return static_cast<int32_t>(n / 2);
    case kDrawTopologyLineStrip: return static_cast<int32_t>(std::max<int64_t>(n - 1, 0));
    case kDrawTopologyPoints: return static_cast<int32_t>(n);
    default: return 0;
    }
}

// The vertices a record reads from each stream, counted from the buffers' start.
uint64_t RecordVertexEnd(const DrawBuffersRange& range)
{
    // Summed in 64 bits so that large values cannot wrap to a small end: base 100, first vertex 20
    // and 30 vertices end at 150.
    return static_cast<uint64_t>(range.baseVertex) + range.firstVertex + range.vertexCount;
}

// A record whose indices or vertices lie outside the bound buffers would make GL read past them.
bool IsRecordInsideBuffers(const DrawBuffersRange& range, const GfxBuffer* indexBuffer,
                           const VertexStreamSource* streams, int32_t streamCount)
{
    // The end may touch the buffer's size but not pass it: first byte 12 with 6 indices ends at
    // 24, which a 24-byte buffer still holds.
    if (indexBuffer != nullptr &&
        static_cast<uint64_t>(range.firstIndexByte) + range.indexCount * kIndexBytes > indexBuffer->GetSize())
        return false;
    const uint64_t vertexEnd = RecordVertexEnd(range);
    for (int32_t i = 0; i < streamCount; ++i)
    {
        const VertexStreamSource& stream = streams[i];
        // The last vertex counts with its full stride: an end of 150 at stride 32 needs 4800
        // bytes. Streams without a buffer or with stride 0 are not measured.
        if (stream.buffer != nullptr && stream.stride != 0 && vertexEnd * stream.stride > stream.buffer->GetSize())
            return false;
    }
    return true;
}
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const uint8_t* const* parameterValues)
{
    // The vertex stage's entry stands for the whole program: its build holds the shaders of the
    // other stages too, which is what IsShaderActive looks at.
    GpuProgram* program = programs[kShaderStageVertex];
    if (program == nullptr || program->GetImplementationKind() != GlslGpuProgramGLES::kImplementationKind)
    {
        // Program and parameters are cleared together, so that no parameters stay behind for a
        // program that is no longer bound.
        m_State.currentProgram = nullptr;
        m_State.currentParameters = nullptr;
        return;
    }
    // The kind compared above is what makes this downcast valid.
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    // The uniforms of a program keep what it was last sent: a newly bound one needs every matrix.
    if (glsl != m_State.currentProgram)
        m_State.matrixDirty |= kWorldViewProjectionDirty;
    m_State.currentProgram = glsl;
    m_State.currentParameters = parameters[kShaderStageVertex];
    // The parameters must be stored before this call, which takes the list of blocks from the
    // state cache.
    BindProgramConstantBuffers();
    if (m_State.currentParameters != nullptr && parameterValues[kShaderStageVertex] != nullptr)
        glsl->ApplyGpuProgram(*m_State.currentParameters, parameterValues[kShaderStageVertex]);
}

// Sends new values to the program already bound: they are first gathered in the scratch buffer for
// the current parameters, then applied from there. Without a bound program or parameters nothing
// happens.
void GfxDeviceGLES::ApplyShaderParameters(const GpuPropertySource& values)
{
    if (m_State.currentProgram == nullptr || m_State.currentParameters == nullptr)
        return;
    m_ParameterScratch.clear();
    const_cast<GpuProgramParameters*>(m_State.currentParameters)->WriteHeldValues(values, m_ParameterScratch);
    m_State.currentProgram->ApplyGpuProgram(*m_State.currentParameters, m_ParameterScratch.data());
}

// A stage is active when the bound program was built with a shader for it. The range is checked
// first because the stage indexes the build's shader array.
bool GfxDeviceGLES::IsShaderActive(ShaderStage stage) const
{
    if (m_State.currentProgram == nullptr || stage <= kShaderStageNone || stage >= kShaderStageCount)
        return false;
    return m_State.currentProgram->GetBuild().shaders[stage] != 0;
}

// Must run before the program is destroyed. Besides the dangling pointer, a new program made at
// the same address would pass for the old one in SetShadersThreadable, and its matrices would not
// be marked for sending.
void GfxDeviceGLES::ForgetGpuProgram(GpuProgram* program)
{
    // The draw path must not keep using a program that is going.
    if (program != nullptr && program == m_State.currentProgram)
    {
        m_State.currentProgram = nullptr;
        m_State.currentParameters = nullptr;
    }
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    return m_VertexDeclarations->GetVertexDeclaration(layout);
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    return KS_NEW(GenericDynamicVBO, MemoryLabel::GfxDevice)(*this, GenericDynamicVBO::kBufferPerChunk, 0, 0);
}

void GfxDeviceGLES::BindProgramConstantBuffers()
{
    // Done even when there are no parameters, so that blocks of the previous program do not stay
    // bound.
    m_ConstantBuffers.UnbindAll();
    if (m_State.currentParameters == nullptr)
        return;
    for (size_t i = 0; i < m_State.currentParameters->GetConstantBufferCount(); ++i)
    {
        const GpuProgramParameters::ConstantBuffer& buffer = m_State.currentParameters->GetConstantBuffer(i);
        m_ConstantBuffers.Find(FastPropertyName(buffer.nameId), buffer.bindIndex, static_cast<int32_t>(buffer.size));
    }
}

// Sends one matrix by the route the program declares for it: a plain uniform is set at once, a
// block member is written into the block's copy. The caller must have checked that current
// parameters exist.
void GfxDeviceGLES::UploadPerDrawMatrix(int index, const Matrix4x4f& matrix)
{
    const GpuProgramParameters::PerDrawMatrix& entry = m_State.currentParameters->GetPerDrawMatrix(index);
    // Zero rows mark a matrix the program does not read.
    if (entry.rows == 0)
        return;
    if (entry.constantBufferKey == 0)
    {
        // GL_FALSE has GL take the data in column order, the only choice OpenGL ES 2 accepts.
        m_Layer.gl.glUniformMatrix4fv(entry.location, 1, GL_FALSE, matrix.m_Data);
        return;
    }
    // A block member: its location is the byte offset in the block's copy, sent with the block.
    const int32_t block = m_ConstantBuffers.FindKey(static_cast<uint32_t>(entry.constantBufferKey));
    // With no block for the key there is nowhere to write, and the matrix is dropped.
    if (block >= 0)
        m_ConstantBuffers.SetValue(block, entry.location, matrix.m_Data, sizeof(matrix.m_Data));
}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetCurrentFramebuffer().Prepare();
    // Copied before the bits are cleared, since UploadPerDrawMatrices still needs to know what
    // changed.
    const uint32_t dirty = m_State.matrixDirty;
    // World-view does not depend on the projection, so a change of projection alone reuses the
    // stored product.
    if ((dirty & (StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty)) != 0)
        MultiplyMatrices4x4(GetViewMatrix(), m_State.world, m_State.worldView);
    // The projection bit stays set: from then on the combined matrix goes with every draw.
    m_State.matrixDirty &= ~(StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty);
    // When no program is bound, the bits cleared above are not lost: binding one sets all three
    // again.
    if (m_State.currentProgram != nullptr && m_State.currentParameters != nullptr && dirty != 0)
        UploadPerDrawMatrices(dirty);
    // Has to follow the matrix uploads, which may have written into the block copies; committed
    // earlier, the draw would use the old matrices.
    m_ConstantBuffers.Commit();
    const bool randomWrites = GetGraphicsCaps().hasComputeShaders;
    if (randomWrites)
        BindRandomWriteTargetTextures();
    FlushMemoryBarriers();
    if (randomWrites)
        StampWrites(m_DrawWrites);
}

// Works from the widest dependency to the narrowest. The combined matrix goes every time, the
// model-view group when world or view changed, and the world pair only when world changed: a
// camera moving past a still object sends the first two groups. The cached world-view must be up
// to date before the call.
void GfxDeviceGLES::UploadPerDrawMatrices(uint32_t dirty)
{
    Matrix4x4f matrix;
    MultiplyMatrices4x4(m_State.projection, m_State.worldView, matrix);
    UploadPerDrawMatrix(kPerDrawMVP, matrix);
    if ((dirty & (StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty)) == 0)
        return;
    UploadPerDrawMatrix(kPerDrawModelView, m_State.worldView);
    // Transposed in a local copy, because the cached world-view is still needed for the inverse
    // below and for later draws that change the projection alone.
    matrix = m_State.worldView;
    UploadPerDrawMatrix(kPerDrawTransposeModelView, matrix.Transpose());
    // Most programs (sprites, the interface) read no inverse: it is not worked out for them.
    if (ReadsPerDrawMatrix(kPerDrawInverseTransposeModelView))
    {
        Matrix4x4f::Invert_Full(m_State.worldView, matrix);
        UploadPerDrawMatrix(kPerDrawInverseTransposeModelView, matrix.Transpose());
    }
    if ((dirty & StateCacheGLES::kWorldDirty) == 0)
        return;
    UploadPerDrawMatrix(kPerDrawObjectToWorld, m_State.world);
    if (ReadsPerDrawMatrix(kPerDrawWorldToObject))
    {
        Matrix4x4f::Invert_Full(m_State.world, matrix);
        UploadPerDrawMatrix(kPerDrawWorldToObject, matrix);
    }
}

bool GfxDeviceGLES::ReadsPerDrawMatrix(int index) const
{
    return m_State.currentParameters->GetPerDrawMatrix(index).rows != 0;
}

// Points each attribute the shader uses at its stream, with the base vertex folded into the byte
// offset, then turns off the others so that none goes on reading a buffer of an earlier draw.
void GfxDeviceGLES::SetupVertexAttributes(const VertexDeclarationGLES& declaration,
                                          const ShaderChannelAssignments& assignments,
                                          const VertexStreamSource* streams, int32_t streamCount, uint32_t baseVertex,
                                          int32_t vertexCount)
{
    // Bounded by the driver's count and by the call layer's. Each location also takes one bit of a
    // 32-bit mask, so the limit must not exceed 32.
    const int limit = std::min<int>(GetGraphicsCaps().gles.maxVertexAttribs, GLCallLayer::kVertexAttribCount);
    uint32_t setLocations = 0;
    for (int input = 0; input < ShaderChannelAssignments::kTargetCount; ++input)
    {
        if ((assignments.targetMask & (1u << input)) == 0)
            continue;
        const int8_t channel = assignments.channels[input];
        if (channel < 0 || channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = declaration.GetLayout().channels[channel];
        // A stream number equal to streamCount means default values. With 2 streams, 0 and 1 are
        // real, 2 asks for defaults and 3 is skipped; defaults for zero vertices are skipped as
        // well.
        if (info.dimension == 0 || info.stream > streamCount || (info.stream == streamCount && vertexCount == 0))
            continue;

        GfxBuffer* buffer = nullptr;
        uint32_t stride = 0;
        if (info.stream == streamCount)
        {
            // The mesh lacks the channel: a buffer of default values stands in for it.
            const int32_t kind = channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
            // Normals and tangents take kind 1, other channels kind 0. The stride comes back
            // through the last argument and is used for the offset below.
            buffer = GetDefaultVertexStream(kind, vertexCount, &stride);
        }
        else
        {
            buffer = streams[info.stream].buffer;
            stride = streams[info.stream].stride;
        }
        if (buffer == nullptr)
            continue;

        AttributeSlot slot = AttributeSlotForInput(input);
        if (slot.location < 0)
        {
            PrintConsole("Warning: unspecified texcoord bound\n");
            continue;
        }
        // GL rejects an attribute index at or above its maximum, so such an input is reported and
        // left out.
        if (slot.location >= limit)
        {
            PrintConsole("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        if (info.format == kChannelFormatUInt32)
            slot.kind = kAttributeInteger;
        // For a packed colour the dimension is not the number of components, so four is given
        // outright.
        const int components = info.format == kChannelFormatColor ? 4 : info.dimension;
        // Stride 32, base vertex 100 and channel offset 12 give byte 3212. The product is made in
        // 64 bits so that it cannot wrap.
        const uint64_t offset = static_cast<uint64_t>(stride) * baseVertex + info.offset;
        m_Layer.SetVertexAttrib(slot.location, static_cast<DrawBufferGLES*>(buffer)->GetGLBuffer(), slot.kind,
                                components, info.format, stride, offset);
        setLocations |= 1u << slot.location;
    }
    // Starts at 1, so attribute 0 keeps its state even when no input has set it.
    for (int location = 1; location < limit; ++location)
    {
        if ((setLocations & (1u << location)) == 0)
            m_Layer.DisableVertexAttrib(location);
    }
}

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                const ShaderChannelAssignments& assignments)
{
    if (declaration == nullptr || rangeCount <= 0)
        return;
    const auto& layout = *static_cast<VertexDeclarationGLES*>(declaration);
    // Default-value buffers cover every vertex any record reads, base vertex included.
    uint64_t defaultVertices = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
        defaultVertices = std::max(defaultVertices, RecordVertexEnd(ranges[i]));
    // Clamped before the cast, so that a very large end cannot turn into a negative count.
    const int32_t vertexCount = static_cast<int32_t>(std::min<uint64_t>(defaultVertices, INT32_MAX));

    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // No base vertex equals -1, so without base-vertex draws the first range that is drawn sets up
    // the attributes.
    int64_t setUpBaseVertex = -1;
    // When GL adds the base vertex itself, one setup at base 0 serves all the ranges.
    if (gles.hasDrawBaseVertex)
    {
        SetupVertexAttributes(layout, assignments, streams, streamCount, 0, vertexCount);
        setUpBaseVertex = 0;
    }
    // Once is enough for all ranges, because the loop changes neither the program nor the
    // matrices.
    BeforeDrawCall();

    GfxFrameCounters& counters = GetFrameStats().counters;
    bool countedBatch = false;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        if (!IsRecordInsideBuffers(range, indexBuffer, streams, streamCount))
        {
            ErrorStringF("Draw range (first index byte %u, %u indices, base vertex %u, vertices %u from %u) lies "
                         "outside its buffers; skipped",
                         range.firstIndexByte, range.indexCount, range.baseVertex, range.vertexCount,
                         range.firstVertex);
            continue;
        }
        int32_t baseVertex = static_cast<int32_t>(range.baseVertex);
        if (!gles.hasDrawBaseVertex)
        {
            // Neighbouring ranges with the same base share a setup: bases 0, 0 and 100 cause two.
            if (setUpBaseVertex != range.baseVertex)
            {
                SetupVertexAttributes(layout, assignments, streams, streamCount, range.baseVertex, vertexCount);
                setUpBaseVertex = range.baseVertex;
            }
            // The base is already in the attribute offsets; passing it on would add it twice.
            baseVertex = 0;
        }
        const GlslGpuProgramGLES* program = m_State.currentProgram;
        // A geometry shader accepts one kind of input primitive. A mismatch is logged, but the
        // range still goes on.
        if (program != nullptr && program->GetBuild().hasGeometry &&
            program->GetBuild().geometryInputTopology != range.topology)
            LogSinkOnce("The given primitive topology does not match with the topology expected by the geometry shader",
                        kLogModeDontExtractStacktrace, 0);

        // On desktop GL a point size written by the shader counts only while this capability is
        // on. It is switched off after the range so that it does not stay on for later draws.
        const bool points = range.topology == kDrawTopologyPoints && gles.isDesktopOrES3;
        if (points)
            m_Layer.Enable(kGLCapProgramPointSize);
        const uint32_t count = indexBuffer != nullptr ? range.indexCount : range.vertexCount;
        if (range.topology != kDrawTopologyQuads)
        {
            // Clamped so that a count above INT32_MAX does not become negative.
            const auto instances = static_cast<int32_t>(std::min<uint32_t>(range.instanceCount, INT32_MAX));
            if (indexBuffer != nullptr)
            {
                m_Layer.BindIndexBuffer(static_cast<DrawBufferGLES*>(indexBuffer)->GetGLBuffer());
                m_Layer.DrawElements(range.topology, range.firstIndexByte, static_cast<int>(range.indexCount),
                                     baseVertex, instances);
            }
            else
            {
                m_Layer.DrawArrays(range.topology, static_cast<int>(range.firstVertex),
                                   static_cast<int>(range.vertexCount), instances);
            }
        }
        if (points)
            m_Layer.Disable(kGLCapProgramPointSize);

        const int32_t primitives = PrimitiveCount(range.topology, count);
        counters.drawCalls += 1;
        counters.primitives += primitives;
        counters.triangles += primitives;
        counters.vertices += static_cast<int32_t>(range.vertexCount);
        // Counted at the first range that passes the buffer check, so a call whose ranges were all
        // skipped adds no batch.
        if (!countedBatch)
        {
            counters.batches += 1;
            countedBatch = true;
        }
    }

    // The pool keeps these until the GPU has finished the frame.
    m_ConstantBuffers.MarkUsed();
    // The index and vertex buffers are marked after the loop, once per call however many ranges
    // read them.
    if (indexBuffer != nullptr)
        static_cast<DrawBufferGLES*>(indexBuffer)->MarkUsedByGPU();
    for (int32_t i = 0; i < streamCount; ++i)
    {
        if (streams[i].buffer != nullptr)
            static_cast<DrawBufferGLES*>(streams[i].buffer)->MarkUsedByGPU();
    }
}
