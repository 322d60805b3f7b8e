#pragma once

// Skinning on the GPU through transform feedback: the bone matrices of a pose buffer reach a
// generated vertex shader as plain uniforms, a uniform block or a float texture, chosen by size.

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"

#include <cstdint>
#include <string>
#include <vector>

class DataBufferGLES;
class DrawBufferGLES;
class GLCallLayer;

// How the bones reach the shader. Bone data: per bone 12 floats, the first three rows of its
// column-major 4x4 matrix.
class TFMethod
{
public:
    enum Kind : uint32_t
    {
        kUniforms = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };
    static constexpr uint32_t kFloatsPerBone = 12;

    explicit TFMethod(Kind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Room for count floats to be written before Commit; null when none could be had.
    virtual float* Reserve(uint32_t count) = 0;
    virtual void Commit() = 0;
    // With the skinning program current; location is the uniform location or block index.
    virtual void Bind(int32_t location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool Supports(uint32_t boneCount) const = 0;

    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod();
    float* Reserve(uint32_t count) override;
    void Commit() override {}
    void Bind(int32_t location) override;
    void AfterDraw() override {}
    bool Supports(uint32_t boneCount) const override;
    // The bone count below which plain uniforms hold the bones.
    static bool Fits(uint32_t boneCount);

    const dynamic_array<float>& GetData() const { return m_Data; }

private:
    dynamic_array<float> m_Data;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* Reserve(uint32_t count) override;
    void Commit() override;
    void Bind(int32_t location) override;
    void AfterDraw() override;
    bool Supports(uint32_t boneCount) const override;
    // Uniform blocks are in use and one holds the bones.
    static bool Fits(uint32_t boneCount);

private:
    DataBufferGLES* m_Buffer = nullptr;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    static constexpr int kTextureCount = 3;

    TextureTFMethod();
    ~TextureTFMethod() override;
    float* Reserve(uint32_t count) override;
    void Commit() override;
    void Bind(int32_t location) override;
    void AfterDraw() override;
    bool Supports(uint32_t boneCount) const override;

private:
    dynamic_array<float> m_Data;
    uint32_t m_Textures[kTextureCount] = {};
    int32_t m_Heights[kTextureCount] = {};
    int m_Current = 0;
    uint32_t m_BoneCount = 0;
};

class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    ~TransformFeedbackSkinPoseBuffer() override;
    uint32_t GetBoneCount() const override { return m_BoneCount; }

    // Bones as column-major 4x4 matrices; the count is rounded up to a multiple of 8, and the
    // method changes only when the new count does not fit it.
    void Update(const float* boneMatrices, uint32_t boneCount);
    TFMethod* GetMethod() const { return m_Method; }

private:
    uint32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};

// A generated skinning program.
struct TFSkinProgram
{
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    int32_t bonesLocation = -1;
};

// One queued skinning request.
struct TFSkinJob
{
    TFSkinProgram program;
    GfxBuffer* source = nullptr;
    uint32_t sourceStride = 0;
    GfxBuffer* skin = nullptr;
    DrawBufferGLES* destination = nullptr;
    TransformFeedbackSkinPoseBuffer* poses = nullptr;
    uint32_t vertexCount = 0;
    uint32_t bonesPerVertex = 1;
    uint32_t channelMask = 0;
};

uint64_t TFSkinProgramKey(uint32_t boneCount, uint32_t methodKind, uint32_t bonesPerVertex, uint32_t channelMask);
// The vertex shader text for the key's parts; level decides the ES or desktop dialect.
std::string TFSkinVertexShaderText(uint32_t level, uint32_t boneCount, uint32_t methodKind, uint32_t bonesPerVertex,
                                   uint32_t channelMask);
// The cached program for the parts, generated on a miss; null when it cannot be built (printed).
const TFSkinProgram* FindOrCreateTFSkinProgram(GLCallLayer& layer, uint32_t level, uint32_t boneCount,
                                               uint32_t methodKind, uint32_t bonesPerVertex, uint32_t channelMask);
size_t GetTFSkinProgramCount();
// Deletes the shared fragment shader and every cached program (context loss, device end).
void DeleteAllTFSkinPrograms(GLCallLayer* layer);

// Queues a job after every job of the same program, before the others: jobs of one program run
// together, each program's in arrival order.
void InsertTFSkinJob(std::vector<TFSkinJob>& queue, const TFSkinJob& job);
// Bytes one skinned vertex takes in the destination: position, then normal and tangent.
uint32_t TFSkinOutputStride(uint32_t channelMask);
