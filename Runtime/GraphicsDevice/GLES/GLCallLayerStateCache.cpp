// The call layer's cache of the GL state it set: setters, draws, clears and the reset.

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cstring>

namespace
{
// The three matrix bits of the device's state record.
constexpr uint32_t kAllMatricesDirty = 7;
}

// Sets one bit per capability in a 64-bit mask, so capability 3 is bit value 8. GL is called only
// when the bit changes or the cache isn't valid yet; the mask is updated in both cases, which is
// how ResetState fills it.
void GLCallLayer::Enable(int capability)
{
    AssertOwningThread();
    KS_ASSERT(GLESConstantTables::Capability(capability) != kGLNoValue && "a capability without a GL enum");
    // The 64-bit one matters: shifting a plain int would be undefined for capabilities from 32 up.
    const uint64_t bit = uint64_t(1) << capability;
    if (m_CacheValid && (m_EnabledCapabilities & bit) != 0)
        return;
    m_EnabledCapabilities |= bit;
    gl.glEnable(GLESConstantTables::Capability(capability));
}

void GLCallLayer::Disable(int capability)
{
    AssertOwningThread();
    KS_ASSERT(GLESConstantTables::Capability(capability) != kGLNoValue && "a capability without a GL enum");
    const uint64_t bit = uint64_t(1) << capability;
    // While the cache is invalid a clear bit proves nothing about GL, so the call is made anyway.
    if (m_CacheValid && (m_EnabledCapabilities & bit) == 0)
        return;
    m_EnabledCapabilities &= ~bit;
    gl.glDisable(GLESConstantTables::Capability(capability));
}

void GLCallLayer::UseProgram(uint32_t program, bool usesTessellation)
{
    AssertOwningThread();
    if (m_CacheValid && m_CurrentProgram == program)
        return;
    m_CurrentProgram = program;
    // The draw calls read this flag to choose between patches and the requested topology, so it
    // has to be stored along with the program.
    m_ProgramUsesTessellation = usesTessellation;
    gl.glUseProgram(program);
}

void GLCallLayer::BindFramebuffer(int which, uint32_t framebuffer)
{
    AssertOwningThread();
    KS_ASSERT(which == 0 || which == 1);
    // Compared even before the cache is valid: the reset marks these entries invalid itself.
    if (m_Framebuffers[which] == framebuffer)
        return;
    const uint32_t target = m_Tables.GetFramebufferTarget(which);
    // GL_FRAMEBUFFER binds for drawing and reading at once, so both entries have to change.
    // Updating one alone would let a later bind on the other be skipped or repeated wrongly.
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = framebuffer;
    else
        m_Framebuffers[which] = framebuffer;
    gl.glBindFramebuffer(target, framebuffer);
}

uint32_t GLCallLayer::GetBoundFramebuffer(int which) const
{
    KS_ASSERT(which == 0 || which == 1);
    return m_Framebuffers[which];
}

uint32_t GLCallLayer::GenFramebuffer()
{
    AssertOwningThread();
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    return framebuffer;
}

// Moves the bindings off the framebuffer before deleting it. GL would silently fall back to 0 by
// itself, the cache would keep the dead name, and a new framebuffer given the same number would
// then look already bound.
void GLCallLayer::DeleteFramebuffer(uint32_t& framebuffer, uint32_t fallback)
{
    AssertOwningThread();
    if (framebuffer == 0 || framebuffer == kInvalid)
        return;
    // A fallback equal to the dying framebuffer can't be used: deleting 5 with fallback 5 binds 0
    // instead.
    const uint32_t replacement = fallback == framebuffer ? 0 : fallback;
    for (int which = 0; which < 2; ++which)
    {
        if (m_Framebuffers[which] == framebuffer)
            BindFramebuffer(which, replacement);
    }
    gl.glDeleteFramebuffers(1, &framebuffer);
    framebuffer = kInvalid;
}

void GLCallLayer::ActiveTexture(int unit)
{
    AssertOwningThread();
    if (m_CacheValid && m_ActiveTextureUnit == unit)
        return;
    m_ActiveTextureUnit = unit;
    gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// Acts on the unit that is active now, so a unit must have been selected before. ResetState leaves
// unit 0 active.
void GLCallLayer::BindTexture(uint32_t texture, int dimension)
{
    AssertOwningThread();
    KS_ASSERT(m_ActiveTextureUnit >= 0 && m_ActiveTextureUnit < kTextureUnitCount);
    TextureUnit& unit = m_TextureUnits[m_ActiveTextureUnit];
    if (m_CacheValid && unit.texture == texture)
        return;
    const uint32_t target = m_Tables.GetTextureTarget(dimension);
    KS_ASSERT(target != kGLNoValue && "a dimension without a GL target");
    gl.glBindTexture(target, texture);
    unit.texture = texture;
    // The dimension is kept next to the name so that GetBoundTextureDimension can report what the
    // texture was bound as.
    unit.dimension = static_cast<uint32_t>(dimension);
}

// The unit becomes active even when its texture is already the right one, so a caller can rely on
// it for the texture calls that follow.
void GLCallLayer::BindTextureOnUnit(int unit, uint32_t texture, int dimension)
{
    AssertOwningThread();
    if (m_ActiveTextureUnit != unit || !m_CacheValid)
    {
        m_ActiveTextureUnit = unit;
        gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
    BindTexture(texture, dimension);
}

uint32_t GLCallLayer::GetBoundTexture(int unit) const
{
    KS_ASSERT(unit >= 0 && unit < kTextureUnitCount);
    return m_TextureUnits[unit].texture;
}

int GLCallLayer::GetBoundTextureDimension(int unit) const
{
    KS_ASSERT(unit >= 0 && unit < kTextureUnitCount);
    return static_cast<int>(m_TextureUnits[unit].dimension);
}

// Samplers are bound by unit number, so this neither needs nor changes the active texture unit.
void GLCallLayer::BindSampler(int unit, uint32_t sampler)
{
    AssertOwningThread();
    KS_ASSERT(unit >= 0 && unit < kTextureUnitCount);
    if (m_CacheValid && m_TextureUnits[unit].sampler == sampler)
        return;
    m_TextureUnits[unit].sampler = sampler;
    gl.glBindSampler(static_cast<GLuint>(unit), sampler);
}

// Where the driver can't take the target from the usage, every kind is mapped to the single kind
// in bufferTargetForCopies.
int GLCallLayer::BufferKindFor(int kind) const
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    return gles.bufferTargetFromUsage ? kind : static_cast<int>(gles.bufferTargetForCopies);
}

// Returns the GL target the buffer really went to, which may differ from the requested kind.
// Callers need it for the buffer calls that follow, and they get it on a cache hit too.
uint32_t GLCallLayer::BindBuffer(uint32_t buffer, int kind)
{
    AssertOwningThread();
    // The mapping has to come before the cache lookup. Without usage targets all kinds share one
    // slot, and looking in the slot of the requested kind would miss what GL has bound.
    kind = BufferKindFor(kind);
    KS_ASSERT(kind >= 0 && kind < kBufferKindCount);
    const uint32_t target = m_Tables.GetBufferTarget(kind);
    if (m_CacheValid && m_Buffers[kind] == buffer)
        return target;
    m_Buffers[kind] = buffer;
    gl.glBindBuffer(target, buffer);
    return target;
}

// Calls GL without asking the cache. It maps the kind as BindBuffer does, so with a shared target
// it unbinds whatever buffer was last bound there, under any kind.
void GLCallLayer::UnbindBuffer(int kind)
{
    AssertOwningThread();
    kind = BufferKindFor(kind);
    KS_ASSERT(kind >= 0 && kind < kBufferKindCount);
    m_Buffers[kind] = 0;
    gl.glBindBuffer(m_Tables.GetBufferTarget(kind), 0);
}

uint32_t GLCallLayer::GetBoundBuffer(int kind) const
{
    KS_ASSERT(kind >= 0 && kind < kBufferKindCount);
    return m_Buffers[kind];
}

// The value 7 is 1 + 2 + 4. The bits are or-ed in, so other flags in the same word survive;
// without a registered word nothing happens.
void GLCallLayer::MarkMatricesDirty()
{
    if (m_MatrixDirtyBits != nullptr)
        *m_MatrixDirtyBits |= kAllMatricesDirty;
}

// Uses the element array slot directly, without the mapping of BufferKindFor, because indexed
// draws read from that target alone.
void GLCallLayer::BindIndexBuffer(uint32_t buffer)
{
    AssertOwningThread();
    if (!(m_CacheValid && m_Buffers[kGLBufferElementArray] == buffer))
    {
        m_Buffers[kGLBufferElementArray] = buffer;
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    }
    // Runs even when the bind was skipped, so every call here has the matrices marked.
    MarkMatricesDirty();
}

void GLCallLayer::BindDrawIndirectBuffer(uint32_t buffer)
{
    AssertOwningThread();
    if (m_CacheValid && m_Buffers[kGLBufferDrawIndirect] == buffer)
        return;
    m_Buffers[kGLBufferDrawIndirect] = buffer;
    gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
}

// Shared body of the four indexed binders below. Each passes its own cache array, and count is the
// size of that array, which only the assertion reads.
void GLCallLayer::BindBufferBase(uint32_t target, uint32_t* cache, [[maybe_unused]] int count, int index,
                                 uint32_t buffer)
{
    AssertOwningThread();
    KS_ASSERT(index >= 0 && index < count);
    if (m_CacheValid && cache[index] == buffer)
        return;
    // GL keeps one buffer per index on these targets, so each index is cached separately.
    cache[index] = buffer;
    gl.glBindBufferBase(target, static_cast<GLuint>(index), buffer);
}

void GLCallLayer::BindUniformBuffer(int index, uint32_t buffer)
{
    BindBufferBase(GL_UNIFORM_BUFFER, m_UniformBuffers, kUniformBufferBindings, index, buffer);
}

void GLCallLayer::BindTransformFeedbackBuffer(int index, uint32_t buffer)
{
    BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, kTransformFeedbackBindings, index, buffer);
}

void GLCallLayer::BindShaderStorageBuffer(int index, uint32_t buffer)
{
    BindBufferBase(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers, kShaderStorageBindings, index, buffer);
}

void GLCallLayer::BindAtomicCounterBuffer(int index, uint32_t buffer)
{
    BindBufferBase(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, kAtomicCounterBindings, index, buffer);
}

// Brings one attribute up to date in three steps: enable the array, compare the whole layout with
// the last one, and only then bind the buffer and set the pointer. Kind 0 passes plain values, 1
// normalized ones and 2 integers that the shader reads unconverted.
void GLCallLayer::SetVertexAttrib(int location, uint32_t buffer, int kind, int components, int format, uint32_t stride,
                                  uint64_t offset)
{
    AssertOwningThread();
    KS_ASSERT(location >= 0 && location < kVertexAttribCount);
    const uint32_t bit = 1u << location;
    // Enabling is handled before the layout comparison because the two change separately. An
    // attribute that was disabled and comes back with the same layout needs the enable call but no
    // new pointer.
    if ((m_EnabledVertexAttribs & bit) == 0 || !m_CacheValid)
    {
        gl.glEnableVertexAttribArray(static_cast<GLuint>(location));
        m_EnabledVertexAttribs |= bit;
    }
    // Kind, component count and format are packed into one byte, so together with offset, stride
    // and buffer one comparison covers all that the pointer call depends on.
    const VertexAttribRecord record{offset, stride, buffer,
                                    static_cast<uint8_t>(GLESConstantTables::AttributeKindBits(kind) |
                                                         GLESConstantTables::AttributeSizeBits(components) |
                                                         GLESConstantTables::AttributeFormatBits(format))};
    if (m_CacheValid && m_VertexAttribs[location] == record)
        return;
    m_VertexAttribs[location] = record;
    const uint32_t type = m_Tables.GetVertexComponentType(format);
    KS_ASSERT(type != kGLNoValue && "a vertex component format without a GL type");
    // The pointer call captures whatever buffer is bound to GL_ARRAY_BUFFER at that moment, so the
    // bind must come first. The slot is shared with BindBuffer and has to be kept current here.
    if (m_Buffers[kGLBufferArray] != buffer || !m_CacheValid)
    {
        m_Buffers[kGLBufferArray] = buffer;
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    // With a buffer bound, GL reads this pointer argument as a byte offset into it, not as an
    // address.
    const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    if (kind == 0 || kind == 1)
        gl.glVertexAttribPointer(static_cast<GLuint>(location), components, type, kind == 1 ? GL_TRUE : GL_FALSE,
                                 static_cast<GLsizei>(stride), pointer);
    else if (kind == 2)
        gl.glVertexAttribIPointer(static_cast<GLuint>(location), components, type, static_cast<GLsizei>(stride),
                                  pointer);
}

// Leaves the layout record alone, so SetVertexAttrib can enable the attribute again without
// repeating the pointer call.
void GLCallLayer::DisableVertexAttrib(int location)
{
    AssertOwningThread();
    KS_ASSERT(location >= 0 && location < kVertexAttribCount);
    const uint32_t bit = 1u << location;
    if ((m_EnabledVertexAttribs & bit) == 0)
        return;
    m_EnabledVertexAttribs &= ~bit;
    gl.glDisableVertexAttribArray(static_cast<GLuint>(location));
}

void GLCallLayer::BindVertexArray(uint32_t vertexArray)
{
    AssertOwningThread();
    if (m_CacheValid && m_BoundVertexArray == vertexArray)
        return;
    m_BoundVertexArray = vertexArray;
    gl.glBindVertexArray(vertexArray);
}

uint32_t GLCallLayer::GenVertexArray()
{
    AssertOwningThread();
    GLuint vertexArray = 0;
    gl.glGenVertexArrays(1, &vertexArray);
    return vertexArray;
}

// GL goes back to vertex array 0 when the bound one is deleted, so the cached name follows without
// a bind call.
void GLCallLayer::DeleteVertexArray(uint32_t& vertexArray)
{
    AssertOwningThread();
    if (m_BoundVertexArray == vertexArray)
        m_BoundVertexArray = 0;
    gl.glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}

// A missing entry point counts as "no". GL itself also says no for a name that was generated but
// never bound.
bool GLCallLayer::IsVertexArray(uint32_t vertexArray) const
{
    return gl.glIsVertexArray != nullptr && gl.glIsVertexArray(vertexArray) == GL_TRUE;
}

// Sets how many vertices make one patch in draws that use GL_PATCHES.
void GLCallLayer::SetPatchVertices(int count)
{
    AssertOwningThread();
    if (m_CacheValid && m_PatchVertices == static_cast<uint32_t>(count))
        return;
    m_PatchVertices = static_cast<uint32_t>(count);
    gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

// Records are compared by address, not by content. A record changed in place under the same
// address and reference would not reach GL, so a different state needs a different record.
void GLCallLayer::SetStencilState(const GLStencilRecord* stencil, uint32_t reference)
{
    AssertOwningThread();
    // Compared even before the cache is valid: the reset forgets the last state itself.
    if (stencil == m_LastStencil && reference == m_LastStencilReference)
        return;
    m_LastStencil = stencil;
    m_LastStencilReference = reference;
    // The functions, operations and masks are sent even when the test is off, so GL matches the
    // record that was just remembered.
    if (stencil->enabled != 0)
        Enable(kGLCapStencilTest);
    else
        Disable(kGLCapStencilTest);
    const GLint ref = static_cast<GLint>(reference);
    const GLuint readMask = stencil->readMask;
    using namespace GLESConstantTables;
    // Without separate faces, the front settings of the record are used for both sides.
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.glStencilFuncSeparate(GL_FRONT, CompareFunction(stencil->frontCompare), ref, readMask);
        gl.glStencilOpSeparate(GL_FRONT, StencilOperation(stencil->frontFail),
                               StencilOperation(stencil->frontDepthFail), StencilOperation(stencil->frontPass));
        gl.glStencilFuncSeparate(GL_BACK, CompareFunction(stencil->backCompare), ref, readMask);
        gl.glStencilOpSeparate(GL_BACK, StencilOperation(stencil->backFail), StencilOperation(stencil->backDepthFail),
                               StencilOperation(stencil->backPass));
    }
    else
    {
        gl.glStencilFunc(CompareFunction(stencil->frontCompare), ref, readMask);
        gl.glStencilOp(StencilOperation(stencil->frontFail), StencilOperation(stencil->frontDepthFail),
                       StencilOperation(stencil->frontPass));
    }
    gl.glStencilMask(stencil->writeMask);
}

// Line mode switches the polygon offset for lines along with it, since GL has separate offset
// switches for filled and line polygons.
void GLCallLayer::SetWireframe(bool on)
{
    AssertOwningThread();
    if (!GetGraphicsCaps().gles.hasPolygonMode)
        return;
    if (m_CacheValid && m_Wireframe == on)
        return;
    m_Wireframe = on;
    if (on)
        Enable(kGLCapPolygonOffsetLine);
    else
        Disable(kGLCapPolygonOffsetLine);
    gl.glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
}

// Mode 0 turns culling off, 1 culls front faces and 2 culls back faces.
void GLCallLayer::SetCullMode(int mode)
{
    AssertOwningThread();
    if (m_CacheValid && m_CullMode == mode)
        return;
    m_CullMode = mode;
    if (mode == 0)
        Disable(kGLCapCullFace);
    else if (mode == 1 || mode == 2)
    {
        gl.glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        Enable(kGLCapCullFace);
    }
}

void GLCallLayer::DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount)
{
    AssertOwningThread();
    // With a tessellation stage in the program GL accepts patches only, so the requested topology
    // is ignored.
    const uint32_t primitive = m_ProgramUsesTessellation ? GL_PATCHES : GLESConstantTables::Topology(topology);
    KS_ASSERT(primitive != kGLNoValue && "a topology GL cannot draw");
    // Counts of 0 and 1 take the plain call, so an instance count of 0 still draws once.
    if (instanceCount > 1 && GetGraphicsCaps().hasInstancing)
        gl.glDrawArraysInstanced(primitive, firstVertex, vertexCount, instanceCount);
    else
        gl.glDrawArrays(primitive, firstVertex, vertexCount);
}

// Indices are 16-bit and come from the bound element array buffer. The offset is in bytes: to
// start at index 6, pass 12.
void GLCallLayer::DrawElements(int topology, uint64_t indexByteOffset, int indexCount, int baseVertex,
                               int instanceCount)
{
    AssertOwningThread();
    const uint32_t primitive = m_ProgramUsesTessellation ? GL_PATCHES : GLESConstantTables::Topology(topology);
    KS_ASSERT(primitive != kGLNoValue && "a topology GL cannot draw");
    const bool instanced = instanceCount > 1 && GetGraphicsCaps().hasInstancing;
    const void* indices = reinterpret_cast<const void*>(static_cast<uintptr_t>(indexByteOffset));
    // A base vertex of 0 changes nothing, so the plain calls handle it and the extra entry points
    // aren't needed.
    if (baseVertex != 0 && GetGraphicsCaps().gles.hasDrawBaseVertex)
    {
        if (instanced)
            gl.glDrawElementsInstancedBaseVertex(primitive, indexCount, GL_UNSIGNED_SHORT, indices, instanceCount,
                                                 baseVertex);
        else
            gl.glDrawElementsBaseVertex(primitive, indexCount, GL_UNSIGNED_SHORT, indices, baseVertex);
    }
    else if (instanced)
        gl.glDrawElementsInstanced(primitive, indexCount, GL_UNSIGNED_SHORT, indices, instanceCount);
    else
        gl.glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices);
}

// The buffers to capture into must be bound before this, through BindTransformFeedbackBuffer, and
// the program must already be in use.
void GLCallLayer::DrawArraysToTransformFeedback(int topology, int vertexCount)
{
    AssertOwningThread();
    gl.glBeginTransformFeedback(GLESConstantTables::Topology(topology));
    DrawArrays(topology, 0, vertexCount, 1);
    gl.glEndTransformFeedback();
}

// The draw's parameters come from the buffer set by BindDrawIndirectBuffer, and byteOffset says
// where in that buffer they start.
void GLCallLayer::DrawArraysIndirect(int topology, uint64_t byteOffset)
{
    AssertOwningThread();
    gl.glDrawArraysIndirect(GLESConstantTables::Topology(topology),
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(byteOffset)));
}

// Takes GL's own clear bits. Each clear value is read only if its bit is set, so color may be null
// when the color bit is absent.
void GLCallLayer::Clear(uint32_t mask, const float color[4], float depth, int stencil)
{
    AssertOwningThread();
    if (mask == 0)
        return;
    if ((mask & GL_COLOR_BUFFER_BIT) != 0)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if ((mask & GL_DEPTH_BUFFER_BIT) != 0)
    {
        // The two entry points differ in their parameter: glClearDepthf takes a float,
        // glClearDepth a double.
        if (GetGraphicsCaps().gles.hasClearDepthf)
            gl.glClearDepthf(depth);
        else
            gl.glClearDepth(depth);
    }
    if ((mask & GL_STENCIL_BUFFER_BIT) != 0)
        gl.glClearStencil(stencil);
    // GL applies the scissor and the color, depth and stencil write masks to a clear. A depth
    // clear does nothing while depth writes are off, which is how ResetState leaves them.
    gl.glClear(mask);
}

// Kind 0 sends the queued commands on without waiting; kind 1 blocks until GL has finished them.
// Other kinds do nothing.
void GLCallLayer::Submit(int kind)
{
    AssertOwningThread();
    if (kind == 0)
        gl.glFlush();
    else if (kind == 1)
        gl.glFinish();
}

int32_t GLCallLayer::GetInteger(uint32_t name) const
{
    // GL leaves the output untouched when it rejects a name, so an unsupported query returns 0.
    GLint value = 0;
    gl.glGetIntegerv(name, &value);
    return value;
}

// Describes the framebuffer that is bound when it is called, so the right one has to be bound
// first.
GLFramebufferBits GLCallLayer::GetFramebufferBits() const
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GLFramebufferBits bits;
    bits.red = GetInteger(GL_RED_BITS);
    bits.green = GetInteger(GL_GREEN_BITS);
    bits.blue = GetInteger(GL_BLUE_BITS);
    bits.alpha = GetInteger(GL_ALPHA_BITS);
    bits.depth = GetInteger(GL_DEPTH_BITS);
    // Values whose capability is missing aren't queried; they keep what a new GLFramebufferBits
    // holds.
    if (caps.hasStencil)
        bits.stencil = GetInteger(GL_STENCIL_BITS);
    if (caps.hasMultisampling)
    {
        bits.samples = GetInteger(GL_SAMPLES);
        bits.sampleBuffers = GetInteger(GL_SAMPLE_BUFFERS);
    }
    if (caps.gles.hasCoverageSample)
    {
        bits.coverageSamples = GetInteger(GL_COVERAGE_SAMPLES_NV);
        bits.coverageBuffers = GetInteger(GL_COVERAGE_BUFFERS_NV);
    }
    return bits;
}

// Prefers the KHR_debug entry point and falls back to the EXT one. Either may be null, and then
// the label is dropped.
void GLCallLayer::SetObjectLabel(int labelKind, uint32_t name, int32_t length, const char* text)
{
    AssertOwningThread();
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (!gles.hasDebugLabel)
        return;
    const uint32_t type = m_Tables.GetObjectLabelType(labelKind);
    if (gles.hasKhrDebug && gl.glObjectLabel != nullptr)
        gl.glObjectLabel(type, name, length == 0 ? -1 : length, text);
    else if (gl.glLabelObjectEXT != nullptr)
        gl.glLabelObjectEXT(type, name, length, text);
}

// If labels aren't supported, neither length nor text is written, so the caller has to initialize
// both.
void GLCallLayer::GetObjectLabel(int labelKind, uint32_t name, int32_t bufferSize, int32_t* length, char* text) const
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (!gles.hasDebugLabel)
        return;
    const uint32_t type = m_Tables.GetObjectLabelType(labelKind);
    if (gles.hasKhrDebug && gl.glGetObjectLabel != nullptr)
        gl.glGetObjectLabel(type, name, bufferSize, length, text);
    else if (gl.glGetObjectLabelEXT != nullptr)
        gl.glGetObjectLabelEXT(type, name, bufferSize, length, text);
}

// Puts GL and the cache into one known state. The context must be current on the calling thread.
// The cache is declared invalid first, so the setters used here reach GL whatever was recorded
// before, and valid only at the very end.
void GLCallLayer::ResetState(GLContextDefaults& context)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& gles = caps.gles;
    m_Context = eglGetCurrentContext();
    // Has to come before the first setter, since each of them asserts the owning thread.
    AcquireThreadOwnership();
    // A new context, or one that other code has used, may differ from every record, so from here
    // on a matching record is no reason to skip a call.
    m_CacheValid = false;
    m_EnabledCapabilities = 0;

    for (int capability : {kGLCapDepthTest, kGLCapBlend, kGLCapStencilTest, kGLCapPolygonOffsetFill, kGLCapScissorTest})
        Disable(capability);
    // Desktop GL starts with sRGB encoding off; on OpenGL ES an sRGB surface always encodes, and the
    // write control (where the driver has it) is left in that state.
    if (gles.hasSRGBWriteControl)
    {
        if (IsGfxLevelDesktop(m_Level))
            Disable(kGLCapFramebufferSRGB);
        else
            Enable(kGLCapFramebufferSRGB);
    }
    Enable(kGLCapDither);
    if (IsGfxLevelDesktop(m_Level) && caps.hasMultisampling)
        Enable(kGLCapMultisample);
    if (gles.hasSeamlessCubemap)
        Enable(kGLCapTextureCubeMapSeamless);

    gl.glDepthFunc(GL_NEVER);
    // Depth writes stay off until someone turns them on.
    gl.glDepthMask(GL_FALSE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(255);
    // No real record has a null address, so the next SetStencilState call goes through.
    m_LastStencil = nullptr;
    m_LastStencilReference = 0;

    // Mode 2 culls back faces; with the clockwise winding set next, counter-clockwise triangles
    // are the ones dropped.
    SetCullMode(2);
    gl.glFrontFace(GL_CW);
    if (gles.hasPolygonMode)
        SetWireframe(false);

    // The smaller count wins: units beyond the array have no record, and units beyond the driver's
    // limit would be GL errors.
    const int units = std::min(caps.maxCombinedTextureUnits, static_cast<int32_t>(kTextureUnitCount));
    for (TextureUnit& unit : m_TextureUnits)
        unit.sampler = kInvalid;
    if (gles.hasSamplerObjects)
    {
        for (int unit = 0; unit < units; ++unit)
            BindSampler(unit, 0);
    }

    // kInvalid marks a binding as unknown, so the next bind of any real name or of 0 reaches GL.
    // Only the two targets unbound right below are recorded as 0.
    std::fill(std::begin(m_Buffers), std::end(m_Buffers), kInvalid);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_Buffers[kGLBufferArray] = m_Buffers[kGLBufferElementArray] = 0;
    // Each of these targets exists only with its feature; binding to it elsewhere would raise a GL
    // error.
    if (gles.hasQueryBufferObject)
        gl.glBindBuffer(GL_QUERY_BUFFER, 0);
    if (gles.hasIndirectParameters)
        gl.glBindBuffer(GL_PARAMETER_BUFFER_ARB, 0);
    if (gles.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (gles.hasCopyBuffer)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    // Unbinds in GL but records kInvalid rather than 0, so the first later bind of each index is
    // always sent. The counts passed in are limited by both the driver and the cache array.
    auto unbindBases = [this](GLenum target, uint32_t* cache, int count) {
        for (int i = 0; i < count; ++i)
        {
            cache[i] = kInvalid;
            gl.glBindBufferBase(target, static_cast<GLuint>(i), 0);
        }
    };
    if (gles.hasUniformBuffers)
        unbindBases(GL_UNIFORM_BUFFER, m_UniformBuffers,
                    std::min(gles.maxUniformBufferBindings, kUniformBufferBindings));
    // No valid patch size equals kInvalid, so the first SetPatchVertices call is always sent.
    m_PatchVertices = kInvalid;
    if (caps.hasTransformFeedback)
        unbindBases(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers,
                    std::min(gles.maxTransformFeedbackBuffers, kTransformFeedbackBindings));
    if (caps.hasComputeShaders)
    {
        unbindBases(GL_SHADER_STORAGE_BUFFER, m_ShaderStorageBuffers,
                    std::min(gles.maxShaderStorageBufferBindings, kShaderStorageBindings));
        unbindBases(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers,
                    std::min(gles.maxAtomicCounterBufferBindings, kAtomicCounterBindings));
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_CurrentProgram = 0;
    m_ProgramUsesTessellation = false;
    gl.glUseProgram(0);

    // -1 is no unit, so BindTexture would assert until the loop below has selected one.
    m_ActiveTextureUnit = -1;
    // Counts down so that unit 0 is the active one afterwards: with 4 units the order is 3, 2, 1,
    // 0.
    for (int unit = units - 1; unit >= 0; --unit)
    {
        m_TextureUnits[unit].texture = 0;
        BindTextureOnUnit(unit, 0, 2);
    }

    // OpenGL ES 2 has no row length setting in its core, so the call is limited to the levels that
    // do.
    if (IsGfxLevelDesktop(m_Level) || IsGfxLevelES3(m_Level))
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Alignment 1 means rows without padding. At GL's default of 4, a row of 5 RGB pixels, 15
    // bytes, would be expected to take 16.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_Framebuffers[0] = m_Framebuffers[1] = kInvalid;
    BindFramebuffer(0, context.framebuffer);
    BindFramebuffer(1, 0);

    if (gles.hasVertexArrayObjects)
    {
        // The name in context is used again if this context still knows it. Otherwise a new one is
        // generated and written back, so the next reset finds it.
        if (context.vertexArray == 0 || !IsVertexArray(context.vertexArray))
            context.vertexArray = GenVertexArray();
        m_BoundVertexArray = kInvalid;
        BindVertexArray(context.vertexArray);
    }
    // The enable flags belong to the bound vertex array, so this must follow the bind above. It
    // calls GL directly because DisableVertexAttrib would skip every attribute whose bit is clear
    // in the mask.
    for (int location = 0; location < std::min(gles.maxVertexAttribs, kVertexAttribCount); ++location)
        gl.glDisableVertexAttribArray(static_cast<GLuint>(location));
    m_EnabledVertexAttribs = 0;
    std::fill(std::begin(m_VertexAttribs), std::end(m_VertexAttribs), VertexAttribRecord{});

    // Must stay last: set any earlier, it would let the setters above skip calls on the strength
    // of old records.
    m_CacheValid = true;
}
