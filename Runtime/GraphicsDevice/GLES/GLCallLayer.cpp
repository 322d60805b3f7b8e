// The call layer's start-up: entry points, extension queries and driver strings.

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/GraphicsDevice/GLES/GLDebugOutput.h"
#include "Runtime/GraphicsDevice/GLES/GLESCapabilities.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <EGL/egl.h>

#include <cstring>
#include <initializer_list>

namespace
{
// Takes a GL call layer from a current EGL context to a filled table of entry points, and answers
// questions about the driver. Init records the context and thread, publishes the layer through
// s_CurrentLayer, and loads the entry points before the capabilities are filled, the tables built
// and the formats probed. LoadEntryPoints resolves the listed names first, then fills empty
// entries from fallback names, many of them gated by HasGLExtension. That query itself calls
// through the entries just loaded and chooses its method by m_Level, so both must be in place
// before the first gate.
GLCallLayer* s_CurrentLayer = nullptr;

// Fills the entry from the names in order, stopping at the first the driver has; an entry that is
// already filled is kept.
template<class Entry>
void TryNames(Entry& entry, GLProcResolver resolve, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        // Tested before each lookup, so a later name the driver lacks cannot overwrite a found
        // entry with null.
        if (entry != nullptr)
            return;
        entry = reinterpret_cast<Entry>(resolve(name));
    }
}

// Whether the space-separated list holds the name as a whole word.
bool ListHoldsName(const char* list, const char* name)
{
    const size_t nameLength = strlen(name);
    // After trailing spaces the loop below sees a word of length 0, which an empty name would
    // match.
    if (nameLength == 0)
        return false;
    for (const char* word = list; *word != '\0';)
    {
        while (*word == ' ')
            ++word;
        const char* end = word;
        while (*end != '\0' && *end != ' ')
            ++end;
        // Comparing lengths first rejects prefixes: "GL_EXT_draw_buffers" has 19 characters and
        // does not match the 27 of "GL_EXT_draw_buffers_indexed". It also keeps memcmp inside the
        // word.
        if (static_cast<size_t>(end - word) == nameLength && memcmp(word, name, nameLength) == 0)
            return true;
        word = end;
    }
    return false;
}
}

GLCallLayer* GetCurrentGLCallLayer()
{
    return s_CurrentLayer;
}

void SetCurrentGLCallLayer(GLCallLayer* layer)
{
    s_CurrentLayer = layer;
}

// The debug output gets a reference to a layer still being built. Members declared after
// m_DebugOutput, such as m_Level, have no value yet, so its constructor must not read them.
GLCallLayer::GLCallLayer()
    : m_DebugOutput(KS_NEW(GLDebugOutput, MemoryLabel::GfxDevice)(*this)),
      m_Framebuffers{},
      m_Buffers{},
      m_UniformBuffers{},
      m_TransformFeedbackBuffers{},
      m_ShaderStorageBuffers{},
      m_AtomicCounterBuffers{},
      m_VertexAttribs{},
      m_TextureUnits{},
      m_OwnerThread(Thread::GetCurrentThreadID())
{
    for (TextureUnit& unit : m_TextureUnits)
        unit.dimension = 2;
}

GLCallLayer::~GLCallLayer()
{
    KS_DELETE(m_DebugOutput, MemoryLabel::GfxDevice);
    // Another layer may have become current since, and its registration must survive this one's
    // destruction.
    if (s_CurrentLayer == this)
        s_CurrentLayer = nullptr;
}

void GLCallLayer::AcquireThreadOwnership()
{
    m_OwnerThread = Thread::GetCurrentThreadID();
}

void GLCallLayer::AssertOwningThread() const
{
    // pthread_t is opaque, so the ids are compared with pthread_equal, which returns non-zero for
    // the same thread.
    KS_ASSERT(pthread_equal(m_OwnerThread, Thread::GetCurrentThreadID()) != 0 &&
              "GL state is set only on the thread that owns the context");
}

void GLCallLayer::Init(uint32_t level, GLProcResolver resolver)
{
    // The context must already be current on the calling thread, which also becomes the owner on
    // the next line.
    m_Context = eglGetCurrentContext();
    AcquireThreadOwnership();
    SetCurrentGLCallLayer(this);
    GraphicsCapabilities& caps = GetGraphicsCaps();
    caps.gles.level = level;
    // Comes before the capabilities are filled, since that step is handed this layer to question
    // the context through.
    LoadEntryPoints(level, resolver);
    FillGLESCapabilities(*this, caps, level);
    m_Level = level;
    m_Tables.Build(caps, level);
    ProbeRenderTextureFormats(*this, caps);
    // Read only now because the flag belongs to the capabilities filled above; the debug entry
    // points are loaded by then too.
    if (caps.gles.hasDebugOutput)
        m_DebugOutput->Install();
}

void GLCallLayer::LoadEntryPoints(uint32_t level, GLProcResolver resolve)
{
    // Set before anything is resolved, because HasGLExtension picks between the single string and
    // the indexed list by this level.
    m_Level = level;
    // Starts from a fresh table. TryNames keeps filled entries, so pointers from an earlier load
    // would otherwise block the fallbacks.
    gl = GLEntryPoints();
// The list is included once with these two macros. GL_ENTRY looks an entry up under its own name,
// made a string by #name; GL_ENTRY_BY_RULE expands to nothing, leaving its entries to the rules
// below.
#define GL_ENTRY(name, type) gl.name = reinterpret_cast<type>(resolve(#name));
#define GL_ENTRY_BY_RULE(name, type)
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE

    // Fallbacks of other names, only while the entry is empty.
    TryNames(gl.glDeleteQueries, resolve, {"glDeleteQueriesEXT"});
    TryNames(gl.glBeginQuery, resolve, {"glBeginQueryEXT"});
    TryNames(gl.glEndQuery, resolve, {"glEndQueryEXT"});
    TryNames(gl.glGetQueryObjectuiv, resolve, {"glGetQueryObjectuivEXT"});

    // Debug names by level: the KHR names on OpenGL ES, the core names on desktop GL, ARB last.
    if (IsGfxLevelES(level))
    {
        TryNames(gl.glDebugMessageControl, resolve, {"glDebugMessageControlKHR"});
        TryNames(gl.glDebugMessageCallback, resolve, {"glDebugMessageCallbackKHR"});
        TryNames(gl.glDebugMessageInsert, resolve, {"glDebugMessageInsertKHR"});
        TryNames(gl.glObjectLabel, resolve, {"glObjectLabelKHR"});
        TryNames(gl.glGetObjectLabel, resolve, {"glGetObjectLabelKHR"});
        TryNames(gl.glPushDebugGroup, resolve, {"glPushDebugGroupKHR"});
        TryNames(gl.glPopDebugGroup, resolve, {"glPopDebugGroupKHR"});
    }
    else if (IsGfxLevelDesktop(level))
    {
        TryNames(gl.glDebugMessageControl, resolve, {"glDebugMessageControl"});
        TryNames(gl.glDebugMessageCallback, resolve, {"glDebugMessageCallback"});
        TryNames(gl.glDebugMessageInsert, resolve, {"glDebugMessageInsert"});
        TryNames(gl.glObjectLabel, resolve, {"glObjectLabel"});
        TryNames(gl.glGetObjectLabel, resolve, {"glGetObjectLabel"});
        TryNames(gl.glPushDebugGroup, resolve, {"glPushDebugGroup"});
        TryNames(gl.glPopDebugGroup, resolve, {"glPopDebugGroup"});
    }
    // Runs for every level but fills only what is still empty. ARB_debug_output has no labels or
    // groups, so just the three message calls have an ARB name.
    TryNames(gl.glDebugMessageControl, resolve, {"glDebugMessageControlARB"});
    TryNames(gl.glDebugMessageCallback, resolve, {"glDebugMessageCallbackARB"});
    TryNames(gl.glDebugMessageInsert, resolve, {"glDebugMessageInsertARB"});

    // Multisampling: the EXT storage call wins over whatever the core name gave.
    if (auto storage = resolve("glRenderbufferStorageMultisampleEXT"))
        gl.glRenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(storage);
    // The order of these lines is the order of preference. For the texture call EXT comes before
    // IMG; for renderbuffer storage IMG, APPLE and NV count only when neither the core nor the EXT
    // name was found.
    TryNames(gl.glFramebufferTexture2DMultisample, resolve, {"glFramebufferTexture2DMultisampleEXT"});
    TryNames(gl.glRenderbufferStorageMultisample, resolve, {"glRenderbufferStorageMultisampleIMG"});
    TryNames(gl.glFramebufferTexture2DMultisample, resolve, {"glFramebufferTexture2DMultisampleIMG"});
    TryNames(gl.glRenderbufferStorageMultisample, resolve, {"glRenderbufferStorageMultisampleAPPLE"});
    TryNames(gl.glResolveMultisampleFramebuffer, resolve, {"glResolveMultisampleFramebufferAPPLE"});
    TryNames(gl.glRenderbufferStorageMultisample, resolve, {"glRenderbufferStorageMultisampleNV"});

    // Fallbacks that only an extension of the context makes valid.
    if (HasGLExtension("GL_OES_texture_3D"))
    {
        // The gate matters because eglGetProcAddress may return a non-null pointer for a function
        // the context does not support, so a pointer alone proves nothing.
        TryNames(gl.glTexImage3D, resolve, {"glTexImage3DOES"});
        TryNames(gl.glTexSubImage3D, resolve, {"glTexSubImage3DOES"});
    }
    if (HasGLExtension("GL_OES_vertex_array_object"))
    {
        TryNames(gl.glBindVertexArray, resolve, {"glBindVertexArrayOES"});
        TryNames(gl.glDeleteVertexArrays, resolve, {"glDeleteVertexArraysOES"});
        TryNames(gl.glGenVertexArrays, resolve, {"glGenVertexArraysOES"});
    }
    if (HasGLExtension("GL_EXT_disjoint_timer_query"))
        TryNames(gl.glGenQueries, resolve, {"glGenQueriesEXT"});
    if (HasGLExtension("GL_EXT_draw_buffers"))
        TryNames(gl.glDrawBuffers, resolve, {"glDrawBuffersEXT"});
    else if (HasGLExtension("GL_NV_draw_buffers"))
        TryNames(gl.glDrawBuffers, resolve, {"glDrawBuffersNV"});
    if (HasGLExtension("GL_NV_read_buffer"))
        TryNames(gl.glReadBuffer, resolve, {"glReadBufferNV"});
    if (HasGLExtension("GL_NV_framebuffer_blit"))
        TryNames(gl.glBlitFramebuffer, resolve, {"glBlitFramebufferNV"});
    // glDiscardFramebufferEXT takes the same parameters as glInvalidateFramebuffer, so it can
    // stand in the same entry.
    if (HasGLExtension("GL_EXT_discard_framebuffer"))
        TryNames(gl.glInvalidateFramebuffer, resolve, {"glDiscardFramebufferEXT"});
    if (HasGLExtension("GL_EXT_map_buffer_range"))
    {
        TryNames(gl.glMapBufferRange, resolve, {"glMapBufferRangeEXT"});
        TryNames(gl.glFlushMappedBufferRange, resolve, {"glFlushMappedBufferRangeEXT"});
        // Names are tried from left to right, so the EXT name is looked up only if the OES one
        // gives null.
        TryNames(gl.glUnmapBuffer, resolve, {"glUnmapBufferOES", "glUnmapBufferEXT"});
    }
    if (HasGLExtension("GL_OES_get_program_binary"))
    {
        TryNames(gl.glGetProgramBinary, resolve, {"glGetProgramBinaryOES"});
        TryNames(gl.glProgramBinary, resolve, {"glProgramBinaryOES"});
    }
    // One suffix is chosen for both calls below, so their fallbacks come from the same extension;
    // OES wins when both are offered. Null means neither is there and the entries stay as they
    // are.
    const char* baseVertexSuffix = HasGLExtension("GL_OES_draw_elements_base_vertex")   ? "OES"
                                   : HasGLExtension("GL_EXT_draw_elements_base_vertex") ? "EXT"
                                                                                        : nullptr;
    if (baseVertexSuffix != nullptr)
    {
        const bool oes = baseVertexSuffix[0] == 'O';
        TryNames(gl.glDrawElementsBaseVertex, resolve,
                 {oes ? "glDrawElementsBaseVertexOES" : "glDrawElementsBaseVertexEXT"});
        TryNames(gl.glDrawElementsInstancedBaseVertex, resolve,
                 {oes ? "glDrawElementsInstancedBaseVertexOES" : "glDrawElementsInstancedBaseVertexEXT"});
    }
    // With both extensions present only the ARB name is tried; the EXT name is not a second chance
    // if that lookup fails.
    if (HasGLExtension("GL_ARB_sparse_texture"))
        TryNames(gl.glTexPageCommitment, resolve, {"glTexPageCommitmentARB"});
    else if (HasGLExtension("GL_EXT_sparse_texture"))
        TryNames(gl.glTexPageCommitment, resolve, {"glTexPageCommitmentEXT"});
    if (HasGLExtension("GL_EXT_texture_storage"))
    {
        TryNames(gl.glTexStorage2D, resolve, {"glTexStorage2DEXT"});
        TryNames(gl.glTexStorage3D, resolve, {"glTexStorage3DEXT"});
    }
    if (HasGLExtension("GL_KHR_blend_equation_advanced"))
        TryNames(gl.glBlendBarrier, resolve, {"glBlendBarrierKHR"});
    else if (HasGLExtension("GL_NV_blend_equation_advanced"))
        TryNames(gl.glBlendBarrier, resolve, {"glBlendBarrierNV"});

    // Fallbacks without a gate: a missing name simply leaves the entry empty.
    TryNames(gl.glGetQueryObjectui64v, resolve, {"glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV"});
    TryNames(gl.glQueryCounter, resolve, {"glQueryCounterEXT", "glQueryCounterNV"});
    TryNames(gl.glLabelObjectEXT, resolve, {"glLabelObjectEXT"});
    TryNames(gl.glGetObjectLabelEXT, resolve, {"glGetObjectLabelEXT"});
    TryNames(gl.glPushGroupMarkerEXT, resolve, {"glPushGroupMarkerEXT"});
    TryNames(gl.glPopGroupMarkerEXT, resolve, {"glPopGroupMarkerEXT"});
    // The unsuffixed name comes first, so an extension's variant is used only where the core call
    // is missing.
    TryNames(gl.glBufferStorage, resolve, {"glBufferStorage", "glBufferStorageEXT"});
    TryNames(gl.glPatchParameteri, resolve, {"glPatchParameteriOES", "glPatchParameteriEXT"});
    TryNames(gl.glPatchParameterfv, resolve, {"glPatchParameterfvOES", "glPatchParameterfvEXT"});
    TryNames(gl.glGetGraphicsResetStatus, resolve,
             {"glGetGraphicsResetStatus", "glGetGraphicsResetStatusKHR", "glGetGraphicsResetStatusEXT"});
}

bool GLCallLayer::ContextReportsResets() const
{
    if (gl.glGetGraphicsResetStatus == nullptr)
        return false;
    // The strategy is asked only where the query exists: elsewhere it would leave a GL error.
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // OpenGL ES 3.2 has the robustness query in core: 3.2 passes here, while 3.1 needs one of the
    // extensions tested next.
    const bool es32 =
        IsGfxLevelES(m_Level) && (gles.glMajorVersion > 3 || (gles.glMajorVersion == 3 && gles.glMinorVersion >= 2));
    if (!es32 && !HasGLExtension("GL_KHR_robustness") && !HasGLExtension("GL_EXT_robustness") &&
        !HasGLExtension("GL_ARB_robustness"))
        return false;
    // Having the query is not enough: a context created without reset notification reports another
    // strategy and gives false.
    return GetInteger(GL_RESET_NOTIFICATION_STRATEGY) == GL_LOSE_CONTEXT_ON_RESET;
}

bool GLCallLayer::HasGLExtension(const char* name) const
{
    // Under this option every extension gate in LoadEntryPoints is closed, leaving listed names
    // and ungated fallbacks. GetExtensionsString does not look at the option and still returns
    // what the driver lists.
    if (HasCommandLineOption("no-extensions"))
        return false;
    if (IsGfxLevelES2(m_Level))
    {
        // GetDriverString gives "" and not null on failure, so the list can be read without a
        // test.
        const char* list = GetDriverString(3);
        return ListHoldsName(list, name);
    }
    if (gl.glGetIntegerv == nullptr || gl.glGetStringi == nullptr)
        return false;
    // Starts at 0 so that a query that fails and writes nothing leaves the loop with no work.
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const auto* extension = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

std::string GLCallLayer::GetExtensionsString() const
{
    if (IsGfxLevelES2(m_Level))
        return GetDriverString(3);
    std::string list;
    if (gl.glGetIntegerv == nullptr || gl.glGetStringi == nullptr)
        return list;
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const auto* extension = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // A null name is skipped, so the list gets no empty word for it.
        if (extension == nullptr)
            continue;
        list += ' ';
        list += extension;
    }
    return list;
}

const char* GLCallLayer::GetDriverString(int which) const
{
    // The index is added to GL_VENDOR, whose four enums are consecutive: 0 gives GL_VENDOR and 3
    // gives GL_EXTENSIONS. Other values would ask for an unrelated enum.
    if (gl.glGetString == nullptr || which < 0 || which > 3)
        return "";
    const auto* text = reinterpret_cast<const char*>(gl.glGetString(GL_VENDOR + static_cast<GLenum>(which)));
    // glGetString returns null on an error. Otherwise the text belongs to the driver, and callers
    // must not free it.
    return text != nullptr ? text : "";
}
