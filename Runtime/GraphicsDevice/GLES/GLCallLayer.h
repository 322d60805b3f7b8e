#pragma once

#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <string>

class GLDebugOutput;

// The engine's capability indices of the GL enable switches (the capability table's order).
enum GLCapability : int
{
    kGLCapBlend = 0,
    kGLCapColorLogicOp = 1,
    kGLCapCullFace = 2,
    kGLCapDebugOutput = 3,
    kGLCapDebugOutputSynchronous = 4,
    kGLCapDepthClamp = 5,
    kGLCapDepthTest = 6,
    kGLCapDither = 7,
    kGLCapFramebufferSRGB = 8,
    kGLCapLineSmooth = 9,
    kGLCapMultisample = 10,
    kGLCapPolygonOffsetFill = 11,
    kGLCapPolygonOffsetLine = 12,
    kGLCapPolygonOffsetPoint = 13,
    kGLCapPolygonSmooth = 14,
    kGLCapPrimitiveRestart = 15,
    kGLCapPrimitiveRestartFixedIndex = 16,
    kGLCapRasterizerDiscard = 17,
    kGLCapSampleAlphaToCoverage = 18,
    kGLCapSampleAlphaToOne = 19,
    kGLCapSampleCoverage = 20,
    kGLCapSampleShading = 21,
    kGLCapSampleMask = 22,
    kGLCapScissorTest = 23,
    kGLCapStencilTest = 24,
    kGLCapTextureCubeMapSeamless = 25,
    kGLCapProgramPointSize = 26,
};

// Buffer-target kinds (the buffer target table's order).
enum GLBufferKind : int
{
    kGLBufferElementArray = 0,
    kGLBufferArray = 1,
    kGLBufferCopyWrite = 2,
    kGLBufferCopyRead = 3,
    kGLBufferPixelPack = 4,
    kGLBufferPixelUnpack = 5,
    kGLBufferDispatchIndirect = 6,
    kGLBufferDrawIndirect = 7,
    kGLBufferParameter = 8,
    kGLBufferQuery = 9,
    kGLBufferUniform = 10,
};

// The read buffer a blit or framebuffer copy reads its colour from (rows of the draw-buffer table).
// A colour blit from a framebuffer object reads its first attachment: with no read buffer it
// copies nothing, without an error.
enum GLReadBuffer : int
{
    kGLReadBufferNone = 0,
    kGLReadBufferKeep = 1,
    kGLReadBufferBack = 2,
    kGLReadBufferColor0 = 3,
};

// The record handed to the driver with debug messages: the GL call under way, when code names it.
struct GLCallInfo
{
    const char* callName = nullptr;
    const char* sourceFile = nullptr;
    int64_t sourceLine = 0;
};

// Stencil state as the engine describes it: compare functions and operations are engine indices.
struct GLStencilRecord
{
    uint8_t enabled;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t frontCompare;
    uint8_t frontPass;
    uint8_t frontFail;
    uint8_t frontDepthFail;
    uint8_t backCompare;
    uint8_t backPass;
    uint8_t backFail;
    uint8_t backDepthFail;
};

// The bits of the bound framebuffer; a value the context does not offer reads 0.
struct GLFramebufferBits
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
    int32_t depth = 0;
    int32_t stencil = 0;
    int32_t samples = 0;
    int32_t sampleBuffers = 0;
    int32_t coverageSamples = 0;
    int32_t coverageBuffers = 0;
};

// What a context brings to a reset: its default framebuffer and vertex array (the vertex array is
// made again when it is missing).
struct GLContextDefaults
{
    uint32_t framebuffer = 0;
    uint32_t vertexArray = 0;
};

// The one object through which the OpenGL ES back end calls GL: the entry points, the translation
// tables, the debug output, and the GL state it last set, so that a setter whose result is in
// place issues nothing. It belongs to the thread of its context; debug builds check that every
// setter runs there.
class GLCallLayer
{
public:
    static constexpr int kTextureUnitCount = 32;
    static constexpr int kVertexAttribCount = 11;
    static constexpr int kBufferKindCount = 10;
    static constexpr int kUniformBufferBindings = 64;
    static constexpr int kTransformFeedbackBindings = 4;
    static constexpr int kShaderStorageBindings = 24;
    static constexpr int kAtomicCounterBindings = 8;
    static constexpr uint32_t kInvalid = 0xFFFFFFFFu;

    GLCallLayer();
    ~GLCallLayer();
    GLCallLayer(const GLCallLayer&) = delete;
    GLCallLayer& operator=(const GLCallLayer&) = delete;

    // Start-up for an API level: becomes the current layer, loads the entry points, fills the
    // process's graphics capabilities from the context, builds the translation tables, probes the
    // render texture formats and installs the debug output when the capabilities ask for it. The
    // level in force afterwards is the capabilities' (a desktop level may be lowered).
    void Init(uint32_t level, GLProcResolver resolver = &GetGLProcAddress);
    void LoadEntryPoints(uint32_t level, GLProcResolver resolver);

    // Whether the context offers the extension; always false under "-no-extensions".
    bool HasGLExtension(const char* name) const;
    // Whether the current context was made to be lost on a GPU reset and can say when one
    // happened (the robustness query and its status entry are there).
    bool ContextReportsResets() const;
    // ES 2.0: the driver's list unchanged; other levels: each indexed name preceded by a space.
    std::string GetExtensionsString() const;
    // 0 vendor, 1 renderer, 2 version, 3 extensions; "" when the driver gives nothing.
    const char* GetDriverString(int which) const;
    uint32_t GetLevel() const { return m_Level; }

    const GLEntryPoints& GetEntryPoints() const { return gl; }
    const GLESTranslationTables& GetTranslationTables() const { return m_Tables; }
    GLDebugOutput& GetDebugOutput() { return *m_DebugOutput; }

    // The thread that calls GL through this layer from now on.
    void AcquireThreadOwnership();

    // The state cache. A setter whose value the cache already holds issues no GL call while the
    // cache is valid; framebuffer and stencil setters compare even before.
    void Enable(int capability);
    void Disable(int capability);
    bool IsEnabled(int capability) const { return (m_EnabledCapabilities >> capability) & 1; }
    void UseProgram(uint32_t program, bool usesTessellation);
    uint32_t GetCurrentProgram() const { return m_CurrentProgram; }
    void BindFramebuffer(int which, uint32_t framebuffer);
    uint32_t GetBoundFramebuffer(int which) const;
    uint32_t GenFramebuffer();
    // Moves a binding that holds the framebuffer to the fallback (0 when it is the framebuffer
    // itself) before deleting it; 0 and -1 are ignored. The name becomes -1.
    void DeleteFramebuffer(uint32_t& framebuffer, uint32_t fallback);
    void ActiveTexture(int unit);
    int GetActiveTextureUnit() const { return m_ActiveTextureUnit; }
    // On the active unit.
    void BindTexture(uint32_t texture, int dimension);
    void BindTextureOnUnit(int unit, uint32_t texture, int dimension);
    uint32_t GetBoundTexture(int unit) const;
    int GetBoundTextureDimension(int unit) const;
    void BindSampler(int unit, uint32_t sampler);
    // Returns the GL target the buffer was bound to.
    uint32_t BindBuffer(uint32_t buffer, int kind);
    void UnbindBuffer(int kind);
    uint32_t GetBoundBuffer(int kind) const;
    // Also marks the device's matrices dirty (the index buffer change moves them).
    void BindIndexBuffer(uint32_t buffer);
    void BindDrawIndirectBuffer(uint32_t buffer);
    void BindUniformBuffer(int index, uint32_t buffer);
    void BindTransformFeedbackBuffer(int index, uint32_t buffer);
    void BindShaderStorageBuffer(int index, uint32_t buffer);
    void BindAtomicCounterBuffer(int index, uint32_t buffer);
    // Kind 0 floats, 1 normalised, 2 integers; components 1 to 4; format a vertex component format.
    void SetVertexAttrib(int location, uint32_t buffer, int kind, int components, int format, uint32_t stride,
                         uint64_t offset);
    void DisableVertexAttrib(int location);
    void BindVertexArray(uint32_t vertexArray);
    uint32_t GenVertexArray();
    void DeleteVertexArray(uint32_t& vertexArray);
    bool IsVertexArray(uint32_t vertexArray) const;
    void SetPatchVertices(int count);
    void SetStencilState(const GLStencilRecord* stencil, uint32_t reference);
    void SetWireframe(bool on);
    // 0 off, 1 front, 2 back; any other value is only remembered.
    void SetCullMode(int mode);

    void DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount);
    // Indices are 16-bit. A base vertex needs driver support; without it the caller has already
    // offset its vertex pointers, and it is ignored.
    void DrawElements(int topology, uint64_t indexByteOffset, int indexCount, int baseVertex, int instanceCount);
    void DrawArraysToTransformFeedback(int topology, int vertexCount);
    void DrawArraysIndirect(int topology, uint64_t byteOffset);
    void Clear(uint32_t mask, const float color[4], float depth, int stencil);
    // 0 flush, 1 finish.
    void Submit(int kind);
    int32_t GetInteger(uint32_t name) const;
    GLFramebufferBits GetFramebufferBits() const;
    // Label length 0: the text ends at its NUL.
    void SetObjectLabel(int labelKind, uint32_t name, int32_t length, const char* text);
    void GetObjectLabel(int labelKind, uint32_t name, int32_t bufferSize, int32_t* length, char* text) const;

    // Brings GL and the cache into a known state after a context becomes current.
    void ResetState(GLContextDefaults& context);
    bool IsCacheValid() const { return m_CacheValid; }

    // GL objects: textures, samplers, renderbuffers and buffers. Every operation that binds to work
    // restores the previous binding, and every delete removes the object from the cache; a deleted
    // name becomes -1.
    uint32_t GenTexture();
    uint32_t CreateTexture(int dimension, int row, int mipCount, int width, int height, int depth);
    // Returns the number of mip levels allocated.
    int AllocateTexture(uint32_t texture, int dimension, int row, int mipCount, int width, int height, int depth);
    bool CreateSparseTexture(int dimension, int row, int levels, int width, int height, int* tileWidth, int* tileHeight,
                             int* sparseLevels);
    void CommitTexturePages(int dimension, int level, int x, int y, int z, int width, int height, int depth,
                            bool commit);
    // Replaces a whole level (a cube face, or -1).
    void UploadTextureImage(uint32_t texture, int dimension, int cubeFace, int row, int level, int width, int height,
                            int depthOrImageSize, const void* data);
    void UploadTextureSubImage(uint32_t texture, int dimension, int row, int level, int x, int y, int z, int width,
                               int height, int depth, int imageSize, const void* data);
    void GenerateMipmaps(uint32_t texture, int dimension);
    // On the texture bound on the active unit. Compare kind 0 compares, 1 does not; decode kind 0
    // decodes sRGB, 1 skips; other kinds leave the setting.
    void SetTextureSampling(int dimension, int filter, int wrap, int anisotropy, bool hasMips, int compareKind,
                            float lodBias, int decodeKind);
    void SetTextureSwizzle(int dimension, int swizzle);
    void DeleteTexture(uint32_t& texture);
    uint32_t CreateSampler(int filter, int wrap, int anisotropy);
    void DeleteSampler(uint32_t& sampler);
    uint32_t CreateRenderbuffer(int samples, int row, int width, int height);
    void DeleteRenderbuffer(uint32_t& renderbuffer);
    uint32_t CreateBuffer(int kind, uint64_t size, const void* data, uint32_t usage);
    void BufferData(uint32_t buffer, int kind, uint64_t size, const void* data, uint32_t usage);
    void BufferSubData(uint32_t buffer, int kind, uint64_t offset, uint64_t size, const void* data);
    void* MapBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length, uint32_t access);
    void UnmapBuffer(uint32_t buffer, int kind);
    void FlushMappedBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length);
    void CopyBufferSubData(uint32_t source, uint32_t destination, uint64_t sourceOffset, uint64_t destinationOffset,
                           uint64_t size);
    void ClearBuffer(uint32_t buffer, int kind, uint64_t size);
    void ClearBufferRange(uint32_t buffer, int kind, uint64_t offset, uint64_t length);
    void DeleteBuffer(uint32_t& buffer);

    // Shaders and programs. Compilation reads no status; CheckShader and CheckProgram do, print
    // the failure and delete the failed object. Deletes ignore 0 and -1 and leave -1 behind.
    // Stage 0 vertex, 1 hull, 2 domain, 3 geometry, 4 fragment, 5 compute.
    uint32_t CompileShader(int stage, const char* source);
    bool CheckShader(uint32_t& shader);
    void DeleteShader(uint32_t& shader);
    // Attaches the non-zero shaders in the order vertex, hull, domain, geometry, fragment.
    uint32_t CreateProgram(uint32_t vertex, uint32_t hull, uint32_t domain, uint32_t geometry, uint32_t fragment);
    uint32_t CreateComputeProgram(uint32_t compute);
    void LinkProgram(uint32_t program);
    bool CheckProgram(uint32_t& program);
    // A program in use is unbound first.
    void DeleteProgram(uint32_t& program);

    // Framebuffer operations. Draw buffers go through glDrawBuffers when there are several or the
    // level is ES, else glDrawBuffer.
    void SetDrawBuffers(int count, const uint32_t* buffers);
    // Binds the framebuffer for the question and puts the earlier one back.
    bool CheckFramebufferComplete(uint32_t framebuffer);
    // Mask kind: the blit mask table's row. A scaled multisampled source goes through the
    // intermediate framebuffer when the driver cannot resolve and scale at once.
    void BlitFramebuffer(uint32_t source, int sourceReadBuffer, uint32_t destination, uint32_t intermediate,
                         const int32_t sourceRect[4], const int32_t destinationRect[4], int maskKind);
    void CopyFramebuffer(uint32_t source, int sourceReadBuffer, uint32_t destination, int32_t width, int32_t height,
                         int maskKind);

    // The device's word of dirty matrix bits, which index buffer changes set (null: none).
    void SetMatrixDirtyBits(uint32_t* bits) { m_MatrixDirtyBits = bits; }

    // The entry points; callers use an optional entry only when the capabilities say its feature
    // exists.
    GLEntryPoints gl;

private:
    struct VertexAttribRecord
    {
        uint64_t offset;
        uint32_t stride;
        uint32_t buffer;
        uint8_t key;
        bool operator==(const VertexAttribRecord& other) const = default;
    };
    struct TextureUnit
    {
        uint32_t texture;
        uint32_t dimension;
        uint32_t sampler;
    };

    void AssertOwningThread() const;
    void BindBufferBase(uint32_t target, uint32_t* cache, int count, int index, uint32_t buffer);
    void MarkMatricesDirty();
    // The kind buffers bind through (copies share one kind unless usage decides).
    int BufferKindFor(int kind) const;
    void UnbindBufferEverywhere(uint32_t buffer);

    GLESTranslationTables m_Tables;
    GLDebugOutput* m_DebugOutput;
    uint32_t m_Level = 0;

    uint32_t m_CurrentProgram = 0;
    bool m_ProgramUsesTessellation = false;
    uint32_t m_Framebuffers[2];
    uint32_t m_Buffers[kBufferKindCount];
    uint32_t m_UniformBuffers[kUniformBufferBindings];
    uint32_t m_TransformFeedbackBuffers[kTransformFeedbackBindings];
    uint32_t m_ShaderStorageBuffers[kShaderStorageBindings];
    uint32_t m_AtomicCounterBuffers[kAtomicCounterBindings];
    uint32_t m_BoundVertexArray = 0;
    VertexAttribRecord m_VertexAttribs[kVertexAttribCount];
    uint32_t m_EnabledVertexAttribs = 0;
    int m_CullMode = 0;
    uint32_t m_PatchVertices = 0;
    const GLStencilRecord* m_LastStencil = nullptr;
    uint32_t m_LastStencilReference = 0;
    uint64_t m_EnabledCapabilities = 0;
    bool m_Wireframe = false;
    int m_ActiveTextureUnit = 0;
    TextureUnit m_TextureUnits[kTextureUnitCount];
    void* m_Context = nullptr;
    pthread_t m_OwnerThread;
    bool m_CacheValid = false;
    uint32_t* m_MatrixDirtyBits = nullptr;
};

// The layer of the device that was initialised last; null before.
GLCallLayer* GetCurrentGLCallLayer();
void SetCurrentGLCallLayer(GLCallLayer* layer);
